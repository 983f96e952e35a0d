/*
 * Prints the registration form: a framed mailing page first, then the answers on as many pages as
 * they need. The Build methods turn answers into blocks of text lines, and PrintLines sends these
 * one by one through DrawBodyLine, where NextBodyLine starts a new page when the current one is
 * full. SetUpPrintPage must run first, since it sets the font, margin and line height that the
 * drawing uses. The methods share currentLine_, pageNumber_ and failed_; once failed_ is set, the
 * page and line methods draw nothing more.
 */
#include "companions/register/RegistrationForm.h"

#include "companions/register/RegText.h"
#include "companions/register/RegisterMessages.h"
#include "platform/ProfileFile.h"

#include <memory>
#include <utility>

namespace {

using platform::PrintJob;
using platform::PrintLineStyle;

constexpr platform::PrintColor kBlack = 0x000000;

// The rulers whose printed widths set the text column of the answers pages and of the mailing
// page.
constexpr const char *kBodyRuler =
    "---------1---------2---------3---------4---------5---------6---------7-----";
constexpr const char *kMailingRuler =
    "---------1---------2---------3---------4---------5---------6-----";

// With the blank in front of the name, a birthday starts after 38 characters.
constexpr size_t kChildNameColumns = 37;

// The characters of a UTF-8 text (continuation bytes are not counted).
size_t CharacterCount(const std::string &utf8) {
    size_t count = 0;
    for (const char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

// Pads by characters rather than bytes, so an accented letter takes one column. A text that is
// already long enough is returned whole, not cut.
std::string PaddedTo(std::string text, size_t columns) {
    const size_t length = CharacterCount(text);
    if (length < columns) {
        text.append(columns - length, ' ');
    }
    return text;
}

// A point is 1/72 inch, so 10 points at 300 dpi give 300 * 10 / 72 = 41 pixels. Multiplying before
// dividing keeps the fraction from being lost early.
platform::PrintFont FormFont(int32_t dpiY, int32_t points) {
    return {RegistrationForm::kFaceName, dpiY * points / 72, RegistrationForm::kFaceWeight, false};
}

int32_t LineHeightOf(const platform::PrintTextMetrics &metrics) {
    return metrics.ascent + metrics.descent + metrics.externalLeading;
}

// Just the exact text "1" counts as ticked; an empty answer does not.
bool Ticked(const std::string &flag) {
    return flag == "1";
}

} // namespace

RegistrationForm::RegistrationForm(const RegAnswers &answers, std::filesystem::path registerDat)
    : answers_(answers), registerDat_(std::move(registerDat)) {}

// When the dialog answers false, no job is opened and no message is shown here. A false from
// PrintOnJob comes after a message, so the result alone doesn't tell the two cases apart.
bool RegistrationForm::PrintRegistrationForm() {
    platform::PrinterChoice choice;
    if (!platform::GetPrintDialog().Run(choice, false)) {
        return false;
    }
    const std::unique_ptr<PrintJob> job = platform::GetPrintBackend().OpenJob(choice);
    return PrintOnJob(*job);
}

bool RegistrationForm::PrintOnJob(PrintJob &job) {
    // Cleared here so that a failed run doesn't block the next one on the same object.
    failed_ = false;
    // The page is measured before StartDoc, so a page that is too small leaves no document to
    // abort.
    if (!SetUpPrintPage(job)) {
        const std::string reason = job.ErrorText();
        reg::ShowRegisterMessage(
            !reason.empty() ? reason
                            : "The printer's page is too small to hold the registration form.");
        return false;
    }
    Check(job.StartDoc(kDocumentName));
    if (!failed_) {
        Check(job.StartPage());
        PrintMailingPage(job);
        // The && skips EndPage after a failure and hands Check a false instead. The calls at the
        // end of the document follow the same pattern.
        Check(!failed_ && job.EndPage());
    }
    if (!failed_) {
        Check(job.StartPage());
        PrintPageHeader(job);
    }

    // A block is followed by a blank line and a dashed rule. The comments block is printed without
    // this helper because nothing follows it. No test of failed_ is needed between blocks, as the
    // methods called here make it themselves.
    const auto printBlock = [&](const Block &block) {
        PrintLines(job, block, 0);
        PrintBlankLine(job);
        PrintSeparator(job);
    };
    printBlock(BuildNameBlock(answers_));
    // The children are asked about for home use; a school's name block carries the school and
    // position instead.
    if (answers_.SchoolUse == 0) {
        printBlock(BuildChildrenBlock(answers_));
    }
    printBlock(BuildProductsBlock(answers_));
    printBlock(BuildSurveyBlock(answers_));
    if (answers_.IncludeInventory != 0) {
        printBlock(BuildInventoryBlock(answers_));
    }
    PrintLines(job, BuildCommentsBlock(answers_), 0);

    Check(!failed_ && job.EndPage());
    // The body font is dropped after the last body line. Drawing more body text needs
    // SetUpPrintPage again.
    ReleasePrintObjects();
    Check(!failed_ && job.EndDoc());
    if (failed_) {
        // Nothing of a failed document is printed or written.
        job.AbortDoc();
        const std::string reason = job.ErrorText();
        reg::ShowRegisterMessage(!reason.empty() ? reason
                                                 : "The registration form could not be printed.");
        return false;
    }
    return true;
}

// Measures the page and resets the line and page counters; answers whether the body has room. Page
// 1 is the first answers page, since the mailing page carries no number.
bool RegistrationForm::SetUpPrintPage(PrintJob &job) {
    const platform::PrintPageInfo info = job.PageInfo();
    dpiY_ = info.dpiY;
    horzRes_ = info.printableWidth;
    vertRes_ = info.printableHeight;
    bodyFont_ = FormFont(dpiY_, kBodyPoints);
    const platform::PrintTextMetrics metrics = job.MeasureText(kBodyRuler, bodyFont_);
    lineHeight_ = LineHeightOf(metrics);
    textWidth_ = metrics.width;
    currentLine_ = 0;
    pageNumber_ = 1;
    // Refused before the division below, which a line height of zero would break.
    if (dpiY_ <= 0 || lineHeight_ <= 0) {
        linesPerPage_ = -1;
        leftMargin_ = 0;
        return false;
    }
    // 64-bit: a page of any int32 height can't overflow the sum. A page shorter than seven
    // lines holds no body line at all (the division would round that up to one).
    const int64_t bodySpace = int64_t{vertRes_} - 7 * int64_t{lineHeight_};
    // The result is the highest line index on a page, not the number of lines. With a height of
    // 3000 and lines of 50 it is (3000 - 350) / 50 = 53, so indexes 0 to 53 are used. The last
    // line starts at (53 + 5) * 50 = 2900 and ends at 2950, leaving one line free at the bottom.
    // That accounts for the seven: five above the body, one for index 0 and one below.
    linesPerPage_ = bodySpace < 0 ? -1 : static_cast<int32_t>(bodySpace / lineHeight_);
    // Centres the ruler's width: 2400 pixels of page and 2250 of text leave 75 on the left.
    leftMargin_ = static_cast<int32_t>((int64_t{horzRes_} - textWidth_) / 2);
    return linesPerPage_ >= 0;
}

void RegistrationForm::ReleasePrintObjects() {
    bodyFont_ = {};
}

// Draws the title, the page number and two rules in the five lines above the body. NextBodyLine
// has already reset currentLine_ when it calls this, so the page isn't counted a second time here.
void RegistrationForm::PrintPageHeader(PrintJob &job) {
    if (failed_) {
        return;
    }
    std::string title = "Tovane Product Registration";
    // The title follows SchoolVersion, while the blocks follow SchoolUse; the two are separate
    // answers.
    title += answers_.SchoolVersion != 0 ? " - School Version" : " - Consumer Version";
    if (currentLine_ > linesPerPage_) {
        currentLine_ = 0;
        ++pageNumber_;
    }
    const std::string pageText = "Page " + std::to_string(pageNumber_);
    // The title is padded so that the page number ends at column kColumns: "Page 12" takes 7 of
    // them. The min keeps the unsigned subtraction from wrapping around.
    const std::string line = PaddedTo(title, kColumns - std::min(kColumns, pageText.size()));
    job.DrawText(leftMargin_, 2 * lineHeight_, line + pageText, bodyFont_, kBlack);
    // For lines of 50 pixels the title is at 100, the rules at 175 and 191, and the first body
    // line at 250.
    const int32_t firstRule = 2 * lineHeight_ + (3 * lineHeight_) / 2;
    DrawRule(job, firstRule, PrintLineStyle::kSolid);
    DrawRule(job, firstRule + lineHeight_ / 3, PrintLineStyle::kSolid);
}

// Uses a font and line height of its own and leaves currentLine_ alone, so the answers pages start
// fresh. There is no page break here; the lines are expected on one page.
void RegistrationForm::PrintMailingPage(PrintJob &job) {
    if (failed_) {
        return;
    }
    const Block lines = BuildMailingLines();
    const platform::PrintFont font = FormFont(dpiY_, kMailingPoints);
    const platform::PrintTextMetrics metrics = job.MeasureText(kMailingRuler, font);
    const int32_t lineHeight = LineHeightOf(metrics);
    job.FrameRect({kFrameInset, kFrameInset, horzRes_ - kFrameInset, vertRes_ - kFrameInset},
                  kFrameInset, kFrameInset, kBlack);
    const int32_t x = (horzRes_ - metrics.width) / 2;
    // The first line sits two line heights down, and the tenth and last at eleven.
    for (size_t i = 0; i < lines.size(); ++i) {
        job.DrawText(x, static_cast<int32_t>(i + 2) * lineHeight, reg::BlankControls(lines[i]),
                     font, kBlack);
    }
}

// Reads the address from register.dat at each printing. Missing values default to empty, but their
// lines stay, so the layout doesn't shift.
RegistrationForm::Block RegistrationForm::BuildMailingLines() const {
    const platform::ProfileFile registerDat(registerDat_);
    const auto value = [&](const char *key, size_t maxChars) {
        return registerDat.GetString("Tovane Info", key, "", maxChars);
    };
    return {"Tovane Product Registration",
            "",
            "",
            "Please Mail to the Following Address:",
            value("Name", 80),
            value("Address", 80),
            value("City", 20) + ", " + value("State", 2) + " " + value("Zip", 20),
            "",
            "",
            "Or Fax us at " + value("Fax", 20)};
}

// Breaks the page when the next line is due, not when the last one is drawn, so a form that
// exactly fills a page isn't followed by an empty one. An index equal to linesPerPage_ still fits.
void RegistrationForm::NextBodyLine(PrintJob &job) {
    if (failed_ || currentLine_ <= linesPerPage_) {
        return;
    }
    // Both counters change before the header is drawn, because it prints pageNumber_.
    currentLine_ = 0;
    ++pageNumber_;
    Check(job.EndPage());
    if (!failed_) {
        Check(job.StartPage());
    }
    PrintPageHeader(job);
}

void RegistrationForm::DrawBodyLine(PrintJob &job, const std::string &text) {
    NextBodyLine(job);
    // Tested after NextBodyLine, since the page break itself may have failed.
    if (failed_) {
        return;
    }
    // The 5 skips the header's lines. Control characters are blanked here for the whole body, so
    // the Build methods needn't do it. The text isn't wrapped.
    job.DrawText(leftMargin_, (currentLine_ + 5) * lineHeight_, reg::BlankControls(text), bodyFont_,
                 kBlack);
    ++currentLine_;
}

void RegistrationForm::DrawRule(PrintJob &job, int32_t y, PrintLineStyle style) {
    job.DrawLine(leftMargin_, y, leftMargin_ + textWidth_, y, kPenWidth, style, kBlack);
}

void RegistrationForm::PrintLines(PrintJob &job, const Block &block, size_t first) {
    for (size_t i = first; i < block.size() && !failed_; ++i) {
        DrawBodyLine(job, block[i]);
    }
}

void RegistrationForm::PrintBlankLine(PrintJob &job) {
    DrawBodyLine(job, "");
}

// Takes up a line of the body like any text, so it can cause a page break too.
void RegistrationForm::PrintSeparator(PrintJob &job) {
    NextBodyLine(job);
    if (failed_) {
        return;
    }
    DrawRule(job, (currentLine_ + 5) * lineHeight_, PrintLineStyle::kDashed);
    ++currentLine_;
}

// Labels are filled to ten characters so that the values line up. The punctuation is fixed: an
// empty area code prints as "()".
RegistrationForm::Block RegistrationForm::BuildNameBlock(const RegAnswers &a) {
    Block block{"NAME:     " + a.FirstName + " " + a.LastName,
                "ADDRESS:  " + a.Address1 + " " + a.Address2,
                "          " + a.City + ", " + a.State + " " + a.Zip,
                "PHONE:    (" + a.AreaCode + ") " + a.Phone, "E-MAIL:   " + a.EMail};
    if (a.SchoolUse != 0) {
        block.push_back("SCHOOL:   " + a.SchoolName);
        block.push_back("POSITION: " + a.Position);
    }
    return block;
}

RegistrationForm::Block RegistrationForm::BuildChildrenBlock(const RegAnswers &a) {
    Block block{"CHILDREN'S NAMES:                    BIRTHDAYS:"};
    const std::pair<const std::string &, const std::string &> children[] = {
        {a.Child1, a.BirthDate1},
        {a.Child2, a.BirthDate2},
        {a.Child3, a.BirthDate3},
        {a.Child4, a.BirthDate4},
        {a.Child5, a.BirthDate5}};
    for (const auto &[name, birthDate] : children) {
        // A child without a name is left out together with its birthday. The heading is printed
        // even if no child remains.
        if (!name.empty()) {
            block.push_back(" " + PaddedTo(name, kChildNameColumns) + birthDate);
        }
    }
    return block;
}

RegistrationForm::Block RegistrationForm::BuildProductsBlock(const RegAnswers &a) {
    Block block{"PRODUCTS BEING REGISTERED:"};
    for (const std::string &title : a.Titles) {
        block.push_back(" " + title);
    }
    return block;
}

// The home form ends after the list of where the product was heard about. A school form words some
// lines differently and goes on with grades, programs and requests, whose headings appear even
// when nothing under them is ticked.
RegistrationForm::Block RegistrationForm::BuildSurveyBlock(const RegAnswers &a) {
    const bool school = a.SchoolUse != 0;
    const auto yesNo = [](const std::string &flag) {
        return flag == "1" ? std::string("  Yes") : std::string("  No");
    };
    Block block;
    block.push_back((school ? "Do you have Internet access from your School?"
                            : "Do you have Internet access from home?") +
                    yesNo(a.InternetAccess));
    block.push_back("Would you like to receive Tovane news and information via E-Mail?" +
                    yesNo(a.EMailOptIn));
    block.push_back("");
    block.push_back("Where did you hear about this product?");
    // Each pair ties an answer to its printed line, and the order here is the order on paper. The
    // first half refers into `a`, which outlives the array.
    const std::pair<const std::string &, const char *> heard[] = {
        {a.HeardMailing, "   Tovane Mailing"},
        {a.HeardMagazineAd, "   Magazine Ad"},
        {a.HeardProductReview, "   Product Review"},
        {a.HeardInStoreDisplay, "   In-store Dislplay"},
        {a.HeardFriend, "   Friend"},
        {a.HeardCatalog, school ? "   Tovane Catalog" : "   Catalog"},
        {a.HeardProductPackage, "   Product Package"},
        {a.HeardNewspaper, "   Newspaper"},
        {a.HeardTradeShow, "   Trade Show"},
        {a.HeardSchool, school ? "   School Personnel" : "   School/Teacher"},
        {a.HeardSoftwareDealer, "   Software Dealer"}};
    for (const auto &[flag, text] : heard) {
        if (Ticked(flag)) {
            block.push_back(text);
        }
    }
    block.push_back("");
    if (!school) {
        return block;
    }
    block.push_back("Who will use this software in your school?");
    block.push_back("   Grade Level:");
    const std::pair<const std::string &, const char *> grades[] = {
        {a.GradePreschool, "     Preschool"},
        {a.GradeK2, "     K-2"},
        {a.Grade3To5, "     3-5"},
        {a.Grade6To8, "     6-8"}};
    for (const auto &[flag, text] : grades) {
        if (Ticked(flag)) {
            block.push_back(text);
        }
    }
    block.push_back("");
    block.push_back("   Special Programs:");
    const std::pair<const std::string &, const char *> programs[] = {
        {a.ProgramSpecialEducation, "     Special Education"},
        {a.ProgramChapterI, "     Chapter I"},
        {a.ProgramEsl, "     ESL"},
        {a.ProgramHeadStart, "     Head Start"}};
    for (const auto &[flag, text] : programs) {
        if (Ticked(flag)) {
            block.push_back(text);
        }
    }
    block.push_back("");
    block.push_back("Please send me the following Tovane information:");
    // The texts are std::string because the last one has the quantity joined on; it is built in
    // any case but printed just when the brochure is ticked.
    const std::pair<const std::string &, std::string> requests[] = {
        {a.RequestCatalog, "   Educational Software Catalog (for PreK to 8th Grade)"},
        {a.RequestSpecialNeedsCatalog, "   Special Needs Education Software and Print Catalog"},
        {a.RequestLicenseInfo, "   Site or District License Information"},
        {a.RequestParentBrochure,
         "   Education Software Brochure for Parents - Quantity " + a.BrochureQuantity}};
    for (const auto &[flag, text] : requests) {
        if (Ticked(flag)) {
            block.push_back(text);
        }
    }
    return block;
}

RegistrationForm::Block RegistrationForm::BuildInventoryBlock(const RegAnswers &a) {
    Block block{"SYSTEM INVENTORY:"};
    // Every value starts in column 32.
    const std::pair<const std::string &, std::string> lines[] = {
        {a.Processor, " Processor:" + std::string(20, ' ') + a.Processor},
        {a.TotalRam, " Total RAM:" + std::string(20, ' ') + a.TotalRam + " MB"},
        {a.TotalDisk, " Total Hard Disk Space:" + std::string(8, ' ') + a.TotalDisk + " MB"},
        {a.DisplayResolution, " Display Resolution:" + std::string(11, ' ') + a.DisplayResolution},
        {a.OperatingSystem, " Operating System:" + std::string(13, ' ') + a.OperatingSystem}};
    for (const auto &[field, text] : lines) {
        // The answer is tested rather than the text, which is never empty because of its label. An
        // unknown RAM size would otherwise print as a bare "MB".
        if (!field.empty()) {
            block.push_back(text);
        }
    }
    return block;
}

RegistrationForm::Block RegistrationForm::BuildCommentsBlock(const RegAnswers &a) {
    Block block{"Comments:"};
    // One printed line for each entry; the splitting has been done before.
    for (const std::string &line : a.CommentLines) {
        block.push_back("  " + line);
    }
    block.push_back("");
    block.push_back("Please direct my comments to:");
    // These three answers hold their own letter when chosen, not "1", so Ticked doesn't apply to
    // them.
    if (a.DirectToGeneral == "G") {
        block.push_back("  General");
    }
    if (a.DirectToCustomerService == "C") {
        block.push_back("  Customer Service");
    }
    if (a.DirectToTechnicalSupport == "T") {
        block.push_back("  Technical Support");
    }
    return block;
}
