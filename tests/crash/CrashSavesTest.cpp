// Every save of the project, killed midway at every counted call: each leaves the old file or
// the new one, and nothing after the next start (crash_saves, tests/support/CrashHarness.h).

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char *kBrokenWriter = "broken-in-place";

std::vector<std::string> SaveNames(const std::string &workDir) {
    const testsupport::ProgramOutcome listed =
        testsupport::RunProgram(HARROW_CRASH_SAVES, {"--list"}, workDir);
    std::vector<std::string> names;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line != kBrokenWriter) {
            names.push_back(line);
        }
    }
    return names;
}

// The saves' folder: in memory where there is one (the harness forks hundreds of saves).
class CrashSavesTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        std::error_code ec;
        work_ =
            std::filesystem::is_directory("/dev/shm", ec)
                ? std::filesystem::path("/dev/shm") / ("harrow-crash-" + std::to_string(::getpid()))
                : tempDir_.Path() / "work";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(work_, ec);
    }
    std::filesystem::path work_;
};

TEST_F(CrashSavesTest, EverySaveLeavesTheOldOrTheNewFile) {
    const std::vector<std::string> names = SaveNames(tempDir_.Path());
    ASSERT_FALSE(names.empty());
    for (const std::string &name : names) {
        const testsupport::ProgramOutcome run =
            testsupport::RunProgram(HARROW_CRASH_SAVES, {name, work_.string()}, tempDir_.Path());
        EXPECT_EQ(run.status, 0) << run.out << run.err;
    }
}

TEST_F(CrashSavesTest, AWriterThatWritesInPlaceIsCaught) {
    const testsupport::ProgramOutcome run = testsupport::RunProgram(
        HARROW_CRASH_SAVES, {kBrokenWriter, work_.string()}, tempDir_.Path());
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("neither the old file nor the new one"), std::string::npos) << run.out;
}

} // namespace
