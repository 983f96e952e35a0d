// What the game costs at rest: the real program on the sample data, on the display it is given
// (scripts/rest-cost.sh runs it under Xvfb), taken screen by screen: the island while the
// sign-in dialog waits, the island once the child the script put in the data folder ("Ann",
// who has seen the introduction) has signed in, each activity's first problem and the Air
// Show's explore. Each screen is reached as a person reaches it (the dialog's OK, a module
// switch, a press on the Stadium's instructions as a child skips them, the explore button's
// command); then the program waits for the introductions to end (the screen's media quiet for
// the settling time), reads the user-interface thread's CPU time over the measuring window and
// prints it as a share of a core, beside the goal, and the wake-ups of the whole process over the
// same window (the voluntary context switches of all its threads: each is a thread that slept
// and was woken), beside theirs, naming the threads that woke. With a folder given, each screen's
// view is saved there as it is measured, to see what was measured.
//
//   rest_cost [SECONDS_PER_SCREEN [SETTLE_SECONDS [SHOTS_FOLDER]]]   (default 10 and 12)

#include "activities/airshow/AirShowPane.h"
#include "apps/harrowmere/HarrowmereProgram.h"
#include "framework/core/XPostedCmd.h"
#include "game/ChooseUserDialog.h"
#include "game/FChooseUserListBox.h"
#include "game/FFarwindApp.h"
#include "game/FarwindPane.h"
#include "shell/CWMainFrame.h"
#include "shell/CWXView.h"
#include "text/CTextLayerPane.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kGoalPercent = 0.3;
// Wake-ups of all the game's threads together, a second, on a screen that does not move.
constexpr double kGoalWakesPerSecond = 2.0;

// How often the wait for the introductions looks at the screen's media, and how long it waits
// at most before it measures anyway (and says so).
constexpr int kQuietPollMs = 250;
constexpr int kLongestWaitMs = 90000;

// The calling thread's user and system time, in seconds: the clock the kernel keeps for it
// exactly, where /proc's figures come in whole scheduler ticks (0.1 % of a core over 10 s).
double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Each thread's voluntary context switches by thread id, with its name.
struct ThreadWakes {
    std::string name;
    long long switches = 0;
};

std::map<std::string, ThreadWakes> ReadThreadWakes() {
    std::map<std::string, ThreadWakes> threads;
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        ThreadWakes wakes;
        std::ifstream comm(task.path() / "comm");
        std::getline(comm, wakes.name);
        std::ifstream status(task.path() / "status");
        std::string line;
        const std::string key = "voluntary_ctxt_switches:";
        while (std::getline(status, line)) {
            if (line.rfind(key, 0) == 0) {
                wakes.switches = std::atoll(line.c_str() + key.size());
            }
        }
        threads[task.path().filename().string()] = wakes;
    }
    return threads;
}

// The wake-ups since `before`, all threads together (a thread born meanwhile counts whole), with
// the threads that woke as "name N" in a line.
long long WakesSince(const std::map<std::string, ThreadWakes> &before, std::string *who) {
    long long total = 0;
    for (const auto &[tid, now] : ReadThreadWakes()) {
        const auto old = before.find(tid);
        const long long woke = now.switches - (old != before.end() ? old->second.switches : 0);
        if (woke > 0) {
            total += woke;
            who->append(who->empty() ? "" : ", ").append(now.name + " " + std::to_string(woke));
        }
    }
    return total;
}

struct Screen {
    Screen(const char *screenName, std::function<void()> enterIt, int pressAfter = 0,
           QPoint pressAt = {})
        : name(screenName), enter(std::move(enterIt)), pressAfterMs(pressAfter), press(pressAt) {}

    const char *name;
    std::function<void()> enter;
    // A press a child makes once the screen shows (at a point of the 640 x 480 screen, this
    // long after entering), to skip an introduction; none when pressAfterMs is 0.
    int pressAfterMs;
    QPoint press;
};

struct Run {
    std::vector<Screen> screens;
    size_t next = 0;
    int measureMs = 10000;
    int settleMs = 12000;
    std::string shots;
    double startCpu = 0;
    std::map<std::string, ThreadWakes> startWakes;
    bool allMet = true;
    // The time spent waiting for the screen to come to rest, and when its media last went
    // quiet (-1 while it plays).
    int waitedMs = 0;
    int quietSinceMs = -1;
};

// A left-button click at a point of the game's screen, through the view as the window system
// delivers it: the pointer moves there, then the button goes down and up.
void Click(CWMainFrame *frame, QPoint at) {
    CWXView *view = frame->GetView();
    const QPointF where(at * view->GetFactor());
    const QPointF global(view->mapToGlobal(where.toPoint()));
    QMouseEvent move(QEvent::MouseMove, where, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, where, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, where, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
}

bool ScreenPlaysMedia() {
    auto *pane = dynamic_cast<FarwindPane *>(GetCurrentPane());
    return pane != nullptr && pane->IsPlayingMedia(1);
}

void Measure(CWMainFrame *frame, std::shared_ptr<Run> run);

// Waits until the screen's media has been quiet for the settling time, then measures.
void Settle(CWMainFrame *frame, std::shared_ptr<Run> run) {
    if (ScreenPlaysMedia()) {
        run->quietSinceMs = -1;
    } else if (run->quietSinceMs < 0) {
        run->quietSinceMs = run->waitedMs;
    }
    const bool settled =
        run->quietSinceMs >= 0 && run->waitedMs - run->quietSinceMs >= run->settleMs;
    if (settled || run->waitedMs >= kLongestWaitMs) {
        const char *name = run->screens[run->next].name;
        if (settled) {
            std::fprintf(stderr, "rest_cost: %s quiet after %.2f s\n", name,
                         run->quietSinceMs / 1000.0);
        } else {
            std::fprintf(stderr, "rest_cost: %s still plays its media after %d s\n", name,
                         run->waitedMs / 1000);
        }
        Measure(frame, run);
        return;
    }
    run->waitedMs += kQuietPollMs;
    QTimer::singleShot(kQuietPollMs, frame, [frame, run] { Settle(frame, run); });
}

void Step(CWMainFrame *frame, std::shared_ptr<Run> run) {
    if (run->next >= run->screens.size()) {
        // Left at once: the goodbye would only add time.
        std::fflush(stdout);
        std::_Exit(run->allMet ? 0 : 1);
    }
    const Screen &screen = run->screens[run->next];
    screen.enter();
    run->waitedMs = 0;
    run->quietSinceMs = -1;
    if (screen.pressAfterMs == 0) {
        Settle(frame, run);
        return;
    }
    QTimer::singleShot(screen.pressAfterMs, frame, [frame, run] {
        Click(frame, run->screens[run->next].press);
        Settle(frame, run);
    });
}

void Measure(CWMainFrame *frame, std::shared_ptr<Run> run) {
    if (!run->shots.empty()) {
        char file[32];
        std::snprintf(file, sizeof file, "/%02zu.png", run->next + 1);
        frame->GetView()->grab().toImage().save(QString::fromStdString(run->shots + file));
    }
    run->startWakes = ReadThreadWakes();
    run->startCpu = ThreadCpuSeconds();
    QTimer::singleShot(run->measureMs, frame, [frame, run] {
        const double used = ThreadCpuSeconds() - run->startCpu;
        std::string who;
        // The timer that ends the window woke the user-interface thread once: not the screen's.
        const long long wakes = WakesSince(run->startWakes, &who) - 1;
        const double seconds = run->measureMs / 1000.0;
        const double percent = 100.0 * used / seconds;
        const bool met = percent <= kGoalPercent;
        const bool wakesMet = static_cast<double>(wakes) <= kGoalWakesPerSecond * seconds;
        run->allMet = run->allMet && met && wakesMet;
        std::printf("%-24s %5.2f %% of a core over %d s (goal <= %.1f %%)%s\n",
                    run->screens[run->next].name, percent, run->measureMs / 1000, kGoalPercent,
                    met ? "" : "  MISSED");
        std::printf("%-24s %5lld wake-ups of the process (goal <= %.0f)%s%s%s\n", "", wakes,
                    kGoalWakesPerSecond * seconds, wakesMet ? "" : "  MISSED",
                    who.empty() ? "" : ": ", who.c_str());
        std::fflush(stdout);
        ++run->next;
        Step(frame, run);
    });
}

// Signs in the first child of the sign-in dialog's list after the guest, with its OK.
void SignIn() {
    auto *dialog = dynamic_cast<ChooseUserDialog *>(XPaneDialog::GetTopModal());
    if (dialog == nullptr || dialog->GetUserList()->GetItemCount() < 2) {
        std::fprintf(stderr, "rest_cost: no sign-in dialog with a child to choose\n");
        std::_Exit(1);
    }
    dialog->GetUserList()->SelectOnly(1, true);
    ::PostCommand(dialog, kDialogOK);
}

void GoTo(int32_t moduleId) {
    if (GetFarwindApp()->GoToModule(moduleId) == 0) {
        std::fprintf(stderr, "rest_cost: module %d cannot be reached\n", moduleId);
        std::_Exit(1);
    }
}

} // namespace

int main(int argc, char **argv) {
    auto run = std::make_shared<Run>();
    if (argc > 1) {
        run->measureMs = std::atoi(argv[1]) * 1000;
    }
    if (argc > 2) {
        run->settleMs = std::atoi(argv[2]) * 1000;
    }
    if (argc > 3) {
        run->shots = argv[3];
    }
    run->screens = {
        {"island, signing in", [] {}},
        {"island", SignIn},
        {"Rebus", [] { GoTo(FFarwindApp::kRebusModule); }},
        // The instructions of the problems fill the screen while they are read out; a press
        // anywhere skips them (here on the bare field left of the seats).
        {"Stadium", [] { GoTo(FFarwindApp::kStadiumModule); }, 4000, QPoint(75, 145)},
        {"Clue Central", [] { GoTo(FFarwindApp::kClueModule); }},
        {"Air Show", [] { GoTo(FFarwindApp::kAirShowModule); }},
        {"Air Show, explore", [] { ::PostCommand(GetCurrentPane(), AirShowPane::kExploreMode); }},
    };
    char name[] = "harrowmere";
    char *gameArgv[] = {name, nullptr};
    const int status = RunHarrowmere(1, gameArgv, [run](CWMainFrame &frame) {
        CWMainFrame *f = &frame;
        QTimer::singleShot(0, f, [f, run] { Step(f, run); });
    });
    if (status != 0) {
        std::fprintf(stderr, "rest_cost: the game ended with status %d\n", status);
        return status;
    }
    return run->allMet ? 0 : 1;
}
