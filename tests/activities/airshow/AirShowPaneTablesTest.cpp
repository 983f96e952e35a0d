// The Air Show pane's state machine: one row for each entry of its command table, its
// media-done table and its press rule. Each row opens the pane afresh in the mode it needs,
// arranges what the entry looks at, sends the command and checks what the entry does.

#include "activities/airshow/AirShowPane.h"
#include "activities/airshow/dialogs/AHangarDialog.h"
#include "activities/airshow/log/AExploreFlightLog.h"
#include "activities/airshow/log/AFlightLog.h"
#include "activities/airshow/log/ALogRow.h"
#include "activities/airshow/log/ALogTray.h"
#include "activities/airshow/log/AQAFlightLog.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/scene/ALighthouse.h"
#include "activities/airshow/scene/ARecordingIndicator.h"
#include "activities/airshow/scene/AirButton.h"
#include "activities/airshow/scene/AirGrowSlideLayout.h"
#include "activities/airshow/schedule/AScheduleDialog.h"
#include "activities/airshow/simulator/ASimulator.h"
#include "activities/services/slides/GrossSlide.h"
#include "framework/core/XFileSpec.h"
#include "framework/display/XAnimationLayer.h"
#include "game/FWSequenceAnimation.h"
#include "platform/DebugLog.h"
#include "tests/activities/airshow/AirShowPaneTestSupport.h"
#include "tests/support/ByteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace airpanetest;

namespace {

using Pane = AirShowPane;

// Where a row begins. Open() turns it into a pane: kNone leaves the pane before it has a mode, the
// other two open it and bring it into that mode. A row that tests the entering itself, such as
// 20514 or 20517, therefore starts from kNone.
enum class Start { kNone, kChallenge, kExplore };

// A little-endian show resource: the stream header, the show's mark, then nine values a
// command (six plane flags, kind, argument, status).
std::string ShowBytes(const std::vector<std::array<uint16_t, 9>> &commands) {
    // Eight header bytes come first (1 + 1 + 2 + 4), then eighteen for each command, so a show of
    // one command is 26 bytes long. No command count is written. {0, 1, 1, 0, 0, 0, 2, 1, 0} reads
    // as planes 1 and 2, kind 2, argument 1, status 0.
    testsupport::ByteWriter w;
    w.U8(0).U8(1).U16LE(2).I32LE(600010);
    for (const auto &command : commands) {
        for (uint16_t value : command) {
            w.U16LE(value);
        }
    }
    // Built from the byte range, because the data holds zero bytes, the first byte among them; a
    // string made from a plain char pointer would stop there and come out empty.
    return std::string(w.Bytes().begin(), w.Bytes().end());
}

// Runs the tables of rows against a real pane. RunRows opens a pane for a row, lets the row
// arrange the scene, empties the recorded lists, sends the command and calls the check. The
// inherited log_ is the shared state: the scene records commands, media and delays in it, and rows
// set its hooks (open, save, altDown, visits) to steer what the pane meets. Posted work does not
// run by itself, so a check sees the immediate effect first and the later effect once it calls
// Posted() or RunPostedCallbacks().
class AirShowPaneTablesTest : public AirShowScene {
public:
    // One table entry. The command goes to HandleCommand or to OnMediaDone depending on the table
    // it stands in, and the name is shown with a failure. arrange may be null when the opened pane
    // already is as the entry needs it; check must be set, since it is called without a test.
    struct Row {
        const char *name;
        Start start;
        std::function<void(AirShowPaneTablesTest &, AirShowPane &)> arrange;
        int32_t command;
        std::function<void(AirShowPaneTablesTest &, AirShowPane &)> check;
    };

    // The base set-up goes first, since the lines after it use the inherited fetcher_.
    void SetUp() override {
        AirShowScene::SetUp();
        // Sample shows 691000 and 691004: plane 0 climbs; plane 1 and 2 climb.
        fetcher_->Put(MakeFourCharCode("ASS "), 691000, ShowBytes({{1, 0, 0, 0, 0, 0, 2, 1, 0}}));
        fetcher_->Put(MakeFourCharCode("ASS "), 691004, ShowBytes({{0, 1, 1, 0, 0, 0, 2, 1, 0}}));
    }

    // Gives a pane in the wanted mode with a clean log and a new child, so that rows do not depend
    // on their order.
    AirShowPane *Open(Start start) {
        // Replacing the whole log also drops the hooks of the row before. Without it altDown from
        // the row with Alt would still be set in the rows after it. For the same reason a test has
        // to set its hooks after Open, not before.
        log_ = PaneLog();
        // Each row's child starts at the first level with no progress.
        SignIn(("Kid" + std::to_string(++children_)).c_str());
        switch (start) {
        case Start::kNone:
            return OpenPane();
        case Start::kChallenge:
            return OpenInChallenge();
        case Start::kExplore:
            return OpenInExplore();
        }
        return nullptr;
    }

    // Plays the rows one after the other; media chooses whether the command arrives as a finished
    // sound or as an ordinary command. A pane that fails to open ends the whole run, because the
    // assertion returns from this method, while an assertion inside a row's arrange or check
    // leaves only that lambda.
    void RunRows(const std::vector<Row> &rows, bool media) {
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            AirShowPane *pane = Open(row.start);
            ASSERT_NE(pane, nullptr);
            if (row.arrange) {
                row.arrange(*this, *pane);
            }
            // Forgets what opening and arranging recorded, so that the check sees what the command
            // itself caused. Only these four lists are emptied: hooks set by arrange stay in
            // force, and introSounds stays too, which is why the row for a later visit clears that
            // one itself.
            log_.commands.clear();
            log_.media.clear();
            log_.pending.clear();
            log_.delays.clear();
            if (media) {
                pane->OnMediaDone(row.command);
            } else {
                // Kept for the row whose command is not the pane's, where the answer has to be 0.
                // OnMediaDone leaves the field as it was.
                handled = pane->HandleCommand(row.command, nullptr);
            }
            row.check(*this, *pane);
            // Whatever a row leaves posted is run here, before the next row opens its pane and
            // starts a new log.
            OpenIsland();
            RunPostedCallbacks();
        }
    }

    // The pane's own commands it posted to itself, once the posted work has run (the
    // dialogs' reports left out).
    std::vector<int32_t> Posted() {
        log_.commands.clear();
        RunPostedCallbacks();
        std::vector<int32_t> own;
        for (int32_t command : log_.commands) {
            if (command < Pane::kSimulatorIn) {
                own.push_back(command);
            }
        }
        return own;
    }
    bool Heard(int32_t command) const {
        return std::find(log_.commands.begin(), log_.commands.end(), command) !=
               log_.commands.end();
    }
    // Latches the plane's button directly, without sending its 20100 command. The rows that need
    // the pane to react to the pick send that command themselves.
    static void Select(AirShowPane &pane, int32_t plane) {
        pane.GetFleet().GetPlaneButton(plane)->SetState(FWButton::kLatched, true);
    }
    // Sends plane 0 to level 1 through the pane, as a child would, and fires the game. Afterwards
    // the queue holds a command, which the rows for saving, playing and clearing a show need.
    // Plane 0's button is held from then on, so a row that wants the plane again must enable it.
    static void FlyOne(AirShowPane &pane) {
        Select(pane, 0);
        pane.HandleCommand(Pane::kLevelButton + 1, nullptr);
        pane.GetGame()->Fire();
    }
    // A challenge's flown show: plane 0 climbed to level 1.
    static void AddFlown(AirShowPane &pane) {
        AGameCommand command(AGameCommand::CmdAltitude, 1);
        command.AddPlane(0);
        command.SetStatus(AGameCommand::kFlown);
        pane.GetGame()->GetQueue().Append(command);
    }
    // Gives -1 for a button that does not exist, so a row comparing states reports a failed
    // comparison instead of following a null pointer.
    static int32_t State(AirShowPane &pane, int32_t command) {
        FWButton *button = pane.GetButton(command);
        return button != nullptr ? button->GetState() : -1;
    }
    // Writes the show the game holds at this moment to Kept.shw and returns its folder. It must be
    // called while the queue still has its commands; the row for opening a show calls it before
    // kNewShow empties the queue.
    XDirSpec SavedShow(AirShowPane &pane) {
        const XDirSpec folder = pane.GetShowFiles().GetFolder();
        XDirSpec::Create(folder);
        XOutFileStream out(folder, XString("Kept.shw"), MakeFourCharCode("AirF"),
                           MakeFourCharCode("FrWd"), false);
        pane.GetGame()->WriteShow(out);
        // Closed here so the file is finished before the row opens it for reading.
        out.Close();
        return folder;
    }
    // Only the position is filled in; the other fields of the event keep their defaults.
    static XEvent PressAt(const XPoint &p) {
        XEvent press;
        press.SetWhere(p);
        return press;
    }
    // Takes the middle of the bounds, a point that lies on the control wherever the layout puts
    // it. A button with left 100 and width 40 is pressed at x = 120.
    static XPoint Centre(XAnimation &animation) {
        XRect bounds;
        animation.GetBounds(bounds);
        return {bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2};
    }

    // The answer of the latest HandleCommand sent by RunRows.
    int handled = 0;
    // Counts up for each pane opened and is never reset within a test, so the names Kid1, Kid2 and
    // so on do not repeat and no row meets the progress of another. Each test has its own fixture
    // object and starts again at Kid1.
    int32_t children_ = 0;
};

// The command table, sent through HandleCommand. Several commands act differently by mode or by
// what is open (20512, 20521, 20550, 20560, 23002) and have a row for each case.
TEST_F(AirShowPaneTablesTest, Commands) {
    using T = AirShowPaneTablesTest;
    const std::vector<Row> rows = {
        {"20000 exit counts a solved problem", Start::kChallenge,
         [](T &, Pane &p) { p.GetGameReports().OnFlightEnded(true); }, Pane::kExit,
         [](T &, Pane &p) {
             EXPECT_TRUE(p.GetSession().leaving != 0);
             EXPECT_EQ(p.GetProblemManager()->GetTotalPassed(), 1);
         }},
        {"20010 challenge", Start::kExplore, nullptr, Pane::kChallengeMode,
         [](T &t, Pane &p) {
             // The mode, the planes and the buttons change within the command itself. The schedule
             // does not: the pane posts kOpenSchedule to itself, and the schedule is looked for
             // only after Posted() has run that command.
             EXPECT_EQ(p.GetSession().mode, Pane::kChallenge);
             EXPECT_NE(p.GetProblemManager(), nullptr);
             EXPECT_EQ(p.GetFleet().GetPlane(0), nullptr);
             EXPECT_EQ(p.GetButton(Pane::kSampleShow), nullptr);
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kOpenSchedule}));
             EXPECT_NE(p.GetDialogs().GetSchedule(), nullptr);
         }},
        {"20011 explore", Start::kChallenge,
         [](T &, Pane &p) { p.GetGameReports().OnFlightEnded(true); }, Pane::kExploreMode,
         [](T &t, Pane &p) {
             // Both dialogs are already gone before any posted work runs, and the solved problem
             // is counted at the same moment. Explore mode itself is entered by the posted 20514.
             EXPECT_EQ(p.GetDialogs().GetSchedule(), nullptr);
             EXPECT_EQ(p.GetDialogs().GetFlightLog(), nullptr);
             EXPECT_EQ(p.GetProblemManager()->GetTotalPassed(), 1) << "the solved one counts";
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kEnterExplore}));
             EXPECT_EQ(p.GetSession().mode, Pane::kExplore);
         }},
        {"20100-20105 a plane picked", Start::kExplore, [](T &, Pane &p) { Select(p, 4); },
         Pane::kPlaneButton + 4,
         [](T &, Pane &p) {
             // One button of each group stands for the group: levels run from 0 to 3, tricks from
             // 0 to 8.
             EXPECT_EQ(p.GetFleet().GetLevelButton(2)->GetState(), FWButton::kNormal);
             EXPECT_EQ(p.GetFleet().GetTrickButton(8)->GetState(), FWButton::kNormal);
             EXPECT_EQ(p.GetFleet().GetRefuelButton()->GetState(), FWButton::kNormal);
             // The same command is sent with the button no longer latched, and the level buttons
             // go away. The pane thus goes by which planes are latched at that moment, not by the
             // command alone.
             p.GetFleet().GetPlaneButton(4)->SetState(FWButton::kNormal, true);
             p.HandleCommand(Pane::kPlaneButton + 4, nullptr);
             EXPECT_EQ(p.GetFleet().GetLevelButton(2)->GetState(), FWButton::kHidden);
         }},
        {"20200-20203 a level for the picked planes", Start::kExplore,
         [](T &, Pane &p) {
             Select(p, 0);
             Select(p, 2);
         },
         Pane::kLevelButton + 2,
         [](T &, Pane &p) {
             // An assertion, because the next line reads the first command and an empty queue has
             // none.
             ASSERT_EQ(p.GetGame()->GetQueue().GetCount(), 1);
             const AGameCommand command = p.GetGame()->GetQueue().GetCommands()[0];
             // The argument is the distance from the first button: 20202 - 20200 = 2. Kind 2 is
             // also what the climbs in the sample shows of SetUp carry.
             EXPECT_EQ(command.GetKind(), 2u);
             EXPECT_EQ(command.GetArg(), 2);
             EXPECT_TRUE(command.IsPlane(0));
             EXPECT_TRUE(command.IsPlane(2));
             // Once the command is queued, its planes cannot be picked again, and with no plane
             // left to command the level buttons are hidden.
             EXPECT_FALSE(p.GetFleet().GetPlaneButton(0)->IsEnabled()) << "held while it flies";
             EXPECT_EQ(p.GetFleet().GetLevelButton(2)->GetState(), FWButton::kHidden);
         }},
        {"20300-20308 a trick for the picked planes", Start::kExplore,
         [](T &, Pane &p) {
             // Puts plane 0 in the air first, then undoes two traces of that flight: the held
             // button is enabled again, and the queue is emptied so that a count of 1 in the check
             // can only come from the trick.
             FlyOne(p);
             p.GetFleet().GetPlaneButton(0)->SetEnabled(true);
             p.GetGame()->GetQueue().Clear();
         },
         Pane::kTrickButton + 5,
         [](T &, Pane &p) {
             // A trick is checked like any command: queued, or refused with a message.
             const bool queued = p.GetGame()->GetQueue().GetCount() == 1;
             // Whether the game accepts the trick is left open here. The row demands only that the
             // press is not lost: a queued command, a waiting message or something to say must
             // come of it.
             EXPECT_TRUE(queued || p.GetGame()->GetWaitingMessage() != nullptr ||
                         !p.GetSpeech().GetQueue().empty());
             if (queued) {
                 // Looked at only when the trick was accepted. The argument is again the distance
                 // from the first button, 20305 - 20300 = 5.
                 EXPECT_EQ(p.GetGame()->GetQueue().GetCommands()[0].GetKind(), 9u);
                 EXPECT_EQ(p.GetGame()->GetQueue().GetCommands()[0].GetArg(), 5);
             }
         }},
        {"20400 refuel", Start::kExplore, [](T &, Pane &p) { Select(p, 3); }, Pane::kRefuel,
         [](T &, Pane &p) {
             // As with a trick, a refusal with a message is as good as a queued command. The
             // argument is not checked.
             const bool queued = p.GetGame()->GetQueue().GetCount() == 1;
             EXPECT_TRUE(queued || p.GetGame()->GetWaitingMessage() != nullptr ||
                         !p.GetSpeech().GetQueue().empty());
             if (queued) {
                 EXPECT_EQ(p.GetGame()->GetQueue().GetCommands()[0].GetKind(), 4u);
             }
         }},
        {"20511 next problem", Start::kChallenge, [](T &, Pane &p) { p.Suspend(); },
         Pane::kNextProblem,
         [](T &, Pane &p) {
             // The arranged Suspend() makes this meaningful: the next problem must set the pane
             // going again.
             EXPECT_FALSE(p.IsSuspended());
             EXPECT_EQ(State(p, Pane::kHangar), FWButton::kDimmed);
             // What a child without progress is given: a problem of kind 1, with none solved so
             // far.
             EXPECT_EQ(p.GetSession().settings.kind, 1);
             EXPECT_EQ(p.GetSession().settings.solved, 0);
         }},
        {"20512 close the schedule (challenge)", Start::kChallenge, nullptr, Pane::kCloseSchedule,
         [](T &t, Pane &p) {
             // In a challenge nothing follows by itself. The game stays suspended under the busy
             // cursor until another command, such as 20513 or 20521, goes on from here; in explore
             // mode the same command posts kShowOnScene, as the next row checks.
             EXPECT_EQ(p.GetDialogs().GetSchedule(), nullptr);
             EXPECT_EQ(p.GetDialogs().GetFlightLog(), nullptr);
             EXPECT_EQ(p.GetDialogs().GetSimulator(), nullptr);
             EXPECT_TRUE(p.GetGame()->IsSuspended());
             EXPECT_TRUE(p.HasBusyCursor());
             EXPECT_TRUE(p.GetSceneButtons().GetLighthouse()->IsVisible());
             EXPECT_TRUE(t.Posted().empty());
         }},
        {"20512 close the explore log", Start::kExplore,
         [](T &, Pane &p) {
             // The posted work is run so that the log is fully open before the row closes it.
             p.HandleCommand(Pane::kFlightLog, nullptr);
             RunPostedCallbacks();
         },
         Pane::kCloseSchedule,
         [](T &t, Pane &p) {
             EXPECT_EQ(p.GetDialogs().GetFlightLog(), nullptr);
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kShowOnScene}));
         }},
        {"20513 the show on the scene (challenge)", Start::kChallenge,
         [](T &, Pane &p) {
             // The schedule is closed first, as it would be after a solved problem, and the flown
             // command is added afterwards for the replay.
             p.HandleCommand(Pane::kCloseSchedule, nullptr);
             AddFlown(p);
         },
         Pane::kShowOnScene,
         [](T &, Pane &p) {
             EXPECT_NE(p.GetButton(Pane::kNext), nullptr);
             // Plane 5 is the last of the six, so finding it shows that the row of planes was
             // filled to its end.
             EXPECT_NE(p.GetFleet().GetPlane(5), nullptr);
             EXPECT_EQ(State(p, Pane::kHelp), FWButton::kNormal);
             EXPECT_EQ(p.GetGame()->GetState(), AirGame::kReplaying);
             EXPECT_FALSE(p.IsSuspended());
         }},
        {"20514 enter explore", Start::kNone, [](T &, Pane &p) { p.BeginBusy(); },
         Pane::kEnterExplore,
         [](T &, Pane &p) {
             // The pane was made busy beforehand, so the cleared cursor below is the work of this
             // command and not just the state it began in.
             EXPECT_EQ(p.GetSession().mode, Pane::kExplore);
             EXPECT_FALSE(p.HasBusyCursor());
         }},
        {"20521 opens the schedule", Start::kChallenge,
         [](T &, Pane &p) { p.HandleCommand(Pane::kCloseSchedule, nullptr); }, Pane::kOpenSchedule,
         [](T &, Pane &p) {
             EXPECT_NE(p.GetDialogs().GetSchedule(), nullptr);
             // The cast tells the challenge's log from the explore log, which is another class
             // behind the same GetFlightLog().
             EXPECT_NE(dynamic_cast<AQAFlightLog *>(p.GetDialogs().GetFlightLog()), nullptr);
             EXPECT_NE(p.GetDialogs().GetSimulator(), nullptr);
             EXPECT_TRUE(p.HasBusyCursor());
         }},
        {"20521 after the exit opens nothing", Start::kChallenge,
         [](T &, Pane &p) {
             // Stands for an exit that comes while an opening of the schedule is still on its way:
             // the exit sets the leaving flag, and the late 20521 must respect it.
             p.HandleCommand(Pane::kCloseSchedule, nullptr);
             p.HandleCommand(Pane::kExit, nullptr);
         },
         Pane::kOpenSchedule,
         [](T &, Pane &p) {
             // The command uses the flag up: it opens nothing and leaves the flag cleared.
             EXPECT_EQ(p.GetDialogs().GetSchedule(), nullptr);
             EXPECT_FALSE(p.GetSession().leaving != 0) << "the flags are cleared";
         }},
        {"20540 next", Start::kChallenge,
         [](T &, Pane &p) {
             // Both steps are needed: kShowOnScene is what brings the Next button and the planes,
             // whose removal the row checks.
             p.HandleCommand(Pane::kCloseSchedule, nullptr);
             p.HandleCommand(Pane::kShowOnScene, nullptr);
         },
         Pane::kNext,
         [](T &t, Pane &p) {
             // The scene is cleared and the wait of 1000 is recorded within the command. Serving
             // the next problem and opening the schedule are posted in that order, so the problem
             // is chosen before the schedule is shown.
             EXPECT_EQ(p.GetFleet().GetPlane(0), nullptr);
             EXPECT_EQ(p.GetButton(Pane::kNext), nullptr);
             EXPECT_EQ(p.GetGame()->GetState(), AirGame::kIdle);
             EXPECT_EQ(t.log_.delays, (std::vector<int32_t>{1000}));
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kNextProblem, Pane::kOpenSchedule}));
             EXPECT_NE(p.GetDialogs().GetSchedule(), nullptr);
         }},
        {"20550 grow slide", Start::kChallenge, nullptr, Pane::kGrowSlide,
         [](T &, Pane &p) {
             EXPECT_TRUE(p.GetSession().growSlideOpen != 0);
             EXPECT_NE(p.GetGrowSlide().GetSlide(), nullptr);
             EXPECT_TRUE(p.IsSuspended());
             // A second press opens no second slide.
             GrossSlide *slide = p.GetGrowSlide().GetSlide();
             // The address of the first slide is kept to compare with, as a second slide would
             // also be non-null.
             p.HandleCommand(Pane::kGrowSlide, nullptr);
             EXPECT_EQ(p.GetGrowSlide().GetSlide(), slide);
             // Its OK on the same level reaches the pane, which goes on.
             slide->ProcessCommand(kGrowSlideChanged, nullptr);
             RunPostedCallbacks();
             EXPECT_FALSE(p.GetSession().growSlideOpen != 0);
             EXPECT_FALSE(p.IsSuspended());
         }},
        {"20550 without a manager does nothing", Start::kExplore, nullptr, Pane::kGrowSlide,
         [](T &, Pane &p) {
             EXPECT_FALSE(p.GetSession().growSlideOpen != 0);
             EXPECT_EQ(p.GetGrowSlide().GetSlide(), nullptr);
         }},
        {"2828282 the same level resumes", Start::kChallenge,
         [](T &, Pane &p) {
             // Opens the slide and closes it without touching the level, so the command arrives
             // with the level the slide was opened on.
             p.HandleCommand(Pane::kGrowSlide, nullptr);
             p.GetGrowSlide().GetSlide()->Close();
             RunPostedCallbacks();
         },
         kGrowSlideChanged,
         [](T &t, Pane &p) {
             EXPECT_FALSE(p.GetSession().growSlideOpen != 0);
             EXPECT_FALSE(p.IsSuspended());
             // The schedule is still there and no delay was recorded, which sets this case apart
             // from a change of level, where the schedule goes and a wait of 1000 follows.
             EXPECT_NE(p.GetDialogs().GetSchedule(), nullptr);
             EXPECT_TRUE(t.log_.delays.empty());
         }},
        {"2828282 another level starts it", Start::kChallenge,
         [](T &, Pane &p) {
             p.HandleCommand(Pane::kGrowSlide, nullptr);
             p.GetGrowSlide().GetSlide()->Close();
             RunPostedCallbacks();
             // A new child is on level 0, and so was the slide when it opened. Setting level 1
             // afterwards is what makes the pane see a change when the command comes.
             p.GetProblemManager()->SetLevel(1);
         },
         kGrowSlideChanged,
         [](T &t, Pane &p) {
             EXPECT_FALSE(p.GetSession().growSlideOpen != 0);
             EXPECT_EQ(p.GetDialogs().GetSchedule(), nullptr);
             EXPECT_EQ(t.log_.delays, (std::vector<int32_t>{1000}));
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kNextProblem, Pane::kOpenSchedule}));
             EXPECT_NE(p.GetDialogs().GetSchedule(), nullptr);
         }},
        {"2929292 cancel resumes", Start::kChallenge,
         [](T &, Pane &p) {
             p.HandleCommand(Pane::kGrowSlide, nullptr);
             p.GetGrowSlide().GetSlide()->Close();
             RunPostedCallbacks();
         },
         kGrowSlideUnchanged,
         [](T &, Pane &p) {
             EXPECT_FALSE(p.GetSession().growSlideOpen != 0);
             EXPECT_FALSE(p.IsSuspended());
         }},
        {"20560 help in a challenge", Start::kChallenge, nullptr, Pane::kHelp,
         [](T &t, Pane &p) {
             // Each recorded entry pairs what is played with the command that is sent when it
             // ends. Here that is kChallengeHelpDone, whose own row in the media-done table hides
             // the help again.
             EXPECT_TRUE(p.GetSession().helpPlaying != 0);
             EXPECT_TRUE(p.GetSequenceAnimation()->IsVisible());
             EXPECT_EQ(t.log_.media,
                       (std::vector<Played>{{Pane::kChallengeHelp, Pane::kChallengeHelpDone}}));
         }},
        {"20560 help in explore closes the log", Start::kExplore,
         [](T &, Pane &p) {
             p.HandleCommand(Pane::kFlightLog, nullptr);
             RunPostedCallbacks();
         },
         Pane::kHelp,
         [](T &t, Pane &p) {
             EXPECT_EQ(p.GetDialogs().GetFlightLog(), nullptr);
             EXPECT_EQ(t.log_.media,
                       (std::vector<Played>{{Pane::kExploreHelp, Pane::kExploreHelpDone}}));
         }},
        {"20570 the explore log", Start::kExplore, nullptr, Pane::kFlightLog,
         [](T &, Pane &p) {
             // The log, its simulator and the hidden plane buttons and gauges are in place as soon
             // as the command returns, without any posted work having run.
             EXPECT_NE(dynamic_cast<AExploreFlightLog *>(p.GetDialogs().GetFlightLog()), nullptr);
             EXPECT_EQ(p.GetDialogs().GetFlightLog()->GetRowCount(), 15);
             EXPECT_NE(p.GetDialogs().GetSimulator(), nullptr);
             EXPECT_FALSE(p.GetFleet().GetFuelGauge(0)->IsVisible());
             EXPECT_EQ(p.GetFleet().GetPlaneButton(0)->GetState(), FWButton::kHidden);
             EXPECT_FALSE(p.IsSuspended());
         }},
        {"20590 a new show", Start::kExplore,
         [](T &, Pane &p) {
             // Leaves one command in the queue and a full indicator, so that clearing both can be
             // seen.
             FlyOne(p);
             p.SetScheduleFull(1);
         },
         Pane::kNewShow,
         [](T &, Pane &p) {
             EXPECT_EQ(p.GetGame()->GetQueue().GetCount(), 0);
             EXPECT_FALSE(p.GetSceneButtons().GetRecordingIndicator()->IsFull());
             // With an empty queue there is nothing to save, so the button is dimmed.
             EXPECT_EQ(State(p, Pane::kSaveShow), FWButton::kDimmed);
             EXPECT_EQ(p.GetFleet().GetPlaneButton(0)->GetState(), FWButton::kNormal);
             EXPECT_FALSE(p.IsSuspended());
             EXPECT_FALSE(p.GetGame()->IsSuspended());
         }},
        {"20591 open a show", Start::kExplore,
         [](T &t, Pane &p) {
             // The order matters: the show is flown, written out and then cleared, so the one
             // command found in the check must have come from the file.
             FlyOne(p);
             const XDirSpec folder = t.SavedShow(p);
             p.HandleCommand(Pane::kNewShow, nullptr);
             // The hook runs later, when the pane asks for a file, so it keeps its own copy of the
             // folder instead of a reference to the local one.
             t.log_.open = [folder] {
                 return std::make_unique<XInFileStream>(folder, XString("Kept.shw"), false);
             };
         },
         Pane::kOpenShow,
         [](T &t, Pane &p) {
             EXPECT_EQ(p.GetGame()->GetQueue().GetCount(), 1);
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kFlightLog}));
         }},
        {"20592 save a show", Start::kExplore,
         [](T &t, Pane &p) {
             FlyOne(p);
             const XDirSpec folder = p.GetShowFiles().GetFolder();
             XDirSpec::Create(folder);
             // Takes the place of choosing a file: the pane gets a stream to New.shw. The folder
             // was created beforehand so that the file can be made in it.
             t.log_.save = [folder] {
                 return std::make_unique<XOutFileStream>(folder, XString("New.shw"),
                                                         MakeFourCharCode("AirF"),
                                                         MakeFourCharCode("FrWd"), false);
             };
         },
         Pane::kSaveShow,
         [](T &, Pane &p) {
             EXPECT_TRUE(
                 XFileSpec::Exists(XFileSpec(p.GetShowFiles().GetFolder(), XString("New.shw"))));
             // Now that the folder holds a show, the button for opening one is available.
             EXPECT_EQ(State(p, Pane::kOpenShow), FWButton::kNormal);
         }},
        {"20593 sample shows step on", Start::kExplore, nullptr, Pane::kSampleShow,
         [](T &t, Pane &p) {
             // The current show is loaded first and the number moves on afterwards: 691000 fills
             // the queue with plane 0's climb, and 691001 is left for the next press.
             EXPECT_EQ(p.GetGame()->GetQueue().GetCount(), 1);
             EXPECT_TRUE(p.GetGame()->GetQueue().GetCommands()[0].IsPlane(0));
             EXPECT_EQ(p.GetSession().sampleShow, 691001);
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kFlightLog}));
         }},
        {"20593 with Alt steps back", Start::kExplore, [](T &t, Pane &) { t.log_.altDown = true; },
         Pane::kSampleShow,
         [](T &, Pane &p) {
             // Alt changes only the direction of the step, which still follows the loading. The
             // first press loads 691000 and wraps from the lowest number round to 691004; the
             // second loads 691004, whose planes are 1 and 2, and leaves 691003. altDown stays set
             // for both presses.
             EXPECT_TRUE(p.GetGame()->GetQueue().GetCommands()[0].IsPlane(0)) << "691000 first";
             EXPECT_EQ(p.GetSession().sampleShow, 691004);
             p.HandleCommand(Pane::kSampleShow, nullptr);
             EXPECT_TRUE(p.GetGame()->GetQueue().GetCommands()[0].IsPlane(1));
             EXPECT_EQ(p.GetSession().sampleShow, 691003);
         }},
        {"20594 play", Start::kExplore, [](T &, Pane &p) { FlyOne(p); }, Pane::kPlay,
         [](T &, Pane &p) {
             // During playback nothing can be recorded: the indicator is disarmed and the plane
             // buttons are hidden. The row for 20595 checks that stopping brings both back.
             EXPECT_EQ(State(p, Pane::kPlay), FWButton::kLatched);
             EXPECT_EQ(State(p, Pane::kStop), FWButton::kNormal);
             EXPECT_FALSE(p.GetSceneButtons().GetRecordingIndicator()->IsArmed());
             EXPECT_EQ(p.GetFleet().GetPlaneButton(0)->GetState(), FWButton::kHidden);
             EXPECT_FALSE(p.IsSuspended());
         }},
        {"20595 stop", Start::kExplore,
         [](T &, Pane &p) {
             FlyOne(p);
             p.HandleCommand(Pane::kPlay, nullptr);
         },
         Pane::kStop,
         [](T &, Pane &p) {
             EXPECT_EQ(p.GetGame()->GetState(), AirGame::kIdle);
             EXPECT_EQ(State(p, Pane::kPlay), FWButton::kNormal);
             EXPECT_EQ(p.GetFleet().GetPlaneButton(0)->GetState(), FWButton::kNormal);
             EXPECT_TRUE(p.GetSceneButtons().GetRecordingIndicator()->IsArmed());
         }},
        {"20600 hangar", Start::kExplore, nullptr, Pane::kHangar,
         [](T &, Pane &p) {
             // Asserted, since the lines below call the hangar through this pointer.
             ASSERT_NE(p.GetDialogs().GetHangar(), nullptr);
             EXPECT_TRUE(p.GetDialogs().GetHangar()->IsOpen());
             // While the hangar is open the gauges are covered and the adult switch is barred;
             // both must be undone when it closes, or they would stay so for the rest of the
             // session.
             EXPECT_TRUE(p.GetFleet().GetFuelGauge(0)->IsCovered());
             EXPECT_EQ(GetFarwindApp()->IsAdultSwitchAllowed(), 0);
             // Closing only starts it. The pane drops the hangar when the report 23005 reaches it,
             // which takes the posted work.
             p.GetDialogs().GetHangar()->Close();
             RunPostedCallbacks();
             EXPECT_EQ(p.GetDialogs().GetHangar(), nullptr) << "23005 came";
             EXPECT_FALSE(p.GetFleet().GetFuelGauge(0)->IsCovered());
             EXPECT_EQ(GetFarwindApp()->IsAdultSwitchAllowed(), 1);
         }},
        {"23002 a challenge's ready-made show fills the log", Start::kChallenge,
         [](T &t, Pane &p) {
             // Swaps the first level's problem for one that carries a show. The pane has already
             // served a problem, so the new text takes effect only when challenge mode is entered
             // again, and it has to be in place before that.
             ProblemText text;
             text.showId = 691004;
             text.tasks = {TaskRow(1, 1, -1)};
             t.PutFirstLevel(text);
             p.HandleCommand(Pane::kCloseSchedule, nullptr);
             p.HandleCommand(Pane::kChallengeMode, nullptr);
             RunPostedCallbacks();
         },
         Pane::kSimulatorIn,
         [](T &t, Pane &p) {
             ASSERT_NE(p.GetDialogs().GetFlightLog(), nullptr);
             // Show 691004 climbs planes 1 and 2, so plane 1 in the first row's tray shows that
             // the log was filled from that show. The queue is empty afterwards: the commands are
             // in the log.
             EXPECT_TRUE(p.GetDialogs().GetFlightLog()->GetRow(0)->GetTray().HasPlane(1));
             EXPECT_EQ(p.GetGame()->GetQueue().GetCount(), 0);
             EXPECT_EQ(State(p, Pane::kHelp), FWButton::kNormal);
             EXPECT_FALSE(p.HasBusyCursor());
             // The first problem's introduction was said at the first 23002.
             EXPECT_FALSE(t.log_.media.empty());
         }},
        {"23002 explore fills the log from the queue", Start::kExplore,
         [](T &, Pane &p) {
             // The posted work is deliberately not run here, so that the row's own 23002 is the
             // one that fills the log.
             FlyOne(p);
             p.HandleCommand(Pane::kFlightLog, nullptr);
         },
         Pane::kSimulatorIn,
         [](T &, Pane &p) {
             EXPECT_TRUE(p.GetDialogs().GetFlightLog()->GetRow(0)->GetTray().HasPlane(0));
             EXPECT_FALSE(p.HasBusyCursor());
         }},
        {"23003 the explore log closed", Start::kExplore,
         [](T &, Pane &p) {
             // Sets the two things the command has to undo.
             p.SetScheduleFull(1);
             p.BeginBusy();
         },
         Pane::kFlightLogClosed,
         [](T &, Pane &p) {
             EXPECT_FALSE(p.HasBusyCursor());
             EXPECT_FALSE(p.GetSceneButtons().GetRecordingIndicator()->IsFull());
         }},
        {"23005 the hangar closed", Start::kExplore,
         [](T &, Pane &p) {
             // The hangar is open and the pane suspended, so the command has to take back the
             // dialog, the adult switch and the suspension.
             p.HandleCommand(Pane::kHangar, nullptr);
             p.Suspend();
         },
         Pane::kHangarClosed,
         [](T &, Pane &p) {
             EXPECT_EQ(p.GetDialogs().GetHangar(), nullptr);
             EXPECT_EQ(GetFarwindApp()->IsAdultSwitchAllowed(), 1);
             EXPECT_EQ(p.GetFleet().GetPlaneButton(2)->GetState(), FWButton::kNormal);
             EXPECT_FALSE(p.IsSuspended());
             EXPECT_FALSE(p.GetGame()->IsSuspended());
         }},
        {"another command is not the pane's", Start::kExplore, nullptr, 12345,
         [](T &t, Pane &) { EXPECT_EQ(t.handled, 0); }},
    };
    RunRows(rows, false);
}

// The media-done table, sent through OnMediaDone. Its later rows follow one chain: the simulator's
// 23002 starts the first introduction, which ends in 20524; the hint introduction ends in 20525;
// the notes on the problem end in 20519, where the log takes input. A step with nothing to say
// goes straight on to the next.
TEST_F(AirShowPaneTablesTest, MediaDone) {
    using T = AirShowPaneTablesTest;
    // Puts a first-level problem with the chosen features in place and enters the challenge again
    // so that it is served. Its flags are, in order: a plane in the air, a plane short of fuel, a
    // problem that uses fuel, a scored one. With only the first set, the check finds the reminder
    // for kind 1 and the note about the air.
    auto inAir = [](T &t, Pane &p, bool air, bool shortFuel, bool fuel, bool scored) {
        ProblemText text;
        text.usesFuel = fuel;
        text.scored = scored;
        // The two notes hang on different planes, plane 0's level and plane 1's fuel, so that each
        // can be caused without the other. In these rows a fuel of 5 brings the note and 10 does
        // not.
        text.levels[0] = air ? 1 : 0;
        text.fuel[1] = shortFuel ? 5 : 10;
        text.tasks = {TaskRow(0, 2, -1)};
        t.PutFirstLevel(text);
        // The text is in place before the mode is entered again, and the posted work then opens
        // the schedule and its log, which the 20525 rows need.
        p.HandleCommand(Pane::kCloseSchedule, nullptr);
        p.HandleCommand(Pane::kChallengeMode, nullptr);
        RunPostedCallbacks();
    };
    const std::vector<Row> rows = {
        {"20509 first visit", Start::kNone, nullptr, Pane::kModuleStart,
         [](T &t, Pane &) {
             EXPECT_EQ(t.log_.media,
                       (std::vector<Played>{{Pane::kFirstVisitIntro, Pane::kIntroDone}}));
         }},
        {"20509 later visit", Start::kNone,
         [](T &t, Pane &) {
             // Opening the pane may already have recorded an introduction, and RunRows does not
             // empty this list, so it is cleared here for the count of 1 to hold.
             t.log_.visits = 3;
             t.log_.introSounds.clear();
         },
         Pane::kModuleStart,
         [](T &t, Pane &) {
             // Asserted, because the next line reads the first element.
             ASSERT_EQ(t.log_.introSounds.size(), 1u);
             EXPECT_EQ(t.log_.introSounds[0].done, Pane::kIntroDone);
             EXPECT_TRUE(t.log_.media.empty());
         }},
        {"20517 enters challenge mode", Start::kNone, nullptr, Pane::kIntroDone,
         [](T &t, Pane &p) {
             EXPECT_EQ(p.GetSession().mode, Pane::kChallenge);
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kOpenSchedule}));
         }},
        {"20520 waits and serves the next problem", Start::kChallenge,
         [](T &, Pane &p) { p.HandleCommand(Pane::kCloseSchedule, nullptr); }, Pane::kWaitThenNext,
         [](T &t, Pane &) {
             // The same wait and the same two commands that 20540 and a change of level lead to.
             EXPECT_EQ(t.log_.delays, (std::vector<int32_t>{1000}));
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kNextProblem, Pane::kOpenSchedule}));
         }},
        {"20515 solved: the show goes to the scene", Start::kChallenge, nullptr, Pane::kSolvedDone,
         [](T &t, Pane &p) {
             // The schedule closes at once. The Next button is looked for only after Posted(),
             // because it comes with the posted kShowOnScene.
             EXPECT_EQ(p.GetDialogs().GetSchedule(), nullptr);
             EXPECT_EQ(t.Posted(), (std::vector<int32_t>{Pane::kShowOnScene}));
             EXPECT_NE(p.GetButton(Pane::kNext), nullptr);
         }},
        {"20516 failed: the log fills again", Start::kChallenge, nullptr, Pane::kFailedDone,
         [](T &, Pane &p) { EXPECT_EQ(p.GetGame()->GetState(), AirGame::kFillingQueue); }},
        {"20522 challenge help ended", Start::kChallenge,
         [](T &, Pane &p) { p.HandleCommand(Pane::kHelp, nullptr); }, Pane::kChallengeHelpDone,
         [](T &, Pane &p) {
             EXPECT_FALSE(p.GetSession().helpPlaying != 0);
             EXPECT_FALSE(p.GetSequenceAnimation()->IsVisible());
             EXPECT_FALSE(p.IsSuspended());
             EXPECT_FALSE(p.GetGame()->IsSuspended());
         }},
        {"20523 explore help ended", Start::kExplore,
         [](T &, Pane &p) { p.HandleCommand(Pane::kHelp, nullptr); }, Pane::kExploreHelpDone,
         [](T &, Pane &p) {
             // Help in explore mode ends as a stopped playback does, with the plane buttons back
             // and the pane running.
             EXPECT_FALSE(p.GetSession().helpPlaying != 0);
             EXPECT_FALSE(p.IsSuspended());
             EXPECT_EQ(p.GetFleet().GetPlaneButton(0)->GetState(), FWButton::kNormal)
                 << "stopped playback";
         }},
        {"23002 the first problem's introduction", Start::kNone,
         [](T &, Pane &p) { ASSERT_TRUE(p.GetSession().firstProblemIntroPending != 0); },
         Pane::kSimulatorIn,
         [](T &t, Pane &p) {
             // The introduction hands over to 20524 when it ends, and the pending flag is cleared
             // as soon as it starts, so a second 23002 cannot start it again.
             EXPECT_EQ(t.log_.media,
                       (std::vector<Played>{{Pane::kFirstProblemIntro, Pane::kAfterFirstIntro}}));
             EXPECT_FALSE(p.GetSession().firstProblemIntroPending != 0);
         }},
        {"23002 later: as 20524", Start::kChallenge,
         [](T &t, Pane &p) {
             // Lets everything said so far come to its end, which leaves both the first
             // introduction and the hint introduction behind. The assertion confirms it before the
             // row sends 23002 again.
             t.DeliverAll();
             ASSERT_FALSE(p.GetSession().firstProblemIntroPending != 0);
         },
         Pane::kSimulatorIn,
         [](T &t, Pane &) {
             // With both introductions over, the command runs through to the 20525 step and leaves
             // only the reminder. kNone means that no command follows when it ends.
             EXPECT_EQ(t.log_.media, (std::vector<Played>{{Pane::kReminderKind1, kNone}}))
                 << "the hint introduction was said once";
         }},
        {"20524 the hint introduction once, on level 0", Start::kChallenge, nullptr,
         Pane::kAfterFirstIntro,
         [](T &t, Pane &p) {
             auto *log = dynamic_cast<AQAFlightLog *>(p.GetDialogs().GetFlightLog());
             ASSERT_NE(log, nullptr);
             // The hint button is dimmed while the hint introduction is being said; kAfterHint
             // carries on from there.
             EXPECT_EQ(log->GetHintButton()->GetState(), FWButton::kDimmed);
             EXPECT_EQ(t.log_.media, (std::vector<Played>{{Pane::kHintIntro, Pane::kAfterHint}}));
         }},
        {"20525 fuel, kind 2, in the air and short of fuel", Start::kChallenge,
         [inAir](T &t, Pane &p) { inAir(t, p, true, true, true, true); }, Pane::kAfterHint,
         [](T &t, Pane &) {
             // All five lines are queued in this order, and only the last carries a command. Input
             // is therefore opened when the whole sequence has been said, not after its first
             // line.
             EXPECT_EQ(t.log_.media,
                       (std::vector<Played>{{Pane::kFuelIntro, kNone},
                                            {Pane::kKind2Intro, kNone},
                                            {Pane::kReminderKind2, kNone},
                                            {Pane::kInTheAirNote, kNone},
                                            {Pane::kShortFuelNote, Pane::kInputReady}}));
         }},
        {"20525 only in the air", Start::kChallenge,
         [inAir](T &t, Pane &p) { inAir(t, p, true, false, false, false); }, Pane::kAfterHint,
         [](T &t, Pane &) {
             // An unscored problem without fuel gets the reminder for kind 1 and no introduction.
             // The one note that applies is also the last line, so it carries kInputReady.
             EXPECT_EQ(t.log_.media,
                       (std::vector<Played>{{Pane::kReminderKind1, kNone},
                                            {Pane::kInTheAirNote, Pane::kInputReady}}));
         }},
        {"20525 only short of fuel", Start::kChallenge,
         [inAir](T &t, Pane &p) { inAir(t, p, false, true, false, false); }, Pane::kAfterHint,
         [](T &t, Pane &) {
             // The command that opens input moves to whichever note comes last, here the one about
             // fuel.
             EXPECT_EQ(t.log_.media,
                       (std::vector<Played>{{Pane::kReminderKind1, kNone},
                                            {Pane::kShortFuelNote, Pane::kInputReady}}));
         }},
        {"20525 neither: input at once", Start::kChallenge,
         [inAir](T &t, Pane &p) {
             inAir(t, p, false, false, false, false);
             // Locked on purpose, so that finding it unlocked shows that the command opened it.
             p.GetDialogs().GetFlightLog()->LockEditing();
         },
         Pane::kAfterHint,
         [](T &t, Pane &p) {
             // No note follows the reminder, so nothing would carry kInputReady later; the log is
             // unlocked within the same call, while the reminder is still to be heard.
             EXPECT_EQ(t.log_.media, (std::vector<Played>{{Pane::kReminderKind1, kNone}}));
             EXPECT_FALSE(p.GetDialogs().GetFlightLog()->IsLocked());
         }},
        {"20519 the log takes input", Start::kChallenge,
         [](T &, Pane &p) { p.GetDialogs().GetFlightLog()->LockEditing(); }, Pane::kInputReady,
         [](T &, Pane &p) { EXPECT_FALSE(p.GetDialogs().GetFlightLog()->IsLocked()); }},
        {"another done command does nothing", Start::kChallenge, nullptr, 4242,
         [](T &t, Pane &p) {
             EXPECT_TRUE(t.log_.media.empty());
             EXPECT_NE(p.GetDialogs().GetSchedule(), nullptr);
         }},
    };
    RunRows(rows, true);
}

// The press rule, tried case by case. These cases need several steps each and so do without
// RunRows: each block opens its own pane and leaves it at the end. HandleMouseDown answers 0 when
// the pane does not take the press.
TEST_F(AirShowPaneTablesTest, Presses) {
    // 1. Before any mode a press on the exit button marks the introduction interrupted.
    {
        AirShowPane *pane = Open(Start::kNone);
        ASSERT_NE(pane, nullptr);
        pane->HandleMouseDown(PressAt(Centre(*pane->GetButton(Pane::kExit))));
        EXPECT_TRUE(pane->GetSession().introInterrupted != 0);
        OpenIsland();
    }
    // 2. While a grow slide is open the press goes to the layers alone: nothing is silenced.
    {
        AirShowPane *pane = Open(Start::kChallenge);
        ASSERT_NE(pane, nullptr);
        pane->HandleCommand(Pane::kGrowSlide, nullptr);
        // Gives the speech queue a line that a press could silence. Here it must survive; the next
        // block says the same line and presses at the same point, and there the queue must be
        // empty.
        pane->GetGameReports().SayEvent(690150, 0, 0);
        pane->HandleMouseDown(PressAt({600, 20}));
        EXPECT_FALSE(pane->GetSpeech().GetQueue().empty());
        // The slide is closed and its posted work run before the scene is left, so that neither
        // reaches the next block.
        pane->GetGrowSlide().GetSlide()->Close();
        RunPostedCallbacks();
        OpenIsland();
    }
    // 3 and 4. A press silences; while help plays it hides the help and is taken.
    {
        AirShowPane *pane = Open(Start::kChallenge);
        ASSERT_NE(pane, nullptr);
        pane->HandleCommand(Pane::kHelp, nullptr);
        pane->GetGameReports().SayEvent(690150, 0, 0);
        // The press is used up by hiding the help, so it must not act on anything beneath it as
        // well.
        EXPECT_EQ(pane->HandleMouseDown(PressAt({600, 20})), 1);
        EXPECT_TRUE(pane->GetSpeech().GetQueue().empty());
        EXPECT_FALSE(pane->GetSequenceAnimation()->IsVisible());
        OpenIsland();
    }
    // 5. A control takes the press: its answer, nothing posted by the pane.
    {
        AirShowPane *pane = Open(Start::kExplore);
        ASSERT_NE(pane, nullptr);
        // Compared with 0 and not with 1, because the answer is the control's own and the pane
        // passes it on.
        EXPECT_NE(pane->HandleMouseDown(PressAt(Centre(*pane->GetButton(Pane::kSampleShow)))), 0);
        EXPECT_TRUE(Posted().empty());
        OpenIsland();
    }
    // 6. During a replay: 20595 in explore mode, 20540 in a challenge.
    for (Start start : {Start::kExplore, Start::kChallenge}) {
        AirShowPane *pane = Open(start);
        ASSERT_NE(pane, nullptr);
        // The two modes reach a replay by different ways: explore flies a command and presses
        // play, a challenge gets a flown command and shows it on the scene.
        if (start == Start::kChallenge) {
            pane->HandleCommand(Pane::kCloseSchedule, nullptr);
            AddFlown(*pane);
            pane->HandleCommand(Pane::kShowOnScene, nullptr);
        } else {
            FlyOne(*pane);
            pane->HandleCommand(Pane::kPlay, nullptr);
        }
        // The rule applies only while a replay runs, so the block stops here if the arrangement
        // did not lead to one.
        ASSERT_EQ(pane->GetGame()->GetState(), AirGame::kReplaying);
        EXPECT_EQ(pane->HandleMouseDown(PressAt({600, 20})), 1);
        const int32_t expected = start == Start::kExplore ? Pane::kStop : Pane::kNext;
        // Posted() also runs what the first command posts in turn. Next leads on to kNextProblem
        // and kOpenSchedule, so only the front of the list is compared with the expected command.
        const std::vector<int32_t> posted = Posted();
        // Asserted, since front() on an empty vector is undefined.
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(posted.front(), expected);
        OpenIsland();
    }
    // 8. A press on the bare scene is not the pane's; 7. with a locked flight log it finishes
    // the show and is taken.
    {
        AirShowPane *pane = Open(Start::kExplore);
        ASSERT_NE(pane, nullptr);
        // The later press uses the same point and is taken, so the difference comes from the
        // locked log and not from the place.
        EXPECT_EQ(pane->HandleMouseDown(PressAt({300, 20})), 0);
        pane->HandleCommand(Pane::kFlightLog, nullptr);
        RunPostedCallbacks();
        ASSERT_NE(pane->GetDialogs().GetFlightLog(), nullptr);
        pane->GetDialogs().GetFlightLog()->LockEditing();
        EXPECT_EQ(pane->HandleMouseDown(PressAt({300, 20})), 1);
        RunPostedCallbacks();
        OpenIsland();
    }
}

// A grow slide that cannot open (its picture damaged) is reported once and the scene goes on as
// after Cancel; the next press tries again, and opens it once the picture is whole.
TEST_F(AirShowPaneTablesTest, AGrowSlideThatCannotOpenLeavesTheSceneGoingOn) {
    // The pane's own lines (the resource layer says its part too).
    std::vector<std::string> logged;
    // Collects the lines that mention the grow slide and keeps the former sink to put back at the
    // end. Other lines are dropped while the test runs.
    const platform::DebugLogSink previous =
        platform::SetDebugLogSink([&logged](std::string_view line) {
            if (line.find("grow slide") != std::string_view::npos) {
                logged.emplace_back(line);
            }
        });
    AirShowPane *pane = Open(Start::kChallenge);
    ASSERT_NE(pane, nullptr);
    // Damaged only after the pane has opened. The release that follows drops unused copies already
    // loaded, since otherwise an earlier good picture could be used and the slide would open.
    fetcher_->Put(kPcxImageType, kAirShowGrowSlide.dialogId, "not a picture");
    ReleaseUnusedResources();
    // Counts from 1 so that it equals the number of lines logged so far: 1 after the first press
    // and 2 after the second, one report for each failure.
    for (size_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_NO_THROW(pane->HandleCommand(Pane::kGrowSlide, nullptr));
        EXPECT_EQ(pane->GetGrowSlide().GetSlide(), nullptr);
        // The flag has to stay clear after a failure. If it were set, the second press would be
        // taken for one on an open slide and would not try again.
        EXPECT_FALSE(pane->GetSession().growSlideOpen != 0);
        EXPECT_FALSE(pane->IsSuspended());
        EXPECT_EQ(logged.size(), attempt);
    }
    // The whole picture needs the same release, so that the next press loads it afresh.
    fetcher_->Put(kPcxImageType, kAirShowGrowSlide.dialogId, Pcx(16, 16, 30));
    ReleaseUnusedResources();
    pane->HandleCommand(Pane::kGrowSlide, nullptr);
    EXPECT_NE(pane->GetGrowSlide().GetSlide(), nullptr);
    EXPECT_TRUE(pane->GetSession().growSlideOpen != 0);
    EXPECT_TRUE(pane->IsSuspended());
    // The expectations above let the test go on when they fail, so the pointer is tested before it
    // is used.
    if (pane->GetGrowSlide().GetSlide() != nullptr) {
        pane->GetGrowSlide().GetSlide()->Close();
    }
    RunPostedCallbacks();
    // Puts the former sink back, as the one used here writes into a vector local to this test.
    platform::SetDebugLogSink(previous);
    OpenIsland();
}

// The explore log's palette and buttons stand where the explore buttons and the recording
// indicator are: these are hidden while it is open, whichever way it opened, and come back as
// they were when it closes.
TEST_F(AirShowPaneTablesTest, TheExploreLogHidesTheButtonsItCovers) {
    const int32_t covered[] = {Pane::kNewShow, Pane::kOpenShow, Pane::kSaveShow, Pane::kSampleShow,
                               Pane::kFlightLog};
    // Provides both files hooks for one file, Mine.shw, and saves the flown show into it, so that
    // the open command has something to read. The hooks refer to the pane and are used only while
    // it is open; the next Open replaces the log that holds them.
    const auto save = [this](AirShowPane &p) {
        XDirSpec::Create(p.GetShowFiles().GetFolder());
        log_.save = [&p] {
            return std::make_unique<XOutFileStream>(p.GetShowFiles().GetFolder(),
                                                    XString("Mine.shw"), MakeFourCharCode("AirF"),
                                                    MakeFourCharCode("FrWd"), false);
        };
        log_.open = [&p] {
            return std::make_unique<XInFileStream>(p.GetShowFiles().GetFolder(),
                                                   XString("Mine.shw"), false);
        };
        p.HandleCommand(Pane::kSaveShow, nullptr);
    };
    // A way in which the log can come to open. The sample and saved shows reach it indirectly, by
    // posting kFlightLog once the show is loaded.
    struct Way {
        const char *name;
        std::function<void(AirShowPane &)> arrange;
        int32_t command;
    };
    const Way ways[] = {
        {"the log button", nullptr, Pane::kFlightLog},
        {"a sample show", nullptr, Pane::kSampleShow},
        {"a saved show", save, Pane::kOpenShow},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        AirShowPane *pane = Open(Start::kExplore);
        ASSERT_NE(pane, nullptr);
        // Gives the pane a show before arrange runs, because the way through a saved show has to
        // write one.
        FlyOne(*pane);
        if (way.arrange) {
            way.arrange(*pane);
        }
        // Recorded after arrange, since saving a show changes the state of the open button. The
        // states are kept instead of assuming normal ones, so a button that was dimmed must come
        // back dimmed.
        std::map<int32_t, int32_t> before;
        for (int32_t command : covered) {
            before[command] = State(*pane, command);
        }
        pane->HandleCommand(way.command, nullptr);
        // The log may open only through a posted command, so the work is run before it is looked
        // for.
        RunPostedCallbacks();
        ASSERT_NE(pane->GetDialogs().GetFlightLog(), nullptr);
        for (int32_t command : covered) {
            // Both the state and the visibility are checked: a button could be marked hidden and
            // still be drawn, or the reverse.
            EXPECT_EQ(State(*pane, command), FWButton::kHidden) << command;
            EXPECT_FALSE(pane->GetButton(command)->IsVisible()) << command;
        }
        EXPECT_FALSE(pane->GetSceneButtons().GetRecordingIndicator()->IsVisible());

        // Closed through the log's own command, the way its close button goes; the pane hears of
        // it through posted work and only then brings the buttons back.
        pane->GetDialogs().GetFlightLog()->ProcessCommand(AFlightLog::kClose, nullptr);
        RunPostedCallbacks();
        EXPECT_EQ(pane->GetDialogs().GetFlightLog(), nullptr);
        for (int32_t command : covered) {
            EXPECT_EQ(State(*pane, command), before[command]) << command;
        }
        EXPECT_TRUE(pane->GetSceneButtons().GetRecordingIndicator()->IsVisible());
        OpenIsland();
        RunPostedCallbacks();
    }
}

} // namespace
