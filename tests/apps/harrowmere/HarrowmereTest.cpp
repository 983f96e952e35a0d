// The game program run as a person runs it, on the sample data and on data folders that are
// missing, damaged or incomplete.

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <utility>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::ProgramOutcome;

class HarrowmereTest : public testsupport::TempDirTest {
protected:
    ProgramOutcome Run(const std::vector<std::string> &args,
                       const std::vector<std::string> &env = {"HARROWMERE_DATA="}) {
        return testsupport::RunProgram(HARROWMERE_PATH, args, tempDir_.Path().string(), env);
    }
    static bool Has(const std::string &text, const std::string &part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(HarrowmereTest, StartsOnTheSampleDataReportsWhatItLoadedAndExitsZero) {
    const std::string grab = tempDir_.File("window.png");
    const ProgramOutcome outcome =
        Run({}, {"HARROWMERE_DATA=", "HARROWMERE_QUIT_AFTER_MS=300", "HARROWMERE_GRAB=" + grab});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(Has(outcome.out, std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB")))
        << outcome.out;
    EXPECT_TRUE(Has(outcome.out, "'PCX ' 200001")) << outcome.out;
    EXPECT_TRUE(Has(outcome.out, "Language text 555555: \"AMERICAN\"")) << outcome.out;
    EXPECT_TRUE(Has(outcome.out, "Opened module 20000")) << outcome.out;
    EXPECT_TRUE(Has(outcome.out, "256 colours from 'PAL ' 200000")) << outcome.out;
    EXPECT_TRUE(Has(outcome.out, "640 x 480")) << outcome.out;
    EXPECT_TRUE(std::filesystem::exists(grab)) << "the window was open until it closed";
}

TEST_F(HarrowmereTest, WithoutADisplayItSaysSoAndExitsOne) {
    const ProgramOutcome outcome =
        Run({}, {"HARROWMERE_DATA=", "QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(Has(outcome.err, "no display")) << outcome.err;
}

TEST_F(HarrowmereTest, TheDataFolderComesFromTheOptionElseTheEnvironment) {
    tempDir_.Write("data/harrowme.orb", std::string()); // found whatever its case
    const ProgramOutcome byOption = Run({"--data", tempDir_.File("data")});
    EXPECT_EQ(byOption.status, 1);
    EXPECT_TRUE(Has(byOption.err, "Harrowme.ORB")) << byOption.err;

    const ProgramOutcome byEnv = Run({}, {"HARROWMERE_DATA=" + tempDir_.File("data")});
    EXPECT_EQ(byEnv.status, 1);
    EXPECT_TRUE(Has(byEnv.err, tempDir_.File("data"))) << byEnv.err;

    EXPECT_EQ(Run({"--data", tempDir_.File("data"), "--frobnicate"}).status, 2);
}

TEST_F(HarrowmereTest, AMissingArchiveIsReportedWithWhereToLook) {
    const ProgramOutcome outcome = Run({"--data", tempDir_.File("nowhere")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(Has(outcome.err, "no Harrowme.ORB in")) << outcome.err;
    EXPECT_TRUE(Has(outcome.err, "--data DIR")) << outcome.err;
}

TEST_F(HarrowmereTest, AnArchiveWithoutTheIslandColoursFailsToOpenItsFirstModule) {
    orb::OrbArchiveWriter writer;
    writer.Add(MakeFourCharCode("TEX "), 555555, std::string_view("BRITISH"));
    writer.Write(tempDir_.File("Harrowme.ORB"));
    const ProgramOutcome outcome = Run({"--data", tempDir_.Path().string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(Has(outcome.out, "non-American")) << outcome.out;
    EXPECT_TRUE(Has(outcome.err, "200000")) << outcome.err;
    EXPECT_FALSE(Has(outcome.out, "Opened module")) << outcome.out;
}

TEST_F(HarrowmereTest, AFolderOrAFifoNamedLikeTheArchiveIsReportedAsSuch) {
    std::filesystem::create_directories(tempDir_.File("folder/Harrowme.ORB"));
    std::filesystem::create_directory(tempDir_.File("fifo"));
    ASSERT_EQ(::mkfifo(tempDir_.File("fifo/Harrowme.ORB").c_str(), 0600), 0);
    const std::pair<const char *, const char *> cases[] = {
        {"folder", "is a folder"},
        {"fifo", "not a regular file"},
    };
    for (const auto &[folder, says] : cases) {
        SCOPED_TRACE(folder);
        const ProgramOutcome outcome = Run({"--data", tempDir_.File(folder)});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(Has(outcome.err, says)) << outcome.err;
        // Qt's own notice about a missing runtime folder is not the program's message.
        std::string own;
        std::istringstream lines(outcome.err);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("QStandardPaths:", 0) != 0) {
                own.append(line).append("\n");
            }
        }
        EXPECT_EQ(own.find('\n'), own.size() - 1) << outcome.err;
    }
}

TEST_F(HarrowmereTest, AnEmptyDataOptionIsAMistakeNotTheSampleData) {
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--data", ""}, std::vector<std::string>{"--data="}}) {
        const ProgramOutcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(Has(outcome.err, "--data names no folder")) << outcome.err;
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    }
}

} // namespace
