// Every save of the project, killed midway at every counted call: each leaves the old file or
// the new one, and nothing after the next start (crash_saves, tests/support/CrashHarness.h).
// One test a save, so that CTest runs the saves side by side.

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char *kBrokenWriter = "broken-in-place";

// The saves crash_saves knows, asked when the tests are listed: a new save is a new test.
std::vector<std::string> SaveNames() {
    const testsupport::TempDir listing;
    const testsupport::ProgramOutcome listed =
        testsupport::RunProgram(HARROW_CRASH_SAVES, {"--list"}, listing.Path().string());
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

class EverySaveTest : public CrashSavesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EverySaveTest, LeavesTheOldOrTheNewFile) {
    const testsupport::ProgramOutcome run =
        testsupport::RunProgram(HARROW_CRASH_SAVES, {GetParam(), work_.string()}, tempDir_.Path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(CrashSavesTest, EverySaveTest, ::testing::ValuesIn(SaveNames()),
                         [](const ::testing::TestParamInfo<std::string> &save) {
                             std::string name = save.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(CrashSavesTest, AWriterThatWritesInPlaceIsCaught) {
    const testsupport::ProgramOutcome run = testsupport::RunProgram(
        HARROW_CRASH_SAVES, {kBrokenWriter, work_.string()}, tempDir_.Path());
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("neither the old file nor the new one"), std::string::npos) << run.out;
}

} // namespace
