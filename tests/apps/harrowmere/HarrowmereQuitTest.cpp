// The game ended by the system (a shutdown, a logout, `kill`): in this process, a signal raised
// while the game is in an activity or has a dialog open; as a person's machine does it, the
// built program sent SIGTERM.

#include "apps/harrowmere/HarrowmereProgram.h"
#include "framework/core/XApplication.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XModule.h"
#include "framework/display/XPaneDialog.h"
#include "framework/display/XTopPane.h"
#include "game/ChooseUserDialog.h"
#include "game/FFarwindApp.h"
#include "game/NavPane.h"
#include "platform/Host.h"
#include "shell/CWMainFrame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class HarrowmereQuitTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const char *value = std::getenv(name);
            saved_[name] = value != nullptr ? value : "";
        }
        fs::create_directory(tempDir_.Path() / "runtime");
        fs::permissions(tempDir_.Path() / "runtime", fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", tempDir_.File("runtime").c_str(), 1);
        ::setenv("HARROWMERE_DATA", "", 1);
    }
    void TearDown() override {
        for (const auto &[name, value] : saved_) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        gIslandSignedIn = 0;
    }

    // A fresh home for one game: its settings and its children's folders.
    void UseHome(const std::string &name) {
        home_ = tempDir_.Path() / name;
        fs::create_directories(home_ / "config");
        fs::create_directories(home_ / "data");
        ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    }

    // Runs the game in this process with a new child, Ann, signed in on the island (the
    // introduction over); `onIsland` is called on the loop once the island is open.
    static int RunWithAnn(const std::function<void(CWMainFrame &)> &onIsland) {
        char name[] = "harrowmere";
        char *argv[] = {name, nullptr};
        QTimer poll;
        bool arrived = false;
        return RunHarrowmere(1, argv, [&](CWMainFrame &frame) {
            FFarwindApp *app = GetFarwindApp();
            app->ClearIslandIntroPending();
            app->AllowAdultSwitch(1);
            gIslandSignedIn = 1;
            GetKidTracker()->SetCurrentUser(XString("Ann"));
            poll.setInterval(20);
            QObject::connect(&poll, &QTimer::timeout, &frame, [&] {
                const XModule *module = XApplication::GetCurrentModule();
                if (!arrived && module != nullptr &&
                    module->GetModuleId() == FFarwindApp::kIslandModule) {
                    arrived = true;
                    poll.stop();
                    onIsland(frame);
                }
            });
            poll.start();
        });
    }

    // Ann's own settings file (the one child's), as "Section/Key" -> value.
    std::map<std::string, std::string> AnnSettings() const {
        std::map<std::string, std::string> keys;
        const fs::path folder = home_ / "data/Tovane/Harrowmere";
        if (!fs::exists(folder)) {
            return keys;
        }
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".ini" || entry.path().filename() == "TOVNKID.INI") {
                continue;
            }
            std::ifstream in(entry.path());
            std::string section;
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                if (!line.empty() && line.front() == '[') {
                    section = line.substr(1, line.find(']') - 1);
                } else if (const size_t equals = line.find('='); equals != std::string::npos) {
                    keys[section + "/" + line.substr(0, equals)] = line.substr(equals + 1);
                }
            }
        }
        return keys;
    }

    std::map<std::string, std::string> saved_;
    fs::path home_;
};

// In the Rebus, SIGTERM writes what the window's close writes (the activity's place in its
// list, its totals and level, the time spent in the activities), and the game ends with 0.
TEST_F(HarrowmereQuitTest, SigtermInsideAnActivityKeepsWhatACloseKeeps) {
    struct Ending {
        const char *home;
        std::function<void(CWMainFrame &)> end;
    };
    const Ending endings[] = {
        {"closed", [](CWMainFrame &frame) { frame.close(); }},
        {"signalled", [](CWMainFrame &) { std::raise(SIGTERM); }},
    };
    std::map<std::string, std::map<std::string, std::string>> kept;
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.home);
        UseHome(ending.home);
        QTimer poll;
        bool ended = false;
        testing::internal::CaptureStdout();
        const int status = RunWithAnn([&](CWMainFrame &frame) {
            GetFarwindApp()->GoToModule(FFarwindApp::kRebusModule);
            poll.setInterval(20);
            QObject::connect(&poll, &QTimer::timeout, &frame, [&] {
                const XModule *module = XApplication::GetCurrentModule();
                if (!ended && module != nullptr &&
                    module->GetModuleId() == FFarwindApp::kRebusModule) {
                    ended = true;
                    poll.stop();
                    // A while in the activity, so that its time counts.
                    QTimer::singleShot(300, &frame, [&] { ending.end(frame); });
                }
            });
            poll.start();
        });
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(ended) << "the Rebus opened";
        kept[ending.home] = AnnSettings();
    }
    const std::map<std::string, std::string> &closed = kept["closed"];
    const std::map<std::string, std::string> &signalled = kept["signalled"];
    ASSERT_TRUE(closed.count("Current Mystery Selection/Accumulated Module Time"));
    for (const auto &[key, value] : closed) {
        EXPECT_TRUE(signalled.count(key)) << key << " is missing after SIGTERM";
    }
    const long time = std::stol(signalled.at("Current Mystery Selection/Accumulated Module Time"));
    EXPECT_GE(time, 300) << "the time spent in the Rebus";
}

// A dialog open when the signal comes ends as its Cancel would end it (its caller is answered
// Cancel), and the game ends with 0 within the bound (else the bound would end this process).
TEST_F(HarrowmereQuitTest, ADialogOpenAtTheSignalIsCancelledAndTheGameEnds) {
    // Opens the dialog and answers what its caller is told; none for the adult options, whose
    // caller is the loop.
    struct Case {
        const char *name;
        std::function<std::optional<int>(CWMainFrame &)> open;
        std::optional<int> cancelled;
    };
    const Case cases[] = {
        {"the message box",
         [](CWMainFrame &) {
             return platform::GetHost()->MessageBox("Go on?", platform::MB_OKCANCEL);
         },
         platform::IDCANCEL},
        {"the file chooser",
         [](CWMainFrame &) {
             std::string path;
             return platform::GetHost()->ChooseFile(true, &path) ? 1 : 0;
         },
         0},
        {"the sign-in",
         [](CWMainFrame &) {
             return RunChooseUserDialog(XApplication::GetCurrentModule()->GetPane(), 0, 1, nullptr);
         },
         kDialogCancel},
        {"the adult options",
         [](CWMainFrame &frame) -> std::optional<int> {
             frame.OnAdultOptions();
             return std::nullopt;
         },
         std::nullopt},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        UseHome("dialog");
        std::optional<int> answer;
        bool signalledOpen = false;
        bool leftOpen = true;
        QTimer watch;
        testing::internal::CaptureStdout();
        const int status = RunWithAnn([&](CWMainFrame &frame) {
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, &frame, [&] {
                if (QApplication::activeModalWidget() != nullptr ||
                    XPaneDialog::GetTopModal() != nullptr) {
                    watch.stop();
                    signalledOpen = true;
                    std::raise(SIGTERM);
                }
            });
            watch.start();
            QTimer::singleShot(0, &frame, [&] {
                answer = test.open(frame);
                leftOpen = QApplication::activeModalWidget() != nullptr ||
                           XPaneDialog::GetTopModal() != nullptr;
            });
        });
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(signalledOpen);
        EXPECT_EQ(answer, test.cancelled);
        EXPECT_FALSE(leftOpen);
    }
}

// The built program, as a person's machine ends it: SIGTERM while it runs ends it with 0.
TEST_F(HarrowmereQuitTest, TheProgramSentSigtermEndsWithStatusZero) {
    UseHome("program");
    testsupport::ChildProcess game(
        HARROWMERE_PATH, {"--verbose"},
        {"QT_QPA_PLATFORM=offscreen", "HARROWMERE_DATA=", "SDL_AUDIODRIVER=dummy"},
        tempDir_.File("game-out.txt"), tempDir_.File("game-err.txt"));
    // Once the island is open the game has said so.
    const auto opened = [&] {
        return testsupport::ReadFileText(tempDir_.File("game-out.txt")).find("Opened module") !=
               std::string::npos;
    };
    for (int i = 0; i < 600 && !opened() && game.Running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(game.Running()) << testsupport::ReadFileText(tempDir_.File("game-err.txt"));
    ::kill(game.Pid(), SIGTERM);
    const std::optional<int> status = game.WaitFor(30);
    ASSERT_TRUE(status.has_value()) << "still running 30 s after SIGTERM";
    EXPECT_EQ(*status, 0) << testsupport::ReadFileText(tempDir_.File("game-err.txt"));
}

} // namespace
