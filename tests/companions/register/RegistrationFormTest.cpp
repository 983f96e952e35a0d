/*
 * Checks the printed registration form at two levels. Most tests print onto a recording job that
 * keeps the page and place of what is drawn, so the layout can be checked in exact device units
 * without a printer. The last group prints through the Qt backend into a PDF file and reads text
 * and pixels back. The form draws a framed mailing page from register.dat first, then the answers
 * in blocks parted by dashed rules, with a header on each answer page. Failures are reported
 * through a message handler, which the fixture swaps for a list.
 */
#include "companions/register/RegistrationForm.h"

#include "companions/register/RegisterFolders.h"
#include "companions/register/RegisterMessages.h"
#include "platform/qt/QtPrintBackend.h"
#include "tests/companions/register/RegisterTestApp.h"
#include "tests/companions/register/SamplePurchaser.h"
#include "tests/platform/qt/PdfReadBack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using platform::PrintLineStyle;

// A printer that keeps what was drawn where. Its face is fixed-pitch: a character is 3/5 of the
// em wide, and a line is 5/4 em high.
class FormRecordingJob final : public platform::PrintJob {
public:
    struct Text {
        int page;
        int32_t x, y;
        std::string text;
        int32_t em;
    };
    struct Line {
        int page;
        int32_t x1, y1, x2, y2, width;
        PrintLineStyle style;
    };

    // Two resolutions come first and the height that the line count is taken from comes last;
    // tests make a short page by changing that last number alone. 5100 by 6600 units at 600 dpi is
    // 8.5 by 11 inches.
    explicit FormRecordingJob(platform::PrintPageInfo info = {600, 600, 5100, 6600, 0, 0, 5100,
                                                              6600})
        : info_(info) {}

    platform::PrintPageInfo PageInfo() const override { return info_; }
    bool StartDoc(const std::string &name) override { return Call("StartDoc:" + name); }
    bool StartPage() override {
        ++page;
        return Call("StartPage");
    }
    bool EndPage() override { return Call("EndPage"); }
    bool EndDoc() override { return Call("EndDoc"); }
    void AbortDoc() override { calls.push_back("AbortDoc"); }
    void DrawPixels(const platform::PrintRect &, const platform::PrintPixels &,
                    const platform::PrintRect *) override {}
    // Every text on the form must use the bold fixed-pitch face; the check sits here so that each
    // test drawing on this job makes it.
    void DrawText(int32_t x, int32_t y, const std::string &text, const platform::PrintFont &font,
                  platform::PrintColor) override {
        EXPECT_EQ(font.face, "Liberation Mono");
        EXPECT_EQ(font.weight, 700);
        texts.push_back({page, x, y, text, font.height});
    }
    // Width counts bytes, not characters: ten bytes at em 100 measure 600 units, and a two-byte
    // letter counts as two. The line is the em plus a quarter, 100 + 25 = 125.
    platform::PrintTextMetrics MeasureText(const std::string &text,
                                           const platform::PrintFont &font) override {
        return {static_cast<int32_t>(text.size()) * font.height * 3 / 5, font.height,
                font.height / 4, 0};
    }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width,
                  PrintLineStyle style, platform::PrintColor) override {
        lines.push_back({page, x1, y1, x2, y2, width, style});
    }
    void FrameRect(const platform::PrintRect &rect, int32_t tx, int32_t ty,
                   platform::PrintColor) override {
        frames.push_back({rect, tx, ty, page});
    }
    std::string ErrorText() const override { return failing.empty() ? "" : "printer gone"; }

    std::vector<std::string> TextsOn(int p) const {
        std::vector<std::string> out;
        for (const Text &t : texts) {
            if (t.page == p) {
                out.push_back(t.text);
            }
        }
        return out;
    }
    bool Printed(const std::string &text) const {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const Text &t) { return t.text == text; });
    }
    int Dashed() const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const Line &l) {
            return l.style == PrintLineStyle::kDashed;
        }));
    }

    struct Frame {
        platform::PrintRect rect;
        int32_t tx, ty;
        int page;
    };
    std::vector<std::string> calls;
    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Frame> frames;
    // Calls that are to fail, by the exact text they are logged under, such as EndPage.
    std::set<std::string> failing;
    int page = 0;

private:
    // Logs first and judges after, so a failing call is in the list as well.
    bool Call(const std::string &call) {
        calls.push_back(call);
        return failing.count(call) == 0;
    }
    platform::PrintPageInfo info_;
};

// A label padded so that its value starts in column 32.
std::string Column32(const std::string &label, const std::string &value) {
    // The label may have at most 31 characters, since the subtraction is unsigned. Processor with
    // its leading space and colon has 11, so 20 spaces follow and the value starts at index 31.
    return label + std::string(31 - label.size(), ' ') + value;
}

bool EndsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Child3 is set but Child2 isn't, so the form has to skip the gap. The comment line -1 is there to
// show that it prints as ordinary text and doesn't end the comment.
RegAnswers Consumer() {
    RegAnswers a = regtest::SamplePurchaser();
    a.Address2 = "Flat 3";
    a.Child3 = "Zoë";
    a.BirthDate3 = "01/02/20";
    a.InternetAccess = "1";
    a.EMailOptIn = "0";
    a.HeardCatalog = "1";
    a.HeardSchool = "1";
    a.Titles = {"Harrowmere Island", "Harrowmere Puzzle Pier"};
    a.IncludeInventory = 1;
    a.OperatingSystem = "Debian GNU/Linux 12";
    a.CommentLines = {"Lovely game", "-1", "after the mark"};
    a.DirectToTechnicalSupport = "T";
    return a;
}

// Builds on Consumer, so the children are still set and a school form that printed them would be
// caught.
RegAnswers School() {
    RegAnswers a = Consumer();
    a.SchoolUse = 1;
    a.SchoolVersion = 1;
    a.SchoolName = "Harbour Primary";
    a.Position = "Teacher";
    a.GradeK2 = "1";
    a.ProgramEsl = "1";
    a.RequestLicenseInfo = "1";
    a.RequestParentBrochure = "1";
    a.BrochureQuantity = "30";
    return a;
}

class RegistrationFormTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        // The old handler is kept and put back in TearDown, since the new one captures this and
        // must not be called after the fixture is gone.
        previous_ = reg::SetRegisterMessageHandler(
            [this](const std::string &text) { messages_.push_back(text); });
        // Address, city and state are longer than the form allows, so the mailing lines show the
        // cuts: 80, 20 and 2 characters.
        registerDat_ =
            tempDir_.Write("register.dat", "[Tovane Info]\nArtFileName=Art.BMP\n"
                                           "Name=Tovane Registration Desk\n"
                                           "Address=" +
                                               std::string(90, 'A') +
                                               "\nCity=Harrowmere Bay On The Long Coast\n"
                                               "State=HBX\nZip=55501\nFax=1-555-010-0199\n");
    }
    void TearDown() override { reg::SetRegisterMessageHandler(previous_); }

    reg::MessageHandler previous_;
    std::vector<std::string> messages_;
    std::string registerDat_;
};

TEST_F(RegistrationFormTest, ConsumerFormPagesHeaderAndBlocks) {
    const RegAnswers a = Consumer();
    RegistrationForm form(a, registerDat_);
    FormRecordingJob job;
    ASSERT_TRUE(form.PrintOnJob(job));
    EXPECT_TRUE(messages_.empty());

    // At 600 dpi the body em is 100 units, a line 125; 75 columns of 60 units.
    EXPECT_EQ(form.LineHeight(), 125);
    EXPECT_EQ(form.LinesPerPage(), (6600 - 7 * 125) / 125);
    EXPECT_EQ(form.LeftMargin(), (5100 - 4500) / 2);
    EXPECT_EQ(job.calls, (std::vector<std::string>{"StartDoc:Online Registration", "StartPage",
                                                   "EndPage", "StartPage", "EndPage", "EndDoc"}));

    const std::vector<std::string> page2 = job.TextsOn(2);
    ASSERT_FALSE(page2.empty());
    const std::string header = page2.front();
    EXPECT_EQ(header.size(), 75u);
    EXPECT_EQ(header.rfind("Tovane Product Registration - Consumer Version ", 0), 0u);
    // The page number ends at the right edge of the 75 columns: 75 - 6 = 69. The mailing page
    // isn't numbered, so the second sheet is Page 1.
    EXPECT_EQ(header.substr(69), "Page 1");
    EXPECT_EQ(job.texts[10].y, 2 * 125); // the header follows the ten mailing lines
    EXPECT_EQ(job.texts[10].em, 100);

    // Names are padded by characters, not bytes: Cy takes 35 spaces and Zoë 34, though Zoë is four
    // bytes long, so both dates start in the same printed column. The unset Child2 leaves no line.
    // Blank lines are drawn as empty texts, while the dashed rules between blocks use up a line
    // without a text.
    const std::vector<std::string> expectedStart = {
        header,
        "NAME:     Ada Lark",
        "ADDRESS:  12 Elm St Flat 3",
        "          Harrowmere Bay, HB 55501",
        "PHONE:    (555) 010-4477",
        "E-MAIL:   ada@example.com",
        "",
        "CHILDREN'S NAMES:                    BIRTHDAYS:",
        " Cy" + std::string(35, ' ') + "04/07/19",
        " Zoë" + std::string(34, ' ') + "01/02/20",
        "",
        "PRODUCTS BEING REGISTERED:",
        " Harrowmere Island",
        " Harrowmere Puzzle Pier",
        "",
        "Do you have Internet access from home?  Yes",
        "Would you like to receive Tovane news and information via E-Mail?  No",
        "",
        "Where did you hear about this product?",
        "   Friend",
        "   Catalog",
        "   School/Teacher",
        "",
        "",
        "SYSTEM INVENTORY:",
        Column32(" Processor:", "686"),
        Column32(" Total RAM:", "65 MB"),
        Column32(" Total Hard Disk Space:", "5859 MB"),
        Column32(" Display Resolution:", "1024 x 768"),
        Column32(" Operating System:", "Debian GNU/Linux 12"),
        "",
        "Comments:",
        "  Lovely game",
        "  -1",
        "  after the mark",
        "",
        "Please direct my comments to:",
        "  General",
        "  Technical Support"};
    EXPECT_EQ(page2, expectedStart);
    EXPECT_EQ(page2[8].find("04/07/19"), 38u); // birthdates in column 39

    // Body line n sits at (n + 5) line heights; the separators take a line each, dashed.
    EXPECT_EQ(job.texts[11].y, 5 * 125);
    EXPECT_EQ(job.texts[11].x, 300);
    // Six blocks have five rules between them.
    EXPECT_EQ(job.Dashed(), 5);
    const auto firstDash = std::find_if(job.lines.begin(), job.lines.end(), [](const auto &l) {
        return l.style == PrintLineStyle::kDashed;
    });
    EXPECT_EQ(firstDash->y1, (6 + 5) * 125); // after five name lines and the blank line
    EXPECT_EQ(firstDash->x1, 300);
    EXPECT_EQ(firstDash->x2, 300 + 4500);
    EXPECT_EQ(firstDash->width, 10);
    // Two solid rules under the header.
    EXPECT_EQ(job.lines[0].style, PrintLineStyle::kSolid);
    // The header's y is 250; 187 is one and a half lines of 125 and 41 is a third of one, both
    // rounded down.
    EXPECT_EQ(job.lines[0].y1, 250 + 187);
    EXPECT_EQ(job.lines[1].y1, 250 + 187 + 41);
}

// The same marks read differently on a school form: catalogue and school become Tovane Catalog and
// School Personnel, and the survey goes on with grades, programmes and requests. The children
// block falls away together with its rule, which leaves four.
TEST_F(RegistrationFormTest, SchoolFormHasNoChildrenAndNamesSchoolAndPosition) {
    const RegAnswers a = School();
    RegistrationForm form(a, registerDat_);
    FormRecordingJob job;
    ASSERT_TRUE(form.PrintOnJob(job));
    const std::vector<std::string> page2 = job.TextsOn(2);
    EXPECT_EQ(page2.front().rfind("Tovane Product Registration - School Version", 0), 0u);
    EXPECT_FALSE(job.Printed("CHILDREN'S NAMES:                    BIRTHDAYS:"));
    EXPECT_TRUE(job.Printed("SCHOOL:   Harbour Primary"));
    EXPECT_TRUE(job.Printed("POSITION: Teacher"));
    EXPECT_EQ(job.Dashed(), 4);

    const RegistrationForm::Block survey = RegistrationForm::BuildSurveyBlock(a);
    const RegistrationForm::Block expected = {
        "Do you have Internet access from your School?  Yes",
        "Would you like to receive Tovane news and information via E-Mail?  No",
        "",
        "Where did you hear about this product?",
        "   Friend",
        "   Tovane Catalog",
        "   School Personnel",
        "",
        "Who will use this software in your school?",
        "   Grade Level:",
        "     K-2",
        "",
        "   Special Programs:",
        "     ESL",
        "",
        "Please send me the following Tovane information:",
        "   Site or District License Information",
        "   Education Software Brochure for Parents - Quantity 30"};
    EXPECT_EQ(survey, expected);
}

TEST_F(RegistrationFormTest, ExcludedInventoryHasNoBlockAndNoRule) {
    RegAnswers a = Consumer();
    a.IncludeInventory = 0;
    RegistrationForm form(a, registerDat_);
    FormRecordingJob job;
    ASSERT_TRUE(form.PrintOnJob(job));
    EXPECT_FALSE(job.Printed("SYSTEM INVENTORY:"));
    EXPECT_EQ(job.Dashed(), 4);

    // Inventory lines appear only for the fields that hold something.
    a.Processor.clear();
    a.OperatingSystem.clear();
    // The flag is still 0 here and the block is built all the same: leaving the inventory out is
    // decided while printing, not by this builder. Processor and Operating System are now empty,
    // so their labels go too.
    EXPECT_EQ(RegistrationForm::BuildInventoryBlock(a),
              (RegistrationForm::Block{"SYSTEM INVENTORY:", Column32(" Total RAM:", "65 MB"),
                                       Column32(" Total Hard Disk Space:", "5859 MB"),
                                       Column32(" Display Resolution:", "1024 x 768")}));
}

// Sorts the texts by position: one at two line heights is a header, and the rest must lie in the
// body. With 46 lines to a page, 200 comments need at least five answer pages. Each comment must
// appear once and in order, so a line lost or doubled at a page break shows.
TEST_F(RegistrationFormTest, LongCommentRunsOverPagesAndEveryLinePrintsOnce) {
    RegAnswers a = Consumer();
    a.CommentLines.clear();
    for (int i = 0; i < 200; ++i) {
        a.CommentLines.push_back("comment " + std::to_string(i));
    }
    a.FirstName = std::string(300, 'W'); // a long answer stays on its own line
    RegistrationForm form(a, registerDat_);
    FormRecordingJob job;
    ASSERT_TRUE(form.PrintOnJob(job));

    const int32_t lh = form.LineHeight();
    const int32_t lastY = (form.LinesPerPage() + 5) * lh;
    int pages = 0;
    std::vector<std::string> comments;
    for (const auto &t : job.texts) {
        // Page 1 is the mailing page, which has a larger line height.
        if (t.page < 2) {
            continue;
        }
        if (t.y == 2 * lh) {
            ++pages;
            EXPECT_TRUE(EndsWith(t.text, " Page " + std::to_string(pages))) << t.text;
            EXPECT_EQ(t.text.size(), 75u);
            EXPECT_EQ(t.page, pages + 1);
            continue;
        }
        EXPECT_GE(t.y, 5 * lh) << t.text; // never on the header
        EXPECT_LE(t.y, lastY) << t.text;  // never below the last body line
        if (t.text.rfind("  comment ", 0) == 0) {
            comments.push_back(t.text.substr(2));
        }
    }
    for (const auto &l : job.lines) {
        EXPECT_LE(l.y1, lastY);
    }
    EXPECT_GE(pages, 5);
    // No empty page may follow the last line: the sheets are the answer pages plus the mailing
    // page.
    EXPECT_EQ(job.page, pages + 1);
    ASSERT_EQ(comments.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(comments[i], "comment " + std::to_string(i));
    }
}

TEST_F(RegistrationFormTest, BlockEndingAtThePageFootBreaksBeforeTheNextLine) {
    const RegAnswers a = Consumer();
    RegistrationForm form(a, registerDat_);
    FormRecordingJob job({600, 600, 5100, 6600, 0, 0, 5100, 125 * 14});
    // The steps are called by hand here, so the page set-up must come first; it works out the line
    // height and count that the others use.
    ASSERT_TRUE(form.SetUpPrintPage(job));
    EXPECT_EQ(form.LinesPerPage(), 7); // body lines 0 to 7
    ASSERT_TRUE(job.StartDoc("x"));
    ASSERT_TRUE(job.StartPage());
    form.PrintPageHeader(job);
    form.PrintLines(job, {"1", "2", "3", "4", "5", "6", "7"}, 0);
    form.PrintBlankLine(job); // line 7, the last
    form.PrintSeparator(job); // a new page first
    form.PrintLines(job, {"next"}, 0);
    EXPECT_EQ(job.page, 2);
    EXPECT_EQ(form.PageNumber(), 2);
    EXPECT_EQ(job.lines.back().page, 2);
    EXPECT_EQ(job.lines.back().y1, 5 * 125);
    EXPECT_EQ(job.texts.back().text, "next");
    EXPECT_EQ(job.texts.back().y, 6 * 125);
}

TEST_F(RegistrationFormTest, MailingPageIsFramedAndReadsRegisterDat) {
    const RegAnswers a = Consumer();
    RegistrationForm form(a, registerDat_);
    const RegistrationForm::Block lines = form.BuildMailingLines();
    const RegistrationForm::Block expected = {"Tovane Product Registration",
                                              "",
                                              "",
                                              "Please Mail to the Following Address:",
                                              "Tovane Registration Desk",
                                              std::string(80, 'A'),
                                              "Harrowmere Bay On Th, HB 55501",
                                              "",
                                              "",
                                              "Or Fax us at 1-555-010-0199"};
    EXPECT_EQ(lines, expected);

    FormRecordingJob job;
    ASSERT_TRUE(form.PrintOnJob(job));
    ASSERT_EQ(job.frames.size(), 1u);
    EXPECT_EQ(job.frames[0].page, 1);
    EXPECT_EQ(job.frames[0].rect, (platform::PrintRect{10, 10, 5090, 6590}));
    EXPECT_EQ(job.frames[0].tx, 10);
    EXPECT_EQ(job.frames[0].ty, 10);
    EXPECT_EQ(job.TextsOn(1), expected);
    // 14 points at 600 dpi: em 116, line 145; 65 columns centred.
    const int32_t x = (5100 - 65 * 116 * 3 / 5) / 2;
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(job.texts[i].em, 116);
        // 65 x 116 x 3 / 5 is 4524, so the left edge is (5100 - 4524) / 2 = 288.
        EXPECT_EQ(job.texts[i].x, x);
        EXPECT_EQ(job.texts[i].y, static_cast<int32_t>(i + 2) * 145);
    }

    // Without register.dat the address lines are empty and nothing fails.
    RegistrationForm bare(a, tempDir_.File("missing.dat"));
    // What is left of the city line is its fixed text: the comma and space after the city and the
    // space before the ZIP code.
    EXPECT_EQ(bare.BuildMailingLines()[6], ",  ");
}

TEST_F(RegistrationFormTest, SampleDataGivesACompleteMailingAddress) {
    const RegAnswers a;
    const RegistrationForm form(a, RegisterFolders(HARROW_SAMPLE_DATA_DIR).RegisterDatPath());
    const RegistrationForm::Block lines = form.BuildMailingLines();
    for (const size_t i : {4, 5, 9}) {
        EXPECT_GT(lines[i].size(), 13u) << i;
    }
    EXPECT_NE(lines[6].find(", HB 5"), std::string::npos) << lines[6];
}

// Each kind of document call fails in turn. The form must show the printer's own text once, end
// with AbortDoc even when StartDoc itself failed, and not try the failing call again.
TEST_F(RegistrationFormTest, PrinterFailureDropsTheDocumentWithOneMessage) {
    const RegAnswers a = Consumer();
    for (const char *failing : {"StartDoc:Online Registration", "StartPage", "EndPage", "EndDoc"}) {
        messages_.clear();
        RegistrationForm form(a, registerDat_);
        FormRecordingJob job;
        job.failing = {failing};
        EXPECT_FALSE(form.PrintOnJob(job)) << failing;
        EXPECT_EQ(messages_, std::vector<std::string>{"printer gone"}) << failing;
        EXPECT_EQ(job.calls.back(), "AbortDoc") << failing;
        EXPECT_EQ(std::count(job.calls.begin(), job.calls.end(), failing), 1) << failing;
    }
}

TEST_F(RegistrationFormTest, PageWithoutABodyLineIsRefused) {
    const RegAnswers a = Consumer();
    RegistrationForm form(a, registerDat_);
    // One unit short of seven lines. In integer division (874 - 875) / 125 is 0, the same as for
    // the accepted page of 875 units below, so a check on the line count alone couldn't tell them
    // apart.
    FormRecordingJob tooShort({600, 600, 5100, 6600, 0, 0, 5100, 7 * 125 - 1});
    EXPECT_FALSE(form.PrintOnJob(tooShort));
    EXPECT_TRUE(tooShort.calls.empty());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("too small"), std::string::npos);

    FormRecordingJob noPage({0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(form.PrintOnJob(noPage));
    EXPECT_TRUE(noPage.calls.empty());

    FormRecordingJob oneLine({600, 600, 5100, 6600, 0, 0, 5100, 7 * 125});
    EXPECT_TRUE(form.PrintOnJob(oneLine));
    EXPECT_EQ(form.LinesPerPage(), 0);
    for (const auto &t : oneLine.texts) {
        EXPECT_TRUE(t.page == 1 || t.y == 2 * 125 || t.y == 5 * 125) << t.text;
    }
}

// Stands for a user who presses Cancel: false must end the print before a document starts.
class CancelDialog final : public platform::PrintDialog {
public:
    bool Run(platform::PrinterChoice &, bool setupOnly) override {
        EXPECT_FALSE(setupOnly);
        return false;
    }
};

// Sends the print to a PDF file at 72 dpi, so that one device unit is one pixel when the page is
// rendered at 72 dpi.
class PdfDialog final : public platform::PrintDialog {
public:
    explicit PdfDialog(std::string path) : path_(std::move(path)) {}
    bool Run(platform::PrinterChoice &choice, bool setupOnly) override {
        EXPECT_FALSE(setupOnly);
        choice.pdfPath = path_;
        choice.resolution = 72;
        return true;
    }

private:
    std::string path_;
};

class RegistrationFormPdfTest : public RegistrationFormTest {
protected:
    void SetUp() override {
        RegistrationFormTest::SetUp();
        testsupport::EnsureWidgetsApp();
        platform::SetPrintBackend(&backend_);
    }
    // The dialogs are local to the tests and gone by now, so the pointer must be cleared before
    // another test prints. The base class goes last, undoing SetUp in reverse.
    void TearDown() override {
        platform::SetPrintDialog(nullptr);
        platform::SetPrintBackend(nullptr);
        RegistrationFormTest::TearDown();
    }

    platform::QtPrintBackend backend_;
};

TEST_F(RegistrationFormPdfTest, CancelledDialogPrintsNothing) {
    CancelDialog dialog;
    platform::SetPrintDialog(&dialog);
    const RegAnswers a = Consumer();
    EXPECT_FALSE(RegistrationForm(a, registerDat_).PrintRegistrationForm());
    EXPECT_TRUE(messages_.empty());
    // Only register.dat is in the folder: no document was started anywhere.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempDir_.Path()), {}), 1);
}

TEST_F(RegistrationFormPdfTest, PdfHoldsTheMailingPageAndTheAnswers) {
    const std::string pdf = tempDir_.File("form.pdf");
    PdfDialog dialog(pdf);
    platform::SetPrintDialog(&dialog);
    const RegAnswers a = Consumer();
    ASSERT_TRUE(RegistrationForm(a, registerDat_).PrintRegistrationForm()) << messages_.size();
    EXPECT_TRUE(messages_.empty());

    const std::string text = testsupport::PdfText(pdf, {"-layout"});
    // Each page's text ends in a form feed, so two of them mean two pages, and the first one parts
    // the mailing page from the answers.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;
    const size_t mail = text.find("Please Mail to the Following Address:");
    const size_t fax = text.find("Or Fax us at 1-555-010-0199");
    const size_t page1 = text.find("Page 1");
    ASSERT_NE(mail, std::string::npos) << text;
    ASSERT_NE(fax, std::string::npos) << text;
    ASSERT_NE(page1, std::string::npos) << text;
    EXPECT_LT(fax, text.find('\f'));
    EXPECT_GT(page1, text.find('\f'));
    EXPECT_NE(text.find("Consumer Version"), std::string::npos);
    EXPECT_NE(text.find("Harrowmere Puzzle Pier"), std::string::npos);
    EXPECT_NE(text.find("Zoë"), std::string::npos);

    // The frame of the mailing page is black ink ten units in from the edge.
    const QImage page = testsupport::RenderPdfPage(pdf, 72, 1);
    ASSERT_FALSE(page.isNull());
    // The frame's bar covers units 10 to 20: pixel 15 is inside it, pixel 5 is the white margin,
    // and 15 up from the bottom is inside the lower bar.
    EXPECT_EQ(qGray(page.pixel(15, page.height() / 2)), 0);
    EXPECT_EQ(qGray(page.pixel(5, page.height() / 2)), 255);
    EXPECT_EQ(qGray(page.pixel(page.width() / 2, page.height() - 15)), 0);
}

// The message must name the file that couldn't be written, and the missing folder must not be
// created on the way.
TEST_F(RegistrationFormPdfTest, UnwritableFolderShowsTheReasonAndLeavesNoFile) {
    const std::string pdf = tempDir_.File("no-such-folder/form.pdf");
    PdfDialog dialog(pdf);
    platform::SetPrintDialog(&dialog);
    const RegAnswers a = Consumer();
    EXPECT_FALSE(RegistrationForm(a, registerDat_).PrintRegistrationForm());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(pdf), std::string::npos) << messages_[0];
    EXPECT_FALSE(std::filesystem::exists(tempDir_.File("no-such-folder")));
}

} // namespace
