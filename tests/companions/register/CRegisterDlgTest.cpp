/*
 * Checks the main registration dialog at three depths. The product name tests call static
 * functions on plain text and paths. MainDialogTest runs OnOK on a ScriptedDlg, whose wizard
 * answers are set by the test and whose sends and prints are recorded, so it can tell the modem
 * path from the print path. MainDialogEndToEndTest walks the real wizard page by page and checks
 * the record, the ini files and the PDF that come out. Files, printer name and box answers are put
 * in place before the dialog runs, because OnOK goes through the whole registration in one call.
 */
#include "companions/register/CRegisterDlg.h"

#include "companions/register/CMessageDlg.h"
#include "companions/register/CMyPropertySheet.h"
#include "companions/register/CResultDlg.h"
#include "companions/register/RegisterMessages.h"
#include "platform/ProfileFile.h"
#include "platform/qt/QtPrintBackend.h"
#include "tests/companions/register/RegisterAppFixture.h"
#include "tests/platform/qt/PdfReadBack.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <fstream>

namespace {

using regapptest::RegisterAppTest;
using regapptest::ScriptedDlg;
using wizardtest::OnModal;
using Box = RegisterMessageBox;

// White space of several kinds separates the key from the value and the words from each other;
// runs of it become one space and trailing space is dropped. The key matches in either case. In
// "Harrowmere;Deluxe;" and "Deluxe;tail" alike the cut falls at the last semicolon before the next
// white space, so the first keeps its inner semicolon and the second loses "tail". Without a
// semicolon the value runs to the end of the text.
TEST(CRegisterDlgProductNameTest, TheKeyStartsTheValueAndASemicolonEndsIt) {
    struct Case {
        const char *text;
        const char *name;
    };
    const Case cases[] = {
        {"ProductName Harrowmere Deluxe;", "Harrowmere Deluxe"},
        {"ProductName Harrowmere Deluxe ;", "Harrowmere Deluxe"},
        {"productname\tHarrowmere  Deluxe;tail\nPublisher x;", "Harrowmere Deluxe"},
        {"Publisher Tovane;\r\nProductName Harrowmere Island;\r\n", "Harrowmere Island"},
        {"ProductName \v\fHarrowmere\vIsland\f;", "Harrowmere Island"},
        {"ProductName Harrowmere;Deluxe;", "Harrowmere;Deluxe"},
        {"ProductName Harrowmere Island", "Harrowmere Island"},
        {"ProductName ;Harrowmere", ""},
        {"Publisher Tovane;\n", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CRegisterDlg::ParseProductName(c.text), c.name) << c.text;
    }
    // A binary file: the zero byte ends the text before anything is found.
    const std::string binary("\x7f"
                             "ELF\x02\x01\x00ProductName Garbage;",
                             26);
    EXPECT_EQ(CRegisterDlg::ParseProductName(binary), "");
}

// A folder whose name starts with "register" in either case is cut off together with everything
// below it, so "/data/register/sub" gives "/data". Directly under the root, as in "/register", the
// folder is kept.
TEST(CRegisterDlgProductNameTest, AFolderNamedRegisterLooksOneLevelUp) {
    struct Case {
        const char *folder;
        const char *productDat;
    };
    const Case cases[] = {
        {"/data/register", "/data/Product.dat"},
        {"/data/Register", "/data/Product.dat"},
        {"/data/REGISTERED", "/data/Product.dat"},
        {"/data/register/sub", "/data/Product.dat"},
        {"/data/regist", "/data/regist/Product.dat"},
        // Only the eight letters count: "registration" is not "register...".
        {"/data/registration", "/data/registration/Product.dat"},
        {"/register", "/register/Product.dat"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CRegisterDlg::ProductDatPathFor(c.folder).generic_string(), c.productDat)
            << c.folder;
    }
}

class MainDialogTest : public RegisterAppTest {
protected:
    // OnInitDialog is called by hand because the dialog is not run modally here. A second call
    // destroys the dialog made before, so references from earlier calls must not be used after it.
    ScriptedDlg &MakeDialog() {
        dialog_ = std::make_unique<ScriptedDlg>(*app_);
        dialog_->OnInitDialog();
        return *dialog_;
    }
    std::unique_ptr<ScriptedDlg> dialog_;
};

// The 505 fill characters and one space put the key at offsets 506 to 516, so a reader that
// searched each 512-byte block on its own would miss it.
TEST_F(MainDialogTest, TheProductNameIsReadWholeAcrossBlocks) {
    // The key straddles byte 512.
    temp_.Write("data/Product.dat",
                std::string(505, '#').append(" ProductName Harrowmere Deluxe;\n"));
    EXPECT_EQ(MakeDialog().ProductName(), "Harrowmere Deluxe");
    EXPECT_EQ(dialog_->PipelineIniPath(), folders_.PipelineIniPath());
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(MainDialogTest, AMissingProductFileGivesAnEmptyNameSilently) {
    EXPECT_EQ(MakeDialog().ProductName(), "");
    EXPECT_TRUE(box_.shown.empty());
}

// The question gets No because no answer is scripted. The wizard must then not run, yet the dialog
// still closes with IDOK, so the result code does not tell whether a registration took place.
TEST_F(MainDialogTest, NoPrinterAsksAndNoEndsWithoutTheWizard) {
    printer_.name.clear();
    ScriptedDlg &dialog = MakeDialog();
    dialog.OnOK();
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, reg::RegisterString(reg::kStrNoDefaultPrinter));
    EXPECT_NE(box_.shown[0].text.find("PDF file"), std::string::npos) << "printing still works";
    EXPECT_EQ(box_.shown[0].buttons, Box::Buttons::kYesNo);
    EXPECT_EQ(dialog.sheetRuns, 0);
    EXPECT_EQ(dialog.result(), CRegisterDlg::IDOK);
}

TEST_F(MainDialogTest, ACancelledWizardSendsNothing) {
    printer_.name.clear();
    box_.answers = {Box::IDYES};
    ScriptedDlg &dialog = MakeDialog();
    // Makes the scripted wizard end as cancelled. The Yes above is needed to get that far without
    // a default printer.
    dialog.finish = false;
    dialog.OnOK();
    EXPECT_EQ(dialog.sheetRuns, 1);
    EXPECT_TRUE(dialog.sent.empty());
    EXPECT_EQ(dialog.printed, 0);
    EXPECT_FALSE(std::filesystem::exists(folders_.RecordFilePath()));
    EXPECT_EQ(dialog.result(), CRegisterDlg::IDOK);
}

// On this path the record file is written first and its path, not its content, is handed to the
// send. The same path is stored as RegDataFile in the ini.
TEST_F(MainDialogTest, TheModemPathSendsTheWrittenRecordAndSavesTheAnswers) {
    ScriptedDlg &dialog = MakeDialog();
    dialog.answers = HomeAnswers(false);
    dialog.answers.submit.dialingPrefix = "9";
    dialog.OnOK();
    ASSERT_EQ(dialog.sent.size(), 1u);
    EXPECT_EQ(dialog.sent[0], folders_.RecordFilePath());
    EXPECT_EQ(dialog.DataFilePath(), folders_.RecordFilePath());
    EXPECT_TRUE(std::filesystem::exists(folders_.RecordFilePath()));
    EXPECT_EQ(dialog.printed, 0);
    // The ini is opened after OnOK so that it reads what the run has saved.
    const platform::ProfileFile ini(folders_.TovaneIniPath());
    EXPECT_EQ(ini.GetString("Registration", "Last Name", ""), "Lovelace");
    EXPECT_EQ(ini.GetString("System", "RegDataFile", ""), folders_.RecordFilePath().string());
    // The answers are cleared after saving; the prefix stays for the send.
    EXPECT_EQ(dialog.Answers().LastName, "");
    EXPECT_EQ(dialog.Answers().DialingPrefix, "9");
    EXPECT_TRUE(box_.shown.empty());
}

// Printing leaves no record file behind, but the answers are saved to the ini just as on the modem
// path.
TEST_F(MainDialogTest, ThePrintPathPrintsAndSendsNothing) {
    ScriptedDlg &dialog = MakeDialog();
    dialog.answers = HomeAnswers(true);
    dialog.OnOK();
    EXPECT_EQ(dialog.printed, 1);
    EXPECT_EQ(dialog.printedLastName, "Lovelace");
    EXPECT_EQ(dialog.Printed(), 1);
    EXPECT_TRUE(dialog.sent.empty());
    EXPECT_FALSE(std::filesystem::exists(folders_.RecordFilePath()));
    EXPECT_EQ(
        platform::ProfileFile(folders_.TovaneIniPath()).GetString("Registration", "Last Name", ""),
        "Lovelace");
}

TEST_F(MainDialogTest, AnUnwritableRecordIsNamedNothingSentAnswersStillSaved) {
    // The record's folder is taken by a file.
    std::filesystem::create_directories(folders_.RecordFolder().parent_path());
    // With a plain file where the folder should be, the record cannot be created whatever the
    // user's rights are.
    std::ofstream(folders_.RecordFolder()) << "not a folder";
    ScriptedDlg &dialog = MakeDialog();
    dialog.answers = HomeAnswers(false);
    dialog.OnOK();
    EXPECT_TRUE(dialog.sent.empty());
    // The failure is reported through messages_ and not as a box, and it names the full path of
    // the record.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], reg::FormatRegisterString(reg::kStrFailedToOpenFile,
                                                      folders_.RecordFilePath().string()));
    EXPECT_EQ(
        platform::ProfileFile(folders_.TovaneIniPath()).GetString("Registration", "Last Name", ""),
        "Lovelace");
}

// The flag lives in the application, so it outlasts the first dialog. The scripted Yes is used up
// by the question after the registration and gives one restart; leaving the second dialog asks
// again, which brings the box count to 2 while the restart count stays at 1.
TEST_F(MainDialogTest, TheRebootFlagAsksAfterTheRegistrationAndOnExit) {
    app_->SetRebootFlag(1);
    box_.answers = {Box::IDYES};
    ScriptedDlg &dialog = MakeDialog();
    dialog.answers = HomeAnswers(false);
    dialog.OnOK();
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, reg::RegisterString(reg::kStrRestartNow));
    EXPECT_EQ(dialog.sent.size(), 1u);
    EXPECT_EQ(restart_.reboots, 1);

    ScriptedDlg &again = MakeDialog();
    again.reject();
    EXPECT_EQ(box_.shown.size(), 2u);
    EXPECT_EQ(again.result(), CRegisterDlg::IDCANCEL);
    EXPECT_EQ(restart_.reboots, 1); // the script ran out: No
}

TEST_F(MainDialogTest, TheDialogShowsTheTemplateAndItsButtons) {
    ScriptedDlg &dialog = MakeDialog();
    // The buttons are looked up by object name, which is the control number as text: "1" matches
    // IDOK and "2" matches IDCANCEL in use.
    auto *online = dialog.findChild<QPushButton *>("1");
    auto *exit = dialog.findChild<QPushButton *>("2");
    ASSERT_NE(online, nullptr);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(online->text(), "&Online Registration");
    EXPECT_TRUE(online->isDefault());
    EXPECT_EQ(exit->text(), "E&xit");
    EXPECT_EQ(dialog.windowTitle(), "Tovane Online Registration");
    dialog.show();
    const QImage picture = dialog.grab().toImage();
    // grab() returns device pixels, so this equality holds at a pixel ratio of 1.
    EXPECT_EQ(picture.size(), dialog.size());
    EXPECT_GT(picture.width(), 300);
    EXPECT_GT(picture.height(), 300);
    // A person can look at it: HARROW_SNAPSHOT_DIR names where to put it.
    if (const char *folder = std::getenv("HARROW_SNAPSHOT_DIR")) {
        picture.save(QString::fromStdString(std::string(folder) + "/register-main.png"));
    }
}

// The real wizard, the real record file and NoModem: what a person sees without a modem.
class MainDialogEndToEndTest : public RegisterAppTest {
protected:
    // The order matters: PrepareLibraryIni copies pipeline.32, so that file has to exist first.
    // Product.dat goes one level above the register folder, where the dialog looks for it.
    void SetUp() override {
        temp_.Write("data/register/pipeline.32", "[DEFAULTS]\nLogin1=HARROWREG\n");
        temp_.Write("data/Product.dat", "ProductName Harrowmere Island;\n");
        WriteCompleteTovaneIni();
        app_->PrepareLibraryIni();
    }
    // Runs "Online Registration" with the wizard walked to Finish, printing when `print`.
    void RegisterWith(bool print) {
        // Both handlers are set up before OnOK, which blocks while the wizard or the result box is
        // open.
        const auto wizard = OnModal<CMyPropertySheet>([this, print](CMyPropertySheet &sheet) {
            sheet_.reset(); // the fixture's own sheet is not used
            while (sheet.currentId() != 11) {
                const int before = sheet.currentId();
                // A page may put up a message when it is left. It has to be accepted from here, or
                // next() would not return.
                const auto message =
                    OnModal<CMessageDlg>([](CMessageDlg &dialog) { dialog.accept(); });
                sheet.next();
                // An unchanged page number means the page refused to be left. Rejecting the wizard
                // lets OnOK return, where trying again would loop forever.
                if (sheet.currentId() == before) {
                    ADD_FAILURE() << "stuck on page " << before;
                    sheet.reject();
                    return;
                }
            }
            sheet.Page(11)->findChild<QRadioButton *>(print ? "1075" : "1074")->click();
            sheet.button(QWizard::FinishButton)->click();
        });
        const auto result = OnModal<CResultDlg>([this](CResultDlg &box) {
            results_.push_back(box.MessageText());
            box.accept();
        });
        dialog_ = std::make_unique<CRegisterDlg>(*app_);
        dialog_->OnInitDialog();
        dialog_->OnOK();
    }
    std::unique_ptr<CRegisterDlg> dialog_;
    std::vector<std::string> results_;
};

// Without a modem the person gets one result box and the record stays on disk, with its fields set
// apart by tabs. The answers and both file paths are in the ini afterwards.
TEST_F(MainDialogEndToEndTest, AModemRegistrationWithoutAModemKeepsTheRecord) {
    RegisterWith(false);
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_[0], reg::RegisterString(reg::kStrResultNoModem));
    EXPECT_TRUE(std::filesystem::exists(folders_.RecordFilePath()));
    const std::string record = testsupport::ReadFileText(folders_.RecordFilePath());
    EXPECT_NE(record.find("\tLovelace\t"), std::string::npos);
    const platform::ProfileFile ini(folders_.TovaneIniPath());
    EXPECT_EQ(ini.GetString("Registration", "First Name", ""), "Ada");
    EXPECT_EQ(ini.GetString("Registration", "City", ""), "Harrowmere");
    EXPECT_EQ(ini.GetString("System", "RegDataFile", ""), folders_.RecordFilePath().string());
    EXPECT_EQ(ini.GetString("System", "IniPath", ""), folders_.PipelineIniPath().string());
    EXPECT_EQ(dialog_->result(), CRegisterDlg::IDOK);
}

// Stands in for the print dialog and accepts at once. The choice is reset first so that nothing
// but the PDF path is set.
class PdfChoice final : public platform::PrintDialog {
public:
    explicit PdfChoice(std::string path) : path_(std::move(path)) {}
    bool Run(platform::PrinterChoice &choice, bool) override {
        choice = {};
        choice.pdfPath = path_;
        return true;
    }

private:
    std::string path_;
};

TEST_F(MainDialogEndToEndTest, APrintedRegistrationIsTheFormsFile) {
    platform::QtPrintBackend backend;
    const std::string pdf = temp_.File("form.pdf");
    PdfChoice choice(pdf);
    // The backend and the dialog are passed as pointers to locals, so both must be put back before
    // this test returns. A fatal assertion between here and the restore would leave them dangling.
    platform::SetPrintBackend(&backend);
    platform::SetPrintDialog(&choice);
    box_.answers = {Box::IDYES}; // no default printer here: go on
    RegisterWith(true);
    platform::SetPrintDialog(nullptr);
    platform::SetPrintBackend(&printer_);

    EXPECT_TRUE(results_.empty());
    EXPECT_FALSE(std::filesystem::exists(folders_.RecordFilePath()));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = testsupport::PdfText(pdf);
    EXPECT_NE(text.find("Lovelace"), std::string::npos);
    EXPECT_NE(text.find("Harrowmere Island"), std::string::npos);
    // The default "?" tells a missing key from an empty one: RegDataFile must be present and empty
    // after printing.
    EXPECT_EQ(
        platform::ProfileFile(folders_.TovaneIniPath()).GetString("System", "RegDataFile", "?"),
        "");
}

} // namespace
