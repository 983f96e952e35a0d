// The game program with its real window on an X server of the test's own and no window manager,
// driven by keys and clicks from outside as a person drives it.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

using testsupport::ChildProcess;
using testsupport::VirtualDisplay;

// At 1024 x 768 the covering window shows the 640 x 480 view at its own size, in the middle.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kViewLeft = (kScreenWidth - 640) / 2;
constexpr int kViewTop = (kScreenHeight - 480) / 2;
// Places in the view: the island's EXIT, and the bar above the scene, where a click starts
// nothing.
constexpr int kExitX = kViewLeft + 43;
constexpr int kExitY = kViewTop + 424;
constexpr int kQuietX = kViewLeft + 560;
constexpr int kQuietY = kViewTop + 20;
// A corner of the screen: the frame's own tile while the window covers, its tool bar when not.
constexpr int kCornerX = 5;
constexpr int kCornerY = 5;

// Polls `done` every tenth of a second, calling `nudge` first and then every `nudgeSeconds`,
// until it answers true (true) or `seconds` have passed (false).
bool Within(double seconds, const std::function<bool()> &done,
            const std::function<void()> &nudge = {}, double nudgeSeconds = 2.0) {
    using Clock = std::chrono::steady_clock;
    const auto span = [](double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };
    const auto until = Clock::now() + span(seconds);
    auto nextNudge = Clock::now();
    while (Clock::now() < until) {
        if (nudge && Clock::now() >= nextNudge) {
            nudge();
            nextNudge = Clock::now() + span(nudgeSeconds);
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class HarrowmereWindowTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        const std::string missing = VirtualDisplay::MissingProgram();
        if (!missing.empty()) {
            GTEST_SKIP() << missing << " is not installed (scripts/deps.sh installs it)";
        }
        // A child who has played before: after signing in the island greets her and stays.
        tempDir_.Write("data/Tovane/Harrowmere/Kid00001/TOVNKID.INI", "[UserInfo]\r\nName=Ann\r\n");
        tempDir_.Write("data/Tovane/Harrowmere/Kid00001/Ann.ini",
                       "[Grow Slides]\r\nNeeds Full Intro=0\r\n");
        std::filesystem::create_directories(tempDir_.Path() / "config");
        std::filesystem::create_directory(tempDir_.Path() / "runtime");
        std::filesystem::permissions(tempDir_.Path() / "runtime",
                                     std::filesystem::perms::owner_all);
        display_ = std::make_unique<VirtualDisplay>(kScreenWidth, kScreenHeight,
                                                    tempDir_.File("xvfb.log"));
        game_ = std::make_unique<ChildProcess>(
            HARROWMERE_PATH, std::vector<std::string>{},
            std::vector<std::string>{"DISPLAY=" + display_->Name(), "QT_QPA_PLATFORM=xcb",
                                     "HARROWMERE_DATA=", "SDL_AUDIODRIVER=dummy",
                                     "XDG_CONFIG_HOME=" + tempDir_.File("config"),
                                     "XDG_DATA_HOME=" + tempDir_.File("data"),
                                     "XDG_RUNTIME_DIR=" + tempDir_.File("runtime"),
                                     WithoutLeakCheck()},
            tempDir_.File("game-out.txt"), tempDir_.File("game-err.txt"));
    }

    // On Qt's X11 platform the system libraries (D-Bus, X11, xkb) keep memory until the process
    // ends, not always the same; the sanitizer build's leak check at exit would fail this test
    // for them. The game's own leaks are checked by the tests that run it in-process.
    static std::string WithoutLeakCheck() {
        const char *options = std::getenv("ASAN_OPTIONS");
        return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") +
               (options != nullptr && *options != '\0' ? ":" : "") + "detect_leaks=0";
    }

    // What the game wrote on stderr so far, for failure messages.
    std::string GameErrors() const {
        return testsupport::ReadFileText(tempDir_.File("game-err.txt"));
    }

    // Signs Ann in through the sign-in dialog's own controls: typing selects her row in the list
    // and Enter presses OK (a press on the bar above the scene first gives the window the keys).
    // The keys are sent again until the store names her the last user, as the dialog opens only
    // after the island's title.
    bool SignIn() {
        const std::filesystem::path store = tempDir_.Path() / "config/Tovane/machine.reg";
        const auto signedIn = [&] {
            return std::filesystem::exists(store) &&
                   testsupport::ReadFileText(store).find("\"Last User\"=\"Ann\"") !=
                       std::string::npos;
        };
        // A game that ended is not waited for.
        Within(
            60, [&] { return signedIn() || !game_->Running(); },
            [&] {
                // With no window manager the window takes the keyboard focus on a press.
                display_->Click(kQuietX, kQuietY);
                display_->Type("Ann");
                display_->Key("Return");
            });
        return signedIn();
    }

    // Whether the frame covers the screen: the corner shows the tile read when it did.
    bool Covering(uint32_t tile) const { return display_->Pixel(kCornerX, kCornerY) == tile; }

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<ChildProcess> game_;
};

// With no window manager nobody activates a window that is shown again: the game does it
// itself after every covering toggle, so a click between toggles and a burst of toggles leave it
// running, and the island's EXIT then ends the program with status 0.
TEST_F(HarrowmereWindowTest, AfterTheCoveringTogglesTheExitEndsTheGameWithStatusZero) {
    ASSERT_TRUE(SignIn()) << GameErrors();
    const uint32_t tile = display_->Pixel(kCornerX, kCornerY);

    display_->Key("ctrl+alt+shift+r");
    display_->Key("ctrl+alt+shift+f");
    ASSERT_TRUE(Within(10, [&] { return !Covering(tile); })) << "the tool bar shows";
    display_->Click(kQuietX, kQuietY);
    display_->Key("ctrl+alt+shift+f");
    ASSERT_TRUE(Within(10, [&] { return Covering(tile); })) << "covering again";
    for (int i = 0; i < 10; ++i) {
        display_->Key("ctrl+alt+shift+f");
    }
    // An even number of toggles, but the burst's parity is not the game's to keep: a key that
    // comes while the window is being shown again can reach no window at all (there is no window
    // manager to hand the focus on). So the test waits until the screen has settled (the same for
    // two seconds by the clock, over three looks at least: one look starts a process, which takes
    // seconds on a busy machine) and toggles once more if it settled uncovered; the game must
    // still run.
    bool covering = false;
    for (int round = 0; round < 3 && !covering; ++round) {
        if (round > 0) {
            display_->Key("ctrl+alt+shift+f");
        }
        int looks = 0;
        bool last = Covering(tile);
        auto since = std::chrono::steady_clock::now();
        ASSERT_TRUE(Within(60, [&] {
            const bool now = Covering(tile);
            if (now != last) {
                last = now;
                looks = 0;
                since = std::chrono::steady_clock::now();
            }
            ++looks;
            return looks >= 3 &&
                   std::chrono::steady_clock::now() - since >= std::chrono::seconds(2);
        }));
        covering = last;
        ASSERT_TRUE(game_->Running()) << GameErrors();
    }
    ASSERT_TRUE(covering) << "covering after the burst";

    display_->Click(kExitX, kExitY);
    const std::optional<int> status = game_->WaitFor(30);
    ASSERT_TRUE(status.has_value()) << "still running 30 s after EXIT was pressed";
    EXPECT_EQ(*status, 0) << GameErrors();
}

} // namespace
