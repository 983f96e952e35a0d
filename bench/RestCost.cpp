// What the game costs at rest: the real program on the sample data, on the display it is given
// (scripts/rest-cost.sh runs it under Xvfb), taken screen by screen: the island while the
// sign-in dialog waits, the island once the child the script put in the data folder ("Ann",
// who has seen the introduction) has signed in, each activity's first screen and the Air
// Show's explore. Each screen is reached as a person reaches it (the dialog's OK, a module
// switch, the explore button's command); then the program waits for the introductions to end,
// reads the user-interface thread's CPU time from /proc over the measuring window and prints
// it as a share of a core, beside the goal. With a folder given, each screen's view is saved
// there as it is measured, to see what was measured.
//
//   rest_cost [SECONDS_PER_SCREEN [SETTLE_SECONDS [SHOTS_FOLDER]]]   (default 10 and 12)

#include "activities/airshow/AirShowPane.h"
#include "apps/harrowmere/HarrowmereProgram.h"
#include "framework/core/XPostedCmd.h"
#include "game/ChooseUserDialog.h"
#include "game/FChooseUserListBox.h"
#include "game/FFarwindApp.h"
#include "shell/CWMainFrame.h"
#include "shell/CWXView.h"
#include "text/CTextLayerPane.h"

#include <QImage>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kGoalPercent = 0.3;

// The calling thread's user and system time, in seconds.
double ThreadCpuSeconds() {
    std::ifstream stat("/proc/thread-self/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int i = 1; i <= 13 && rest >> field; ++i) {
        if (i == 12) {
            utime = std::stoull(field);
        } else if (i == 13) {
            stime = std::stoull(field);
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct Screen {
    const char *name;
    std::function<void()> enter;
};

struct Run {
    std::vector<Screen> screens;
    size_t next = 0;
    int measureMs = 10000;
    int settleMs = 12000;
    std::string shots;
    double startCpu = 0;
    bool allMet = true;
};

void Step(CWMainFrame *frame, std::shared_ptr<Run> run) {
    if (run->next >= run->screens.size()) {
        // Left at once: the goodbye would only add time.
        std::fflush(stdout);
        std::_Exit(run->allMet ? 0 : 1);
    }
    run->screens[run->next].enter();
    QTimer::singleShot(run->settleMs, frame, [frame, run] {
        if (!run->shots.empty()) {
            char file[32];
            std::snprintf(file, sizeof file, "/%02zu.png", run->next + 1);
            frame->GetView()->grab().toImage().save(QString::fromStdString(run->shots + file));
        }
        run->startCpu = ThreadCpuSeconds();
        QTimer::singleShot(run->measureMs, frame, [frame, run] {
            const double used = ThreadCpuSeconds() - run->startCpu;
            const double percent = 100.0 * used / (run->measureMs / 1000.0);
            const bool met = percent <= kGoalPercent;
            run->allMet = run->allMet && met;
            std::printf("%-24s %5.2f %% of a core over %d s (goal <= %.1f %%)%s\n",
                        run->screens[run->next].name, percent, run->measureMs / 1000, kGoalPercent,
                        met ? "" : "  MISSED");
            std::fflush(stdout);
            ++run->next;
            Step(frame, run);
        });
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
        {"Stadium", [] { GoTo(FFarwindApp::kStadiumModule); }},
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
