/*
 * Checks how the wizard's pages become one flat set of answers and how those answers are saved to
 * an INI file. The first copy picks the home or the school pages by the school-use flag; a second
 * copy adds what only the printed form needs and runs on the result of the first. The INI tests
 * save into a temporary folder and read the file back, and the last test checks the paths that the
 * folders class works out.
 */
#include "companions/register/RegAnswers.h"

#include "companions/register/RegisterFolders.h"
#include "platform/ProfileFile.h"
#include "platform/UserFolders.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::ReadFileText;

// Fills the home and the school pages at once with different values, so a field taken from the
// wrong page shows up in a test. schoolUse isn't set here: the result as it stands follows the
// home path, and a test sets the flag to get the other.
WizardAnswers BothPaths() {
    WizardAnswers w;
    w.home.firstName = "Ada";
    w.home.lastName = "Home";
    w.home.schoolName = "ignored";
    w.home.positionCode = "03";
    w.home.address1 = "12 Elm St";
    w.home.city = "Harrowmere Bay";
    w.home.areaCode = "555";
    w.home.phone = "010-4477";
    w.school.firstName = "Bea";
    w.school.lastName = "School";
    w.school.schoolName = "Quayside Primary";
    w.school.positionCode = "04";
    w.school.positionText = "Computer Lab Resource Teacher";
    w.school.address1 = "1 School Lane";
    w.children.names = {"Cy", "Di", "", "", ""};
    w.children.birthDates = {"04/07/19", "01/02/20", "", "", ""};
    w.titles.productName = "Harrowmere Island";
    w.titles.titles = {"Harrowmere Puzzle Pier"};
    w.internet = {"1", "ada@example.com", "0"};
    w.homeSurvey.inStoreDisplay = "";
    w.homeSurvey.friendTold = "1";
    // Order of the fields: the text, the text split into lines, then the general, customer service
    // and technical support marks.
    w.homeSurvey.comment = {"home comment", {"home comment"}, "G", "", ""};
    w.schoolSurvey.retailStore = "1";
    w.schoolSurvey.gradeK2 = "1";
    w.schoolSurvey.programEsl = "1";
    w.schoolRequests.requestCatalog = "1";
    w.schoolRequests.brochureQuantity = "12";
    w.schoolRequests.comment = {"school comment", {"school", "comment"}, "", "C", "T"};
    w.inventory = {"686", "1024 x 768", "4", "Debian GNU/Linux 12", "65", "5859", 1};
    w.submit.dialingPrefix = "9";
    return w;
}

// The children page is filled in too, and its names and birth dates must not come through on the
// school path.
TEST(RegAnswersTest, SchoolPathTakesTheSchoolPagesAndLeavesChildrenEmpty) {
    WizardAnswers w = BothPaths();
    w.schoolUse = 1;
    w.schoolVersion = 7; // any set flag is 1
    RegAnswers a;
    CopyWizardAnswers(w, a);
    EXPECT_EQ(a.SchoolUse, 1);
    EXPECT_EQ(a.SchoolVersion, 1);
    EXPECT_EQ(a.FirstName, "Bea");
    EXPECT_EQ(a.SchoolName, "Quayside Primary");
    EXPECT_EQ(a.Position, "04");
    EXPECT_EQ(a.Address1, "1 School Lane");
    for (const std::string *child : {&a.Child1, &a.Child2, &a.BirthDate1, &a.BirthDate2}) {
        EXPECT_EQ(*child, "");
    }
    EXPECT_EQ(a.HeardInStoreDisplay, "1") << "\"Retail Store\" is the in-store display";
    EXPECT_EQ(a.HeardFriend, "");
    EXPECT_EQ(a.GradeK2, "1");
    EXPECT_EQ(a.ProgramEsl, "1");
    EXPECT_EQ(a.RequestCatalog, "1");
    EXPECT_EQ(a.BrochureQuantity, "12");
    EXPECT_EQ(a.Comments, "school comment");
    EXPECT_EQ(a.DirectToCustomerService, "C");
    EXPECT_EQ(a.DirectToTechnicalSupport, "T");
    EXPECT_EQ(a.DirectToGeneral, "");
    EXPECT_TRUE(a.CommentLines.empty()) << "comment lines are for the print path only";

    // Runs on the answers already copied: it replaces the position code 04 with its readable text
    // and adds the comment split into lines.
    CopyPrintAnswers(w, a);
    EXPECT_EQ(a.Position, "Computer Lab Resource Teacher");
    EXPECT_EQ(a.CommentLines, (std::vector<std::string>{"school", "comment"}));
}

TEST(RegAnswersTest, HomePathTakesTheHomePagesAndLeavesSchoolFieldsEmpty) {
    WizardAnswers w = BothPaths();
    RegAnswers a;
    // Titles are added to what the list holds, not put in its place, so copying twice without
    // ClearAnswers would list a title twice.
    a.Titles = {"already there"};
    CopyWizardAnswers(w, a);
    EXPECT_EQ(a.SchoolUse, 0);
    EXPECT_EQ(a.FirstName, "Ada");
    // The home page holds a school name and the position code 03, so empty fields here mean they
    // were dropped, not that they were never filled.
    EXPECT_EQ(a.SchoolName, "");
    EXPECT_EQ(a.Position, "");
    EXPECT_EQ(a.Child2, "Di");
    EXPECT_EQ(a.BirthDate1, "04/07/19");
    EXPECT_EQ(a.HeardFriend, "1");
    EXPECT_EQ(a.HeardInStoreDisplay, "");
    EXPECT_EQ(a.GradeK2, "") << "grades come from the school survey only";
    EXPECT_EQ(a.Comments, "home comment");
    EXPECT_EQ(a.DirectToGeneral, "G");
    EXPECT_EQ(a.ProductName, "Harrowmere Island");
    EXPECT_EQ(a.Titles, (std::vector<std::string>{"already there", "Harrowmere Puzzle Pier"}));
    EXPECT_EQ(a.EMail, "ada@example.com");
    EXPECT_EQ(a.InternetAccess, "1");
    EXPECT_EQ(a.EMailOptIn, "0");
    EXPECT_EQ(a.TotalRam, "65");
    EXPECT_EQ(a.DialingPrefix, "9");

    CopyPrintAnswers(w, a);
    EXPECT_EQ(a.Position, "");
    EXPECT_EQ(a.CommentLines, (std::vector<std::string>{"home comment"}));
}

// The wizard's inventory still holds its figures; the flag alone keeps them out of the answers.
TEST(RegAnswersTest, ExcludedInventoryLeavesThePageTenFiguresEmpty) {
    WizardAnswers w = BothPaths();
    w.inventory.includeInventory = 0;
    RegAnswers a;
    CopyWizardAnswers(w, a);
    EXPECT_EQ(a.IncludeInventory, 0);
    for (const std::string *field :
         {&a.DisplayResolution, &a.OperatingSystem, &a.TotalRam, &a.TotalDisk}) {
        EXPECT_EQ(*field, "");
    }
}

// Both copies run first so that the cleared fields really held something, the two lists included.
// The school flags, the inventory flag and the dialling prefix must come through unchanged.
TEST(RegAnswersTest, ClearAnswersKeepsTheFlagsAndTheDialingPrefix) {
    WizardAnswers w = BothPaths();
    w.schoolUse = 1;
    w.schoolVersion = 1;
    RegAnswers a;
    CopyWizardAnswers(w, a);
    CopyPrintAnswers(w, a);
    ClearAnswers(a);
    EXPECT_EQ(a.SchoolUse, 1);
    EXPECT_EQ(a.SchoolVersion, 1);
    EXPECT_EQ(a.IncludeInventory, 1);
    EXPECT_EQ(a.DialingPrefix, "9");
    EXPECT_EQ(a.FirstName, "");
    EXPECT_EQ(a.Comments, "");
    EXPECT_EQ(a.Processor, "");
    EXPECT_TRUE(a.Titles.empty());
    EXPECT_TRUE(a.CommentLines.empty());
}

class TovaneIniTest : public testsupport::TempDirTest {
protected:
    // Only the INI path lies in the temporary folder; the other paths are fixed text that is
    // written as values, so the whole file can be compared exactly.
    RegistrationIniPaths Paths() const {
        RegistrationIniPaths p;
        p.tovaneIni = tempDir_.Path() / "config" / "Tovane.ini";
        p.currentDir = "/data/register";
        p.systemDir = "/home/u/.config/Tovane";
        p.iniPath = "/home/u/.config/Tovane/pipeline.ini";
        p.regDataDir = "/home/u/.local/share/Tovane/register";
        p.regDataFile = "/home/u/.local/share/Tovane/register/pipedlg.dat";
        return p;
    }
};

// Keys without an answer are still written, as a name and an equals sign. Lines end in CR LF, a
// blank line parts the two sections, and the prefix 9 is saved with a comma after it. Position and
// School Name are empty because these answers come from the home path.
TEST_F(TovaneIniTest, WritesEveryKeyInItsOrder) {
    RegAnswers a;
    CopyWizardAnswers(BothPaths(), a);
    std::string error;
    ASSERT_TRUE(SaveRegistrationIni(a, Paths(), error)) << error;
    EXPECT_EQ(ReadFileText(Paths().tovaneIni),
              "[Registration]\r\n"
              "First Name=Ada\r\nLast Name=Home\r\nAddress1=12 Elm St\r\nAddress2=\r\n"
              "City=Harrowmere Bay\r\nState=\r\nZIP=\r\nArea Code=555\r\nPhone=010-4477\r\n"
              "E-Mail=ada@example.com\r\n"
              "Child1=Cy\r\nChild2=Di\r\nChild3=\r\nChild4=\r\nChild5=\r\n"
              "BDay1=04/07/19\r\nBDay2=01/02/20\r\nBDay3=\r\nBDay4=\r\nBDay5=\r\n"
              "Position=\r\nSchool Name=\r\nProduct Name=Harrowmere Island\r\n"
              "\r\n[System]\r\n"
              "Dialing Prefix=9,\r\n"
              "CurrentDir=/data/register\r\n"
              "SystemDir=/home/u/.config/Tovane\r\n"
              "IniPath=/home/u/.config/Tovane/pipeline.ini\r\n"
              "RegDataDir=/home/u/.local/share/Tovane/register\r\n"
              "RegDataFile=/home/u/.local/share/Tovane/register/pipedlg.dat\r\n");
}

// A save must leave other content alone: the comment, the other section and a line that is neither
// a key nor valid UTF-8 stay as they were, the checked lines with their plain LF endings. Tab, CR
// and LF in an answer each become one space, which gives two spaces before Two. An empty path
// still writes its key; the default of ? would show if it were missing.
TEST_F(TovaneIniTest, KeepsOtherEntriesBlanksControlsAndWritesAnEmptyPrefixEmpty) {
    tempDir_.Write("config/Tovane.ini", "; kept\n[Online Registration]\nRegister Path=/x\n"
                                        "\x01\xff garbage line\n");
    RegAnswers a;
    a.FirstName = "Ada\tLine\r\nTwo";
    RegistrationIniPaths paths = Paths();
    paths.regDataFile.clear(); // printed
    std::string error;
    ASSERT_TRUE(SaveRegistrationIni(a, paths, error)) << error;
    const platform::ProfileFile ini(paths.tovaneIni);
    EXPECT_EQ(ini.GetString("Registration", "First Name", "?"), "Ada Line  Two");
    EXPECT_EQ(ini.GetString("System", "Dialing Prefix", "?"), "");
    EXPECT_EQ(ini.GetString("System", "RegDataFile", "?"), "");
    EXPECT_EQ(ini.GetString("Online Registration", "Register Path", "?"), "/x");
    const std::string text = ReadFileText(paths.tovaneIni);
    EXPECT_EQ(text.rfind("; kept\n", 0), 0u);
    EXPECT_NE(text.find("\x01\xff garbage line\n"), std::string::npos);
}

// A folder in the file's place makes the save fail. It must then return false, name the file in
// the error and leave the folder as it is.
TEST_F(TovaneIniTest, AnUnreadableFileIsReportedAndLeftAlone) {
    std::filesystem::create_directories(Paths().tovaneIni); // a folder where the file should be
    RegAnswers a;
    a.FirstName = "Ada";
    std::string error;
    EXPECT_FALSE(SaveRegistrationIni(a, Paths(), error));
    EXPECT_NE(error.find("Tovane.ini"), std::string::npos);
    EXPECT_EQ(error.find("Ada"), std::string::npos) << "an error never shows an answer";
    EXPECT_TRUE(std::filesystem::is_directory(Paths().tovaneIni));
}

TEST_F(TovaneIniTest, FoldersNameTheSettingsAndDataPlaces) {
    // The root is process-wide, so the last line clears it. The checks between are EXPECTs, which
    // carry on after a failure, so a failed check can't leave later tests on this folder.
    platform::SetUserFoldersRootForTesting(tempDir_.Path());
    tempDir_.Write("data-set/REGISTER/Register.DAT", "[Tovane Info]\n");
    const RegisterFolders folders(tempDir_.Path() / "data-set");
    EXPECT_EQ(folders.RegisterFolder(), tempDir_.Path() / "data-set" / "REGISTER");
    EXPECT_EQ(folders.RegisterDatPath(),
              tempDir_.Path() / "data-set" / "REGISTER" / "Register.DAT");
    EXPECT_EQ(folders.TovaneIniPath(), tempDir_.Path() / "config" / "Tovane" / "Tovane.ini");
    EXPECT_EQ(folders.PipelineIniPath(), tempDir_.Path() / "config" / "Tovane" / "pipeline.ini");
    EXPECT_EQ(folders.RecordFilePath(),
              tempDir_.Path() / "data" / "Tovane" / "register" / "pipedlg.dat");
    // With no Register Path in Tovane.ini the data folder falls back to the register folder. Once
    // the key names a folder with a register.dat, the same object returns that folder, so the
    // answer must not be cached from this call.
    EXPECT_EQ(folders.RegistrationDataFolder(), folders.RegisterFolder());

    tempDir_.Write("elsewhere/register.dat", "");
    std::filesystem::create_directories(folders.WindowsFolder());
    platform::ProfileFile(folders.TovaneIniPath())
        .WriteString("Online Registration", "Register Path",
                     (tempDir_.Path() / "elsewhere").string());
    EXPECT_EQ(folders.RegistrationDataFolder(), tempDir_.Path() / "elsewhere");

    const RegistrationIniPaths paths = folders.IniPaths("/r/pipedlg.dat");
    EXPECT_EQ(paths.currentDir, folders.RegisterFolder());
    EXPECT_EQ(paths.systemDir, folders.WindowsFolder());
    EXPECT_EQ(paths.regDataDir, folders.RecordFolder());
    EXPECT_EQ(paths.regDataFile, "/r/pipedlg.dat");
    platform::SetUserFoldersRootForTesting({});
}

} // namespace
