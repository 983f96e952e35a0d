// The game program run as a person runs it, on the sample data and on data folders that are
// missing, damaged or incomplete.

#include "apps/harrowmere/HarrowmereProgram.h"
#include "framework/controls/XScanMgr.h"
#include "game/FFarwindApp.h"
#include "game/NavPane.h"
#include "platform/Host.h"
#include "shell/CWMainFrame.h"
#include "shell/FrameBackground.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <chrono>
#include <cstdlib>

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
    // Each test's games have a runtime folder of their own: games of tests that run at the same
    // time must not take each other for the first copy.
    void SetUp() override {
        const char *previous = std::getenv("XDG_RUNTIME_DIR");
        previousRuntime_ = previous != nullptr ? previous : "";
        const std::filesystem::path runtime = tempDir_.Path() / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override { ::setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1); }

    ProgramOutcome Run(const std::vector<std::string> &args,
                       const std::vector<std::string> &env = {"HARROWMERE_DATA="}) {
        return testsupport::RunProgram(HARROWMERE_PATH, args, tempDir_.Path().string(), env);
    }
    static bool Has(const std::string &text, const std::string &part) {
        return text.find(part) != std::string::npos;
    }

    // The program in this process with `args`, its message boxes answered with Cancel and
    // gathered: a start-up that fails with a box is seen whole, and no box waits for a person.
    struct HereOutcome {
        int status = -1;
        std::string err;
        std::vector<std::string> boxes;
    };
    static HereOutcome RunHere(const std::vector<std::string> &args) {
        std::vector<std::string> words{"harrowmere"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        HereOutcome outcome;
        HarrowmereOptions options;
        options.messageBox = [&](const std::string &text, uint32_t) {
            outcome.boxes.push_back(text);
            return platform::IDCANCEL;
        };
        testing::internal::CaptureStderr();
        outcome.status = RunHarrowmere(static_cast<int>(words.size()), argv.data(), {}, options);
        outcome.err = testing::internal::GetCapturedStderr();
        return outcome;
    }

    std::string previousRuntime_;
};

// Whether `view` shows a picture rather than a black screen.
bool Drawn(const QImage &view) {
    for (int y = 0; y < view.height(); y += 7) {
        for (int x = 0; x < view.width(); x += 7) {
            if ((view.pixel(x, y) & 0xFFFFFF) != 0) {
                return true;
            }
        }
    }
    return false;
}

// The longest the title may take to show on a busy machine.
constexpr auto kTitleWait = std::chrono::seconds(20);

// The whole program in this process: it shows the island's title scaled in its view, with the
// tile around it; the window does not close before a child has signed in on the island, and
// then closing it exits with 0.
TEST_F(HarrowmereTest, StartsOnTheSampleDataShowsItAndExitsZeroWhenClosed) {
    ::setenv("HARROWMERE_DATA", "", 1);
    char name[] = "harrowmere";
    char verbose[] = "--verbose";
    char *argv[] = {name, verbose, nullptr};
    QImage view;
    bool tiled = false;
    bool closedAtTitle = true;
    bool scanning = false;
    testing::internal::CaptureStdout();
    const int status = RunHarrowmere(2, argv, [&](CWMainFrame &frame) {
        // One single-switch scanning manager, never started, its timer at rest.
        const XScanMgr *scan = XScanMgr::Get();
        scanning = scan != nullptr && scan->GetState() == XScanMgr::kIdle && scan->IsSuspended();
        // The view is looked at once the title shows (or the wait is over), however long the
        // start takes.
        auto *watch = new QTimer(&frame);
        watch->setInterval(50);
        const auto start = std::chrono::steady_clock::now();
        QObject::connect(watch, &QTimer::timeout, &frame, [&, watch, start] {
            view = frame.GetView()->grab().toImage();
            if (!Drawn(view) && std::chrono::steady_clock::now() - start < kTitleWait) {
                return;
            }
            watch->stop();
            tiled = !frame.GetBackground()->GetTile().isNull();
            frame.close();
            closedAtTitle = !frame.isVisible();
            // As if the introduction were over and a child signed in.
            GetFarwindApp()->ClearIslandIntroPending();
            GetFarwindApp()->AllowAdultSwitch(1);
            gIslandSignedIn = 1;
            frame.close();
        });
        watch->start();
    });
    const std::string out = testing::internal::GetCapturedStdout();
    gIslandSignedIn = 0;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(scanning);
    EXPECT_EQ(XScanMgr::Get(), nullptr) << "gone with the program";
    EXPECT_FALSE(closedAtTitle);
    EXPECT_TRUE(Has(out, std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB"))) << out;
    EXPECT_TRUE(Has(out, "'PCX ' 200105")) << out;
    EXPECT_TRUE(Has(out, "Language text 555555: \"AMERICAN\"")) << out;
    EXPECT_TRUE(Has(out, "Opened module 20000")) << out;
    EXPECT_TRUE(Has(out, "256 colours from 'PAL ' 200000")) << out;
    EXPECT_TRUE(Has(out, "640 x 480")) << out;
    EXPECT_TRUE(tiled) << "bitmap 1016 is the tile";
    ASSERT_FALSE(view.isNull()) << "the window was open until it closed";
    EXPECT_EQ(view.width() % 640, 0);
    EXPECT_TRUE(Drawn(view)) << "the picture, not a black screen";
}

TEST_F(HarrowmereTest, WithoutADisplayItSaysSoAndExitsOne) {
    const ProgramOutcome outcome =
        Run({}, {"HARROWMERE_DATA=", "QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(Has(outcome.err, "no display")) << outcome.err;
}

// An empty archive is damaged: wherever the folder came from, the start-up names the archive it
// found in one box and on stderr, and ends with status 1.
TEST_F(HarrowmereTest, TheDataFolderComesFromTheOptionElseTheEnvironment) {
    tempDir_.Write("data/harrowme.orb", std::string()); // found whatever its case
    ::setenv("HARROWMERE_DATA", "", 1);
    const HereOutcome byOption = RunHere({"--data", tempDir_.File("data")});
    EXPECT_EQ(byOption.status, 1);
    EXPECT_TRUE(Has(byOption.err, "Harrowme.ORB")) << byOption.err;
    ASSERT_EQ(byOption.boxes.size(), 1u);
    EXPECT_TRUE(Has(byOption.err, byOption.boxes[0])) << byOption.err;

    ::setenv("HARROWMERE_DATA", tempDir_.File("data").c_str(), 1);
    const HereOutcome byEnv = RunHere({});
    ::setenv("HARROWMERE_DATA", "", 1);
    EXPECT_EQ(byEnv.status, 1);
    EXPECT_TRUE(Has(byEnv.err, tempDir_.File("data"))) << byEnv.err;
    ASSERT_EQ(byEnv.boxes.size(), 1u);
    EXPECT_TRUE(Has(byEnv.boxes[0], tempDir_.File("data"))) << byEnv.boxes[0];

    EXPECT_EQ(Run({"--data", tempDir_.File("data"), "--frobnicate"}).status, 2);
}

// A named folder without the archive is reported by name, on stderr and in a box, and ends the
// start-up with status 1 before any disc prompt.
TEST_F(HarrowmereTest, ANamedFolderWithoutTheArchiveIsReportedByName) {
    ::setenv("HARROWMERE_DATA", "", 1);
    const std::string folder = tempDir_.File("nowhere");
    const HereOutcome outcome = RunHere({"--data", folder});
    EXPECT_EQ(outcome.status, 1);
    const std::string text = "The data folder " + folder + "/ holds no Harrowme.ORB.";
    EXPECT_EQ(outcome.boxes, std::vector<std::string>{text});
    EXPECT_TRUE(Has(outcome.err, text)) << outcome.err;
}

// A second start while the game runs brings the running one forward and ends with status 0.
TEST_F(HarrowmereTest, ASecondStartEndsAtOnceWithStatusZero) {
    ::setenv("HARROWMERE_DATA", "", 1);
    char name[] = "harrowmere";
    char *argv[] = {name, nullptr};
    ProgramOutcome second;
    testing::internal::CaptureStdout();
    const int status = RunHarrowmere(1, argv, [&](CWMainFrame &frame) {
        second = Run({});
        frame.close();
    });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_FALSE(Has(second.out, "Opened")) << second.out;
    EXPECT_TRUE(Has(second.err, "its window was brought forward")) << second.err;
}

TEST_F(HarrowmereTest, AnArchiveWithoutTheIslandColoursFailsToOpenItsFirstModule) {
    orb::OrbArchiveWriter writer;
    writer.Add(MakeFourCharCode("TEX "), 555555, std::string_view("BRITISH"));
    writer.Write(tempDir_.File("Harrowme.ORB"));
    const ProgramOutcome outcome = Run({"--data", tempDir_.Path().string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(Has(outcome.out, "non-American")) << outcome.out;
    EXPECT_FALSE(Has(outcome.out, "'TEX ' 555555")) << "the listing is for --verbose";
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
    ::setenv("HARROWMERE_DATA", "", 1);
    for (const auto &[folder, says] : cases) {
        SCOPED_TRACE(folder);
        const HereOutcome outcome = RunHere({"--data", tempDir_.File(folder)});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(Has(outcome.err, says)) << outcome.err;
        ASSERT_EQ(outcome.boxes.size(), 1u);
        EXPECT_TRUE(Has(outcome.boxes[0], says)) << outcome.boxes[0];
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
