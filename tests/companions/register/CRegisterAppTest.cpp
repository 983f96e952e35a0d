/*
 * Drives the registration program from start-up to exit and checks which files it touches, which
 * boxes it shows and whether it restarts the machine. StartUpTest lays out files under the
 * fixture's folders, runs PrepareLibraryIni alone or InitInstance followed by ExitInstance, then
 * reads the files back. RestartTest calls RestartWindows directly. Both take box answers from the
 * script in box_, where a question with no scripted answer counts as No, and read the outcome from
 * box_ and restart_.
 */
#include "companions/register/CRegisterApp.h"

#include "companions/register/CRegisterDlg.h"
#include "companions/register/RegisterMessages.h"
#include "platform/ProfileFile.h"
#include "tests/companions/register/RegisterAppFixture.h"
#include "tests/support/TempDir.h"

#include <QPushButton>

#include <fstream>

namespace {

using regapptest::RegisterAppTest;
using wizardtest::OnModal;
using Box = RegisterMessageBox;

constexpr const char *kPipelineSource = "[DEFAULTS]\nLogin1=HARROWREG\nPhone1=1-800-555-0142\n";

TEST(CRegisterAppRebootTest, OnlyTheExactWordInAnArgumentAsksForARestart) {
    struct Case {
        std::vector<std::string> arguments;
        bool asks;
    };
    const Case cases[] = {
        {{"RebootTRUE"}, true},
        {{"--data", "/d", "xRebootTRUEy"}, true},
        {{"reboottrue"}, false},
        {{"REBOOTTRUE", "Reboot TRUE"}, false},
        {{}, false},
    };
    for (const Case &c : cases) {
        // The empty check comes first because back() on an empty vector is undefined.
        EXPECT_EQ(CRegisterApp::AsksForReboot(c.arguments), c.asks)
            << (c.arguments.empty() ? "" : c.arguments.back());
    }
}

class StartUpTest : public RegisterAppTest {
protected:
    void WriteSource() { temp_.Write("data/register/pipeline.32", kPipelineSource); }
    void WriteTarget(const std::string &text) {
        std::filesystem::create_directories(folders_.WindowsFolder());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the caller's next step.
        std::ofstream(folders_.PipelineIniPath(), std::ios::binary) << text;
    }
    // Runs the whole start-up; the main dialog is closed with "Exit".
    void RunClosingWithExit(const std::vector<std::string> &arguments) {
        // The click is set up before InitInstance, which does not return until the main dialog has
        // closed.
        const auto watcher = OnModal<CRegisterDlg>(
            [](CRegisterDlg &dialog) { dialog.findChild<QPushButton *>("2")->click(); });
        EXPECT_FALSE(app_->InitInstance(arguments));
        EXPECT_EQ(app_->ExitInstance(), 0);
    }
};

TEST_F(StartUpTest, TheLibraryIniIsCopiedWhenMissingOrWithoutALogin) {
    WriteSource();
    app_->PrepareLibraryIni();
    EXPECT_EQ(testsupport::ReadFileText(folders_.PipelineIniPath()), kPipelineSource);

    // An empty Login1 counts as no login, and the whole file is replaced: Phone1=old goes too.
    WriteTarget("[DEFAULTS]\nLogin1=\nPhone1=old\n");
    app_->PrepareLibraryIni();
    EXPECT_EQ(testsupport::ReadFileText(folders_.PipelineIniPath()), kPipelineSource);

    // With a login present the file stays byte for byte, without even gaining the source's Phone1
    // line.
    WriteTarget("[DEFAULTS]\nLogin1=MINE\n");
    app_->PrepareLibraryIni();
    EXPECT_EQ(testsupport::ReadFileText(folders_.PipelineIniPath()), "[DEFAULTS]\nLogin1=MINE\n");
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(StartUpTest, WithoutASourceNothingHappens) {
    app_->PrepareLibraryIni();
    EXPECT_FALSE(std::filesystem::exists(folders_.PipelineIniPath()));
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(StartUpTest, AFailedCopyNamesTheSourceAndStartUpGoesOn) {
    WriteSource();
    // The settings folder is taken by a file, so the copy can't be made (even by root).
    std::filesystem::create_directories(folders_.WindowsFolder().parent_path());
    std::ofstream(folders_.WindowsFolder()) << "not a folder";
    RunClosingWithExit({});
    // This check has to be fatal, since the lines below index the first box.
    ASSERT_FALSE(box_.shown.empty());
    EXPECT_EQ(box_.shown[0].text,
              "Failed trying to copy " + folders_.PipelineSourcePath().string() + ".");
    EXPECT_EQ(box_.shown[0].caption, "Tovane Online Registration");
}

// No pipeline source is written here, so the copy step shows no box and the restart question is
// the one box counted.
TEST_F(StartUpTest, TheRunSetsTheFlagAndRemovesTheRegisterPathOnly) {
    std::filesystem::create_directories(folders_.WindowsFolder());
    std::ofstream(folders_.TovaneIniPath())
        << "[Online Registration]\nRegister Path=/somewhere\nOther=kept\n";
    RunClosingWithExit({"xRebootTRUEy"});
    EXPECT_EQ(app_->RebootFlag(), 1);
    // Exit with the flag asks about the restart; the script answers No.
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, reg::RegisterString(reg::kStrRestartNow));
    EXPECT_EQ(restart_.reboots, 0);
    const platform::ProfileFile ini(folders_.TovaneIniPath());
    EXPECT_FALSE(ini.Find("Online Registration", "Register Path"));
    EXPECT_EQ(ini.GetString("Online Registration", "Other", ""), "kept");
}

class RestartTest : public RegisterAppTest {};

// With no scripted answer the question gets No, which must stop the run before the drive is looked
// at.
TEST_F(RestartTest, NoMeansNoRestartAndNoDriveCheck) {
    app_->RestartWindows();
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].buttons, Box::Buttons::kYesNo);
    EXPECT_EQ(box_.shown[0].icon, Box::Icon::kQuestion);
    EXPECT_EQ(restart_.driveChecks, 0);
    EXPECT_EQ(restart_.reboots, 0);
}

TEST_F(RestartTest, YesWithoutAFloppyRestarts) {
    box_.answers = {Box::IDYES};
    app_->RestartWindows();
    EXPECT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(restart_.reboots, 1);
    EXPECT_TRUE(restart_.endedWith.empty());
}

// Five boxes come in order: the restart question at index 0, three warnings at 1 to 3 and the
// error at 4. The single scripted answer is spent on the question. The program then ends with code
// 0 instead of restarting.
TEST_F(RestartTest, AFloppyLeftInWarnsThreeTimesThenEndsTheProgram) {
    box_.answers = {Box::IDYES};
    restart_.floppy = true;
    app_->RestartWindows();
    ASSERT_EQ(box_.shown.size(), 5u);
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(box_.shown[i].text, reg::RegisterString(reg::kStrFloppyWarning));
        EXPECT_EQ(box_.shown[i].caption, "Tovane Online RegistrationWarning");
        EXPECT_EQ(box_.shown[i].icon, Box::Icon::kExclamation);
    }
    EXPECT_EQ(box_.shown[4].text, reg::RegisterString(reg::kStrFloppyError));
    EXPECT_EQ(box_.shown[4].caption, "Tovane Online RegistrationError");
    EXPECT_EQ(box_.shown[4].icon, Box::Icon::kStop);
    EXPECT_EQ(restart_.endedWith, std::vector<int>{0});
    EXPECT_EQ(restart_.reboots, 0);
}

} // namespace
