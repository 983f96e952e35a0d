/*
 * Runs the register program and its launcher and checks their exit status and what they print. The
 * fixture makes a runtime folder for each test, and Run adds the folder variables to the display
 * settings a test passes, so that tests differ only in program, arguments and display.
 */
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::ProgramOutcome;
using testsupport::RunProgram;

class CompanionProgramsTest : public testsupport::TempDirTest {
protected:
    CompanionProgramsTest() {
        runtime_ = tempDir_.File("runtime");
        std::filesystem::create_directories(runtime_);
        // The XDG rules want the runtime folder open to its owner alone, and Qt prints a warning
        // when it is not. That extra line would upset the tests that count or forbid error output.
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    }
    ProgramOutcome Run(const char *program, const std::vector<std::string> &args,
                       const std::vector<std::string> &display) {
        std::vector<std::string> env = display;
        env.push_back("XDG_RUNTIME_DIR=" + runtime_);
        env.push_back("XDG_CONFIG_HOME=" + tempDir_.File("config"));
        env.push_back("XDG_DATA_HOME=" + tempDir_.File("data"));
        return RunProgram(program, args, tempDir_.Path().string(), env);
    }
    static std::vector<std::string> NoDisplay() {
        return {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="};
    }
    std::string runtime_;
};

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t Lines(const std::string &text) {
    size_t lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

TEST_F(CompanionProgramsTest, WithoutADisplayEachSaysSoInOneLine) {
    for (const char *program : {REGISTER_PATH, TOVANEDXSETUP_PATH}) {
        const ProgramOutcome outcome = Run(program, {}, NoDisplay());
        EXPECT_EQ(outcome.status, 1) << program;
        EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find("display"), std::string::npos) << outcome.err;
    }
}

TEST_F(CompanionProgramsTest, TheLauncherEndsSilentlyWhenTheLibrariesLoad) {
    const ProgramOutcome outcome = Run(TOVANEDXSETUP_PATH, {}, {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
}

TEST_F(CompanionProgramsTest, RegisterRefusesAMissingDataFolder) {
    const ProgramOutcome outcome =
        Run(REGISTER_PATH, {"--data", tempDir_.File("none")}, {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(outcome.status, 1);
    // The message has to name the option at fault, not just fail.
    EXPECT_NE(outcome.err.find("--data"), std::string::npos) << outcome.err;
}

} // namespace
