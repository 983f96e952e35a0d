// A walk through the Air Show as a child makes it, on the game's own scene and the sample
// archive: from the island to the Air Show and through its challenges, the grow slide, explore
// mode, the sample shows, saving and opening, the hangar and back. The screens along the way are
// kept as PNG pictures (HARROW_FRAMES_DIR, or $HARROW_FRAMES_DIR).
//
// The few pictures the sample archive does not hold (the challenge sign and the clue counter's)
// are filled in by plain fixture pictures, and named in the walk's output.

#include "activities/airshow/AirShowModule.h"
#include "activities/airshow/AirShowPane.h"
#include "activities/airshow/AirShowPaneLayout.h"
#include "activities/airshow/dialogs/AHangarDialog.h"
#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/engine/APlaneState.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/log/AFlightLog.h"
#include "activities/airshow/log/ALogRow.h"
#include "activities/airshow/log/ALogTile.h"
#include "activities/airshow/log/ALogTray.h"
#include "activities/airshow/log/AQAFlightLog.h"
#include "activities/airshow/planes/AirFleet.h"
#include "activities/airshow/planes/FlightPath.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/planes/PlaneButton.h"
#include "activities/airshow/scene/ALighthouse.h"
#include "activities/airshow/scene/ARecordingIndicator.h"
#include "activities/airshow/scene/AirButton.h"
#include "activities/airshow/scene/AirGrowSlideLayout.h"
#include "activities/airshow/schedule/AScheduleBoard.h"
#include "activities/airshow/schedule/AScheduleDialog.h"
#include "activities/airshow/schedule/AScheduleTextTray.h"
#include "activities/airshow/schedule/ATask.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/airshow/schedule/ATaskRow.h"
#include "activities/airshow/simulator/AFlashingAnim.h"
#include "activities/airshow/simulator/ASimulator.h"
#include "activities/services/problems/CProblemManager.h"
#include "activities/services/slides/GrossSlide.h"
#include "activities/services/slides/SlideHolder.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/Random.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XLockable.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/XTimerMgr.h"
#include "framework/display/MRollover.h"
#include "framework/display/XAnimDialog.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "framework/sound/XSoundServices.h"
#include "game/FWRadioButton.h"
#include "game/HotButton.h"
#include "game/NavPane.h"
#include "game/StagedAnim.h"
#include "platform/DebugLog.h"
#include "platform/Messages.h"
#include "tests/activities/airshow/AirShowPaneTestSupport.h"
#include "tests/game/IslandGameScene.h"
#include "tests/support/CurrentLayer.h"
#include "tests/support/FrameSaver.h"
#include "tests/support/LayoutCheck.h"
#include "text/CMouseMoveTimer.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CTextFont.h"
#include "text/CTextLineDesc.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Pane = AirShowPane;
using airpanetest::Played;

// What the walk's pane did; one for the whole walk.
struct WalkLog {
    std::vector<Played> media;
    std::vector<int32_t> introSounds;
    std::vector<int32_t> fileFailures;
    std::vector<int32_t> commands;
};
WalkLog *gWalk = nullptr;

// The real pane; the file dialogs stand aside for streams on the child's show folder (their own
// tests run them), and the media it starts are written down as well as played.
class WalkPane : public AirShowPane {
public:
    using AirShowPane::AirShowPane;
    int HandleCommand(int32_t command, XCmdTarget *sender) override {
        gWalk->commands.push_back(command);
        return AirShowPane::HandleCommand(command, sender);
    }

protected:
    void PlayMedia(int32_t id, int32_t doneCommand) override {
        gWalk->media.push_back({id, doneCommand});
        AirShowPane::PlayMedia(id, doneCommand);
    }
    void PlayIntroSound(int32_t id, int32_t doneCommand) override {
        gWalk->introSounds.push_back(id);
        AirShowPane::PlayIntroSound(id, doneCommand);
    }
    std::unique_ptr<XOutFileStream> RunSave(std::unique_ptr<XPixelMap>) override {
        XDirSpec::Create(GetShowFiles().GetFolder());
        return std::make_unique<XOutFileStream>(
            GetShowFiles().GetFolder(), XString("Walk.") + GetShowFiles().GetExtension(),
            MakeFourCharCode("AirF"), MakeFourCharCode("FrWd"), false);
    }
    std::unique_ptr<XInFileStream> RunOpen() override {
        return std::make_unique<XInFileStream>(
            GetShowFiles().GetFolder(), XString("Walk.") + GetShowFiles().GetExtension(), false);
    }
    void ShowFileFailure(int32_t textId) override { gWalk->fileFailures.push_back(textId); }
};

using WalkModule = gametest::WalkModule<AirShowModule, WalkPane>;

class AirShowWalkTest : public gametest::IslandGameScene<FFarwindApp> {
protected:
    void SetUp() override {
        IslandGameScene::SetUp();
        moveHostMouse_ = true;
        gWalk = &walk_;
        // The problems come in the same order whatever ran before.
        RandomSeed(7);
        previousMaker_ = FFarwindApp::SetModuleMaker(
            FFarwindApp::kAirShowModule, [](XWindow *w) -> XModule * { return new WalkModule(w); });
        platform::SetDebugLogSink([this](std::string_view line) { debugLog_.emplace_back(line); });
    }
    void TearDown() override {
        IslandGameScene::TearDown();
        platform::SetDebugLogSink(nullptr);
        FFarwindApp::SetModuleMaker(FFarwindApp::kAirShowModule, previousMaker_);
        gWalk = nullptr;
    }

    void Settle() {
        host_.RunPending();
        host_.Advance(20);
    }
    void Click(XPoint at) {
        IslandGameScene::Click(at);
        Settle();
    }
    void Drag(XPoint from, XPoint to) {
        Mouse(platform::WM_LBUTTONDOWN, from);
        Mouse(platform::WM_MOUSEMOVE, from + XPoint(1, 1));
        Mouse(platform::WM_MOUSEMOVE, to);
        Mouse(platform::WM_LBUTTONUP, to);
        Settle();
    }
    static XPoint Centre(XAnimation *animation) {
        XRect r;
        animation->GetBounds(r);
        return XPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static AirShowPane *Air() {
        auto *module = dynamic_cast<AirShowModule *>(XApplication::GetCurrentModule());
        return module != nullptr ? module->GetPane() : nullptr;
    }
    static NavPane *Island() { return dynamic_cast<NavPane *>(GetCurrentPane()); }
    bool Sounded(int32_t id) const {
        return std::find(device_.played.begin(), device_.played.end(), id) != device_.played.end();
    }
    bool Said(int32_t id) const {
        return std::any_of(walk_.media.begin(), walk_.media.end(),
                           [id](const airpanetest::Played &p) { return p.id == id; });
    }
    void Frame(const char *name) {
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        const std::vector<uint8_t> pixels = testsupport::SaveFrame(HARROW_FRAMES_DIR, name);
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels.front()),
                  static_cast<std::ptrdiff_t>(pixels.size()))
            << name << " is one colour";
    }
    // A box's letters as the child sees them: within a word no gap between inked columns is
    // wider than half a space, and the words of a line stand further apart than its letters.
    static void ExpectEvenlySpaced(CTextBox &box, const std::string &what) {
        SCOPED_TRACE(what);
        XPixelMap *map = box.GetPixelMap();
        ASSERT_NE(map, nullptr);
        XLocker lock(*map);
        const int32_t space = box.GetFont()->GetCharWidth(' ') + box.GetCharSpacing();
        for (const CTextLineDesc *line = box.GetLines().First(); line != nullptr;
             line = CTextLineDescList::Next(line)) {
            const std::string text(box.GetText().GetChars() + line->firstIndex,
                                   static_cast<size_t>(line->visibleCount));
            std::vector<bool> ink(static_cast<size_t>(map->GetWidth()), false);
            for (int32_t y = std::max(line->displayRect.top, 0);
                 y < std::min(line->displayRect.bottom, map->GetHeight()); ++y) {
                const uint8_t *row = map->GetPixelAddress(0, y);
                for (int32_t x = 0; x < map->GetWidth(); ++x) {
                    ink[static_cast<size_t>(x)] = ink[static_cast<size_t>(x)] || row[x] != 0;
                }
            }
            std::vector<int32_t> gaps;
            int32_t lastInk = -1;
            for (int32_t x = 0; x < map->GetWidth(); ++x) {
                if (ink[static_cast<size_t>(x)]) {
                    if (lastInk >= 0 && x - lastInk > 1) {
                        gaps.push_back(x - lastInk - 1);
                    }
                    lastInk = x;
                }
            }
            // The widest gaps part the words; the rest lie inside them.
            const auto words = static_cast<size_t>(std::count(text.begin(), text.end(), ' ') +
                                                   (text.empty() ? 0 : 1));
            std::sort(gaps.rbegin(), gaps.rend());
            ASSERT_GE(gaps.size() + 1, words) << '"' << text << "\" is not drawn";
            for (size_t i = words > 0 ? words - 1 : 0; i < gaps.size(); ++i) {
                EXPECT_LE(2 * gaps[i], space) << '"' << text << "\": a gap of " << gaps[i];
            }
            if (words > 1 && gaps.size() >= words) {
                EXPECT_GT(gaps[words - 2], gaps[words - 1]) << '"' << text << "\": words run on";
            }
        }
    }
    // The schedule's caption and rows, and the board's rows on the scene.
    static void ExpectScheduleTextsEvenlySpaced(AirShowPane *pane) {
        if (AScheduleDialog *schedule = pane->GetDialogs().GetSchedule()) {
            ASSERT_NE(schedule->GetCaption(), nullptr);
            ExpectEvenlySpaced(*schedule->GetCaption(), "the schedule's caption");
            for (int32_t i = 0; i < schedule->GetRowCount(); ++i) {
                if (ATaskRow *row = schedule->GetRow(i)) {
                    ExpectEvenlySpaced(row->GetNameBox(), "schedule row " + std::to_string(i));
                }
            }
        }
        if (AScheduleBoard *board = pane->GetFleet().GetScheduleBoard()) {
            for (int32_t i = 0; i < board->GetRowCount(); ++i) {
                if (board->GetNameBox(i).IsVisible()) {
                    ExpectEvenlySpaced(board->GetNameBox(i), "board row " + std::to_string(i));
                }
            }
        }
    }
    // The board's rows on the screen as the child sees them: each row's frame whole, nothing
    // drawn over it (no tail of a name, no plane chip, no badge), and every pixel of the name's
    // ink shown, its tails too. Answers how many rows were looked at.
    int32_t ExpectBoardRowsClearOfTheirFrames(AirShowPane *pane, const char *where) {
        SCOPED_TRACE(where);
        Frame(where);
        const std::vector<uint8_t> screen = testsupport::ScreenPixels();
        const auto shown = [&](int32_t x, int32_t y) {
            return screen[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
        };
        AScheduleBoard *board = pane->GetFleet().GetScheduleBoard();
        if (board == nullptr) {
            ADD_FAILURE() << "no board";
            return 0;
        }
        int32_t rows = 0;
        for (int32_t i = 0; i < board->GetRowCount(); ++i) {
            AScheduleTextTray &tray = board->GetTray(i);
            if (!tray.IsVisible() || tray.GetTask() == nullptr) {
                continue;
            }
            ++rows;
            const XRect frame = tray.GetFrameBounds();
            XPixelMap picture(tray.GetSpriteID());
            XLocker pictureLock(picture);
            int32_t covered = 0;
            for (int32_t y = 0; y < picture.GetHeight(); ++y) {
                for (int32_t x = 0; x < picture.GetWidth(); ++x) {
                    const uint8_t pixel = *picture.GetPixelAddress(x, y);
                    covered += pixel != 0 && shown(frame.left + x, frame.top + y) != pixel;
                }
            }
            EXPECT_EQ(covered, 0) << "row " << i << ": pixels of its frame drawn over";
            CTextBox &name = board->GetNameBox(i);
            XPixelMap *words = name.GetPixelMap();
            if (words == nullptr) {
                ADD_FAILURE() << "row " << i << " has no picture of its name";
                continue;
            }
            XLocker wordsLock(*words);
            const XRect box = name.GetBoundsRect();
            int32_t ink = 0;
            int32_t hidden = 0;
            for (int32_t y = 0; y < words->GetHeight(); ++y) {
                for (int32_t x = 0; x < words->GetWidth(); ++x) {
                    const uint8_t pixel = *words->GetPixelAddress(x, y);
                    if (pixel != 0) {
                        ++ink;
                        hidden += shown(box.left + x, box.top + y) != pixel;
                    }
                }
            }
            EXPECT_GT(ink, 0) << "row " << i << " has no name";
            EXPECT_EQ(hidden, 0) << "row " << i << ": pixels of its name not shown";
        }
        return rows;
    }
    // The game on the sample archive, Ann signed in on the island facing the Air Show.
    void ToTheAirShowLocation() {
        SignInOnTheIsland();
        ASSERT_FALSE(HasFatalFailure());
        // The island starts at Clue Central; one turn up faces the Air Show.
        Island()->HandleCommand(NavPane::kTurnUp, nullptr);
        ASSERT_TRUE(AdvanceUntil([] {
            NavPane *pane = Island();
            return pane != nullptr && pane->GetSlideDriver() == nullptr && !pane->IsSliding() &&
                   pane->GetNextLocationButton() == nullptr;
        }));
        Settle();
    }
    void EnterFromTheIsland() {
        ASSERT_NE(Island(), nullptr);
        ASSERT_TRUE(AdvanceUntil([] { return Island()->GetIdleAnim()->IsRunning(); }, 5000));
        ASSERT_EQ(Island()->GetLocationButton()->GetCommand(), NavPane::kGoAirShow)
            << "facing the Air Show";
        Click(Centre(Island()->GetLocationButton()));
        const bool opened =
            AdvanceUntil([] { return Current() == FFarwindApp::kAirShowModule; }, 5000);
        for (const std::string &box : host_.GetMessageBoxes()) {
            ADD_FAILURE() << "message: " << box;
        }
        for (const std::string &line : debugLog_) {
            ADD_FAILURE() << "log: " << line;
        }
        ASSERT_TRUE(opened);
    }
    // The schedule, the flight log and the simulator are in and the log takes tiles.
    bool ScheduleReady() {
        return AdvanceUntil([] {
            AirShowPane *pane = Air();
            return pane != nullptr && pane->GetDialogs().GetFlightLog() != nullptr &&
                   pane->GetDialogs().GetSimulator() != nullptr && !pane->HasBusyCursor() &&
                   !pane->GetDialogs().GetFlightLog()->IsLocked() && !pane->IsPlayingMedia(1);
        });
    }
    // One row per task: its planes and its action dragged from the palette.
    void WriteRows(bool right) {
        AirShowPane *pane = Air();
        AFlightLog *log = pane->GetDialogs().GetFlightLog();
        ATaskList *tasks = pane->GetGame()->GetTaskList();
        for (int32_t i = 0; i < tasks->GetCount() && i < log->GetRowCount(); ++i) {
            const ATask &task = *tasks->GetTask(i);
            const XPoint row(log->GetLeft() + 130, ALogRow::SlotTop(i) + 8);
            for (int32_t plane = 0; plane < 6; ++plane) {
                if (task.IsRequired(plane) == right) {
                    Drag(log->GetTile(plane + 1)->GetPosition() + XPoint(5, 5), row);
                    if (!right) {
                        break;
                    }
                }
            }
            int32_t action = 0;
            if (task.GetTrick() >= 0) {
                action = 11 + task.GetTrick();
            } else if (task.GetLevel() >= 0) {
                action = 7 + task.GetLevel();
            }
            Drag(log->GetTile(action)->GetPosition() + XPoint(5, 5), row);
        }
    }
    bool Flies() const { return FindResourceInChain(FlightPath::kResourceType, 690500) != 0; }

    FFarwindApp::ModuleMaker previousMaker_ = nullptr;
    WalkLog walk_;
    std::vector<std::string> debugLog_;
    int32_t replaysPressedOn_ = 0;
    std::string unfinishedCommand_;
};

TEST_F(AirShowWalkTest, FromTheIslandThroughTheAirShowAndBack) {
    ASSERT_NO_FATAL_FAILURE(ToTheAirShowLocation());

    // First entry: the full introduction, then challenge mode with its schedule.
    ASSERT_NO_FATAL_FAILURE(EnterFromTheIsland());
    ASSERT_FALSE(walk_.media.empty());
    EXPECT_EQ(walk_.media.front(), (airpanetest::Played{Pane::kFirstVisitIntro, Pane::kIntroDone}));
    host_.Advance(300);
    Frame("airshow-01-introduction");
    ASSERT_TRUE(ScheduleReady());
    AirShowPane *pane = Air();
    EXPECT_EQ(pane->GetSession().mode, Pane::kChallenge);
    Frame("airshow-02-schedule");
    ExpectScheduleTextsEvenlySpaced(pane);

    if (Flies()) {
        // A wrong show first: the failure is said and the log fills again.
        WriteRows(false);
        Click(Centre(pane->GetDialogs().GetFlightLog()->GetFlyButton()));
        ASSERT_TRUE(AdvanceUntil(
            [&] {
                return pane->GetGame()->GetState() == AirGame::kFillingQueue && Sounded(600192);
            },
            120000));
        EXPECT_TRUE(Said(Pane::kFailedKind1) || Said(Pane::kFailedKind2));
        // Three problems solved in turn.
        for (int32_t solved = 0; solved < 3; ++solved) {
            SCOPED_TRACE(solved);
            ASSERT_TRUE(ScheduleReady());
            WriteRows(true);
            Click(Centre(pane->GetDialogs().GetFlightLog()->GetFlyButton()));
            if (solved == 0) {
                host_.Advance(1500);
                Frame("airshow-03-mid-flight");
                ExpectScheduleTextsEvenlySpaced(pane);
            }
            ASSERT_TRUE(
                AdvanceUntil([&] { return pane->GetSession().settings.solved != 0; }, 120000));
            if (solved == 2) {
                // The exit before the next problem counts the solved one: the child comes back
                // to the problem after it (each level of the sample holds one).
                const int16_t level = pane->GetProblemManager()->GetLevel();
                Click(Centre(pane->GetButton(Pane::kExit)));
                ASSERT_TRUE(
                    AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }, 10000));
                EXPECT_EQ(CUserPrefs(&GetUserPrefs()).GetLevel(1), level + 1);
                break;
            }
            ASSERT_TRUE(AdvanceUntil(
                [&] { return pane->GetGame()->GetState() == AirGame::kReplaying; }, 60000));
            if (solved == 0) {
                host_.Advance(1000);
                Frame("airshow-04-replay");
            }
            // The replay ends by itself and the next problem comes; a replay still running
            // after a minute is ended by a press on the scene, as a child would.
            if (!AdvanceUntil([&] { return pane->GetDialogs().GetSchedule() != nullptr; }, 60000)) {
                ++replaysPressedOn_;
                ASSERT_EQ(pane->GetGame()->GetState(), AirGame::kReplaying);
                Click({600, 40});
                ASSERT_TRUE(AdvanceUntil(
                    [&] { return pane->GetDialogs().GetSchedule() != nullptr; }, 10000));
            }
        }
    } else {
        ADD_FAILURE() << "the sample archive has no Air Show flight paths: no show is flown";
        Click(Centre(pane->GetButton(Pane::kExit)));
        ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }, 10000));
    }

    // The second entry of the run plays a short introduction instead; its end starts the
    // challenge.
    walk_.media.clear();
    ASSERT_TRUE(AdvanceUntil([] { return Island() != nullptr && !Island()->IsPlayingMedia(1); }));
    ASSERT_NO_FATAL_FAILURE(EnterFromTheIsland());
    EXPECT_EQ(app_->GetAirShowVisits(), 2);
    EXPECT_FALSE(Said(Pane::kFirstVisitIntro));
    ASSERT_EQ(walk_.introSounds.size(), 1u);
    EXPECT_GE(walk_.introSounds[0], 690000);
    EXPECT_LE(walk_.introSounds[0], 690002);
    pane = Air();

    // The grow slide: another level serves that level's first problem; the same level resumes.
    ASSERT_TRUE(ScheduleReady());
    const int16_t level = pane->GetProblemManager()->GetLevel();
    Click(Centre(pane->GetButton(Pane::kGrowSlide)));
    ASSERT_NE(pane->GetGrowSlide().GetSlide(), nullptr);
    pane->GetGrowSlide().GetSlide()->SetLevel(static_cast<int16_t>(level + 1), 1, 1);
    pane->GetGrowSlide().GetSlide()->ProcessCommand(kGrowSlideChanged, nullptr);
    Settle();
    ASSERT_TRUE(ScheduleReady());
    EXPECT_EQ(pane->GetProblemManager()->GetLevel(), level + 1);
    EXPECT_EQ(pane->GetButton(Pane::kGrowSlide)->GetState(), FWButton::kNormal);
    EXPECT_FALSE(pane->GetSession().growSlideOpen != 0);
    Click(Centre(pane->GetButton(Pane::kGrowSlide)));
    ASSERT_NE(pane->GetGrowSlide().GetSlide(), nullptr);
    pane->GetGrowSlide().GetSlide()->ProcessCommand(kGrowSlideChanged, nullptr);
    Settle();
    EXPECT_NE(pane->GetDialogs().GetSchedule(), nullptr) << "the same level goes on";
    EXPECT_FALSE(pane->GetSession().growSlideOpen != 0);

    // Explore: a plane latched, a level, a trick and a refuel, played back, a press stops it.
    Click(Centre(pane->GetButton(Pane::kExploreMode)));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetSession().mode == Pane::kExplore; }, 5000));
    Settle();
    Click(Centre(pane->GetFleet().GetPlaneButton(0)));
    EXPECT_TRUE(pane->GetFleet().GetPlaneButton(0)->IsLatched());
    ASSERT_EQ(pane->GetFleet().GetLevelButton(1)->GetState(), FWButton::kNormal);
    Click(Centre(pane->GetFleet().GetLevelButton(1)));
    EXPECT_EQ(pane->GetGame()->GetQueue().GetCount(), 1);
    EXPECT_EQ(ExpectBoardRowsClearOfTheirFrames(pane, "airshow-05-explore"), 1);
    ExpectScheduleTextsEvenlySpaced(pane);
    if (Flies()) {
        // Each command flies to its end before the plane takes the next; a refused one leaves
        // the plane picked.
        const auto planeFree = [&] {
            return pane->GetGame()->GetState() == AirGame::kIdle &&
                   pane->GetFleet().GetPlaneButton(0)->IsEnabled();
        };
        // Each command must have ended before the plane takes the next: a climb, a trick, a
        // refuel. One that does not end within a minute is noted and the walk goes on.
        const std::pair<const char *, FWButton *> actions[] = {
            {"trick", pane->GetFleet().GetTrickButton(0)},
            {"refuel", pane->GetFleet().GetRefuelButton()}};
        const char *waitingFor = "climb";
        for (const auto &[name, action] : actions) {
            if (!AdvanceUntil(planeFree)) {
                break;
            }
            if (!pane->GetFleet().GetPlaneButton(0)->IsLatched()) {
                Click(Centre(pane->GetFleet().GetPlaneButton(0)));
            }
            ASSERT_EQ(action->GetState(), FWButton::kNormal) << name;
            if (action == pane->GetFleet().GetTrickButton(0)) {
                Frame("airshow-05-explore-tricks");
            }
            Click(Centre(action));
            waitingFor = name;
        }
        if (AdvanceUntil(planeFree)) {
            waitingFor = "";
            EXPECT_GE(pane->GetGame()->GetQueue().GetCount(), 2);
            // "Fly a dive." among them: its tails hang below the line.
            EXPECT_GE(ExpectBoardRowsClearOfTheirFrames(pane, "airshow-05-explore-board"), 2);
        }
        unfinishedCommand_ = waitingFor;
        if (unfinishedCommand_.empty()) {
            // Played back from its start; a press on the scene finishes it at once.
            Click(Centre(pane->GetButton(Pane::kPlay)));
            EXPECT_EQ(pane->GetGame()->GetState(), AirGame::kReplaying);
            Click({600, 40});
        } else {
            // The stop button finishes what still flies at once.
            ASSERT_EQ(pane->GetButton(Pane::kStop)->GetState(), FWButton::kNormal);
            Click(Centre(pane->GetButton(Pane::kStop)));
        }
        EXPECT_EQ(pane->GetGame()->GetState(), AirGame::kIdle);
    }

    // Saving and opening in the child's folder.
    ASSERT_EQ(pane->GetButton(Pane::kSaveShow)->GetState(), FWButton::kNormal);
    const int32_t commands = pane->GetGame()->GetQueue().GetCount();
    Click(Centre(pane->GetButton(Pane::kSaveShow)));
    EXPECT_TRUE(walk_.fileFailures.empty());
    EXPECT_EQ(pane->GetButton(Pane::kOpenShow)->GetState(), FWButton::kNormal);
    Click(Centre(pane->GetButton(Pane::kNewShow)));
    EXPECT_EQ(pane->GetGame()->GetQueue().GetCount(), 0);
    Click(Centre(pane->GetButton(Pane::kOpenShow)));
    EXPECT_EQ(pane->GetGame()->GetQueue().GetCount(), commands);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetDialogs().GetFlightLog() != nullptr; }, 5000));
    ASSERT_TRUE(AdvanceUntil([&] { return !pane->HasBusyCursor(); }, 5000));
    // The opened show's rows keep the marks of how they flew.
    Frame("airshow-05-opened-log");
    pane->GetDialogs().GetFlightLog()->ProcessCommand(AFlightLog::kClose, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetDialogs().GetFlightLog() == nullptr; }, 5000));
    Settle();

    // The sample shows: 691000 first; with Alt held the next press steps back.
    Click(Centre(pane->GetButton(Pane::kSampleShow)));
    EXPECT_EQ(pane->GetSession().sampleShow, 691001);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetDialogs().GetFlightLog() != nullptr; }, 5000));
    ASSERT_TRUE(AdvanceUntil([&] { return !pane->HasBusyCursor(); }, 5000));
    Frame("airshow-05-sample-log");
    // Each row's tiles stand side by side, a row of six planes ending before its action tile.
    {
        AFlightLog *log = pane->GetDialogs().GetFlightLog();
        bool sixPlanes = false;
        for (int32_t row = 0; row < log->GetRowCount(); ++row) {
            const ALogTray &tray = log->GetRow(row)->GetTray();
            std::vector<XRect> tiles;
            for (int32_t plane = 0; plane < 6; ++plane) {
                XSpriteAnimation *tile = tray.GetPlaneTile(plane);
                if (tile != nullptr && tile->GetSpriteID() != 0 && tile->IsVisible()) {
                    tiles.push_back(tile->GetBoundsRect());
                }
            }
            const size_t planes = tiles.size();
            XSpriteAnimation *action = tray.GetActionTile();
            if (action != nullptr && action->GetSpriteID() != 0 && action->IsVisible()) {
                tiles.push_back(action->GetBoundsRect());
                sixPlanes = sixPlanes || planes == 6;
            }
            // The row's mark, once flown, shows beside the tiles (a tile stands above it).
            const XRect trayBounds = tray.GetBoundsRect();
            const XSize markSize = log->GetShared().GetMarkPicture(1)->GetSize();
            const XRect mark(trayBounds.right - 16, trayBounds.top + 4,
                             trayBounds.right - 16 + markSize.width,
                             trayBounds.top + 4 + markSize.height);
            tiles.push_back(mark);
            for (size_t a = 0; a < tiles.size(); ++a) {
                for (size_t b = a + 1; b < tiles.size(); ++b) {
                    const XRect &r = tiles[a];
                    const XRect &t = tiles[b];
                    EXPECT_FALSE(r.left < t.right && t.left < r.right && r.top < t.bottom &&
                                 t.top < r.bottom)
                        << "row " << row << ": tile " << a << " covers "
                        << (b + 1 == tiles.size() ? "the mark" : "tile " + std::to_string(b));
                }
            }
            log->GetRow(row)->GetTray().SetMark(1);
        }
        EXPECT_TRUE(sixPlanes) << "the sample show has a row of six planes and an action";
        // Every row as if flown: the marks beside each kind of tile, for a person to look at.
        Settle();
        Frame("airshow-05-sample-log-flown");
    }
    pane->GetDialogs().GetFlightLog()->ProcessCommand(AFlightLog::kClose, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetDialogs().GetFlightLog() == nullptr; }, 5000));
    Settle();
    host_.SetKeyDown(platform::VK_MENU, true);
    Click(Centre(pane->GetButton(Pane::kSampleShow)));
    host_.SetKeyDown(platform::VK_MENU, false);
    EXPECT_EQ(pane->GetSession().sampleShow, 691000);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetDialogs().GetFlightLog() != nullptr; }, 5000));
    pane->GetDialogs().GetFlightLog()->ProcessCommand(AFlightLog::kClose, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetDialogs().GetFlightLog() == nullptr; }, 5000));
    Settle();

    // The closed log's show replays on the scene; a press ends it. The hangar keeps the adult
    // options shut while it is open.
    if (pane->GetGame()->GetState() == AirGame::kReplaying) {
        Click({600, 40});
    }
    ASSERT_TRUE(AdvanceUntil(
        [&] { return pane->GetButton(Pane::kHangar)->GetState() == FWButton::kNormal; }, 60000));
    Click(Centre(pane->GetButton(Pane::kHangar)));
    ASSERT_NE(pane->GetDialogs().GetHangar(), nullptr);
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 0);
    // The plane grows for 3.6 s, then turns at full size.
    host_.Advance(4500);
    Frame("airshow-06-hangar");
    Click(Centre(pane->GetDialogs().GetHangar()->GetOKButton()));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetDialogs().GetHangar() == nullptr; }, 10000));
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 1);

    // The level picker as the Air Show shows it, its topics named, then Cancel.
    SlideHolder picker;
    new GrossSlide(testsupport::CurrentLayer(), kAirShowGrowSlide, 20, nullptr, 1, 0, &picker);
    ASSERT_TRUE(picker.IsOpen());
    host_.Advance(200);
    Frame("airshow-07-grow-slide");
    Click({473 + 45, 400 + 15});
    ASSERT_TRUE(AdvanceUntil([&] { return !picker.IsOpen(); }, 5000));
    Settle();

    // Out again: the exit reaches the island.
    Click(Centre(pane->GetButton(Pane::kExit)));
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }, 10000));

    EXPECT_TRUE(host_.GetMessageBoxes().empty()) << host_.GetMessageBoxes().front();
    for (const std::string &line : debugLog_) {
        EXPECT_EQ(line.find("Unable to find or load a resource"), std::string::npos) << line;
    }
    EXPECT_EQ(replaysPressedOn_, 0) << "a replay that does not end by itself";
    EXPECT_EQ(unfinishedCommand_, "") << "a live command that does not end";
    RecordProperty("replays ended by a press", replaysPressedOn_);
    std::printf("replays ended by a press: %d; explore command still flying after a minute: %s\n",
                replaysPressedOn_, unfinishedCommand_.c_str());
}

// A thing a screen shows and the rectangle it takes.
struct Shown {
    std::string name;
    XRect rect;
};

bool Overlap(const XRect &a, const XRect &b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Text(const XRect &r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

void AddShown(std::vector<Shown> &shown, const std::string &name, XAnimation *thing) {
    if (thing != nullptr && thing->IsVisible()) {
        XRect r;
        thing->GetBounds(r);
        shown.push_back({name, r});
    }
}

// Everything in `shown` lies inside `area`, and no two cover each other.
void ExpectApart(const std::vector<Shown> &shown, const XRect &area, const std::string &where) {
    SCOPED_TRACE(where);
    for (size_t i = 0; i < shown.size(); ++i) {
        const XRect &r = shown[i].rect;
        EXPECT_TRUE(area.Contains(r))
            << shown[i].name << " " << Text(r) << " is cut by the edge of " << Text(area);
        for (size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(Overlap(r, shown[j].rect)) << shown[i].name << " " << Text(r) << " covers "
                                                    << shown[j].name << " " << Text(shown[j].rect);
        }
    }
}

// The scene's controls in explore mode, the flight log's and the simulator's in a challenge and
// the hangar's lie on the 640 x 480 screen and apart. Placed over others on purpose, and so
// left out: the flight log's face (top at y -5) and the dialogs' faces under their controls,
// and the planes, which fly over everything.
TEST_F(AirShowWalkTest, EachScreensControlsFitTheScreenWithoutCovering) {
    const XRect screen(0, 0, 640, 480);
    ASSERT_NO_FATAL_FAILURE(ToTheAirShowLocation());
    ASSERT_NO_FATAL_FAILURE(EnterFromTheIsland());
    ASSERT_TRUE(ScheduleReady());
    AirShowPane *pane = Air();
    {
        std::vector<Shown> log;
        AFlightLog *flightLog = pane->GetDialogs().GetFlightLog();
        for (int32_t code = 0; code < 20; ++code) {
            AddShown(log, "tile " + std::to_string(code), flightLog->GetTile(code));
        }
        AddShown(log, "fly", flightLog->GetFlyButton());
        AddShown(log, "pause", flightLog->GetPauseButton());
        AddShown(log, "hint", static_cast<AQAFlightLog *>(flightLog)->GetHintButton());
        AddShown(log, "header", flightLog->GetHeader());
        for (int32_t row = 0; row < flightLog->GetRowCount(); ++row) {
            AddShown(log, "row " + std::to_string(row), &flightLog->GetRow(row)->GetTray());
        }
        const int32_t left = flightLog->GetLeft();
        ExpectApart(log, XRect(left, 0, left + 239, 480), "the flight log");
        std::vector<Shown> simulator;
        ASimulator *sim = pane->GetDialogs().GetSimulator();
        for (int32_t plane = 0; plane < 6; ++plane) {
            AddShown(simulator, "gauge " + std::to_string(plane), sim->GetGauge(plane));
            AddShown(simulator, "marker " + std::to_string(plane), sim->GetPlaneMarker(plane));
        }
        for (int32_t level = 0; level < 4; ++level) {
            AddShown(simulator, "level " + std::to_string(level), sim->GetLevelMarker(level));
        }
        AddShown(simulator, "points", sim->GetPointsLabel());
        ExpectApart(simulator, XRect(544, 4, 640, 480), "the simulator");
    }

    Click(Centre(pane->GetButton(Pane::kExploreMode)));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetSession().mode == Pane::kExplore; }, 5000));
    Settle();
    // A plane picked shows the action buttons; a command given shows the playback buttons.
    const auto sceneFits = [&](const char *where) {
        std::vector<Shown> scene;
        for (const int32_t command :
             {Pane::kExit, Pane::kChallengeMode, Pane::kExploreMode, Pane::kHelp, Pane::kGrowSlide,
              Pane::kHangar, Pane::kPlay, Pane::kStop, Pane::kNewShow, Pane::kOpenShow,
              Pane::kSaveShow, Pane::kSampleShow, Pane::kNext, Pane::kFlightLog}) {
            AddShown(scene, std::to_string(command), pane->GetButton(command));
        }
        for (int32_t i = 0; i < 6; ++i) {
            AddShown(scene, "plane " + std::to_string(i), pane->GetFleet().GetPlaneButton(i));
            AddShown(scene, "gauge " + std::to_string(i), pane->GetFleet().GetFuelGauge(i));
        }
        for (int32_t i = 0; i < 4; ++i) {
            AddShown(scene, "level " + std::to_string(i), pane->GetFleet().GetLevelButton(i));
        }
        for (int32_t i = 0; i < 9; ++i) {
            AddShown(scene, "trick " + std::to_string(i), pane->GetFleet().GetTrickButton(i));
        }
        AddShown(scene, "refuel", pane->GetFleet().GetRefuelButton());
        AddShown(scene, "lighthouse", pane->GetSceneButtons().GetLighthouse());
        AddShown(scene, "recording", pane->GetSceneButtons().GetRecordingIndicator());
        AddShown(scene, "challenge sign", pane->GetSceneButtons().GetChallengeSign());
        if (AScheduleBoard *board = pane->GetFleet().GetScheduleBoard()) {
            for (int32_t row = 0; row < board->GetRowCount(); ++row) {
                AddShown(scene, "board row " + std::to_string(row), &board->GetTray(row));
            }
        }
        ExpectApart(scene, screen, where);
    };
    Click(Centre(pane->GetFleet().GetPlaneButton(0)));
    ASSERT_EQ(pane->GetFleet().GetLevelButton(1)->GetState(), FWButton::kNormal);
    sceneFits("explore mode, a plane picked");
    Click(Centre(pane->GetFleet().GetLevelButton(1)));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetButton(Pane::kStop)->IsVisible(); }, 5000));
    sceneFits("explore mode, a command flying");
    // The buttons along the bottom: a row of their face between the words and the frame, and
    // the frame whole on the screen.
    std::vector<airshowlayout::SceneButton> bottom(airshowlayout::kExploreButtons.begin(),
                                                   airshowlayout::kExploreButtons.end());
    bottom.insert(bottom.end(), airshowlayout::kPlaybackButtons.begin(),
                  airshowlayout::kPlaybackButtons.end());
    bottom.push_back(airshowlayout::kNextButton);
    for (const airshowlayout::SceneButton &button : bottom) {
        for (const int32_t picture :
             {button.images.normal, button.images.pressed, button.images.dimmed}) {
            if (picture == 0) {
                continue;
            }
            for (const std::string &fault : testsupport::BottomButtonFaults(picture, button.at.y)) {
                ADD_FAILURE() << fault;
            }
        }
    }

    ASSERT_TRUE(AdvanceUntil(
        [&] { return pane->GetButton(Pane::kHangar)->GetState() == FWButton::kNormal; }, 60000));
    Click(Centre(pane->GetButton(Pane::kHangar)));
    ASSERT_NE(pane->GetDialogs().GetHangar(), nullptr);
    host_.Advance(1500);
    std::vector<Shown> hangar;
    AHangarDialog *dialog = pane->GetDialogs().GetHangar();
    AddShown(hangar, "OK", dialog->GetOKButton());
    AddShown(hangar, "picture", dialog->GetPicture());
    AddShown(hangar, "name", dialog->GetNameBox());
    AddShown(hangar, "description", dialog->GetDescriptionBox());
    hangar.push_back({"window", XRect(94, 104, 431, 357)});
    for (int32_t i = 0; i < 6; ++i) {
        AddShown(hangar, "plane " + std::to_string(i), dialog->GetPlaneButton(i));
    }
    ExpectApart(hangar, screen, "the hangar");
    // The chosen plane's chip stands on one colour of the hangar's face, on no panel's edge.
    {
        XPixelMap face(AHangarDialog::kFace);
        XLocker lock(face);
        XRect chip;
        dialog->GetPicture()->GetBounds(chip);
        std::set<uint8_t> under;
        for (int32_t y = chip.top - 1; y <= chip.bottom; ++y) {
            for (int32_t x = chip.left - 1; x <= chip.right; ++x) {
                under.insert(*face.GetPixelAddress(x, y));
            }
        }
        EXPECT_EQ(under.size(), 1u) << "the chip sits across an edge of the hangar's face";
    }
    // The description's words end inside its box: its laid-out lines take no more than it.
    CTextBox *description = dialog->GetDescriptionBox();
    const CTextLineDesc *last = description->GetLines().Last();
    ASSERT_NE(last, nullptr);
    XRect box;
    description->GetBounds(box);
    EXPECT_LE(last->baseline + last->descent, box.Height()) << "the description runs out";
}

// What each control's tool tip must name.
struct TipWords {
    int32_t command;
    const char *words;
};
constexpr TipWords kSceneTips[] = {
    {Pane::kExit, "island"},
    {Pane::kGrowSlide, "level"},
    {Pane::kChallengeMode, "challenge"},
    {Pane::kExploreMode, "explore"},
    {Pane::kHelp, "help"},
    {Pane::kPlay, "play"},
    {Pane::kStop, "stop"},
    {Pane::kHangar, "hangar"},
    {Pane::kNewShow, "new"},
    {Pane::kOpenShow, "open"},
    {Pane::kSaveShow, "save"},
    {Pane::kSampleShow, "sample"},
};

std::string TipOf(CToolTipManager *tips, XAnimation *control) {
    const CToolTipRecord *tip = tips->GetTipOf(control);
    if (tip == nullptr) {
        return "(none)";
    }
    std::string text = CTextBuffer(tip->textId).ToXString().CStr();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST_F(AirShowWalkTest, EveryToolTipNamesTheControlItIsShownFor) {
    ASSERT_NO_FATAL_FAILURE(ToTheAirShowLocation());
    ASSERT_NO_FATAL_FAILURE(EnterFromTheIsland());
    ASSERT_TRUE(ScheduleReady());
    AirShowPane *pane = Air();
    CToolTipManager *tips = pane->GetToolTips();
    AFlightLog *log = pane->GetDialogs().GetFlightLog();
    EXPECT_NE(TipOf(tips, log->GetFlyButton()).find("fly"), std::string::npos);
    EXPECT_NE(TipOf(tips, log->GetPauseButton()).find("pause"), std::string::npos);
    EXPECT_NE(TipOf(tips, static_cast<AQAFlightLog *>(log)->GetHintButton()).find("hint"),
              std::string::npos);
    Click(Centre(pane->GetButton(Pane::kExploreMode)));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetSession().mode == Pane::kExplore; }, 5000));
    Settle();
    for (const TipWords &own : kSceneTips) {
        const std::string text = TipOf(tips, pane->GetButton(own.command));
        EXPECT_NE(text.find(own.words), std::string::npos)
            << own.command << ": \"" << text << "\" does not say \"" << own.words << "\"";
    }
    EXPECT_NE(TipOf(tips, pane->GetFleet().GetRefuelButton()).find("refuel"), std::string::npos);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_NE(TipOf(tips, pane->GetFleet().GetPlaneButton(i)).find("plane"), std::string::npos)
            << i;
    }
    const char *levels[] = {"land", "low", "middle", "high"};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NE(TipOf(tips, pane->GetFleet().GetLevelButton(i)).find(levels[i]),
                  std::string::npos)
            << i;
    }
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_NE(TipOf(tips, pane->GetFleet().GetTrickButton(i)).find("trick"), std::string::npos)
            << i;
    }
}

// Once its introductions have been said, the Air Show's first screen (challenge, its schedule up)
// and explore ask the loop for no wake-up sooner than an ambient animation's: nothing on them
// moves or sounds, and the engine and the pane's timer rest.
TEST_F(AirShowWalkTest, AtRestTheAirShowWakesNobody) {
    ASSERT_NO_FATAL_FAILURE(ToTheAirShowLocation());
    ASSERT_NO_FATAL_FAILURE(EnterFromTheIsland());
    ASSERT_TRUE(ScheduleReady());
    auto quiet = [] { return !Air()->IsPlayingMedia(0) && !Air()->IsPlayingMedia(1); };
    constexpr uint32_t kSoonest = airshowlayout::kAmbientShortestMs / 2;
    ASSERT_TRUE(AdvanceUntil(quiet));
    // The tips' mouse-move timer has seen the last click's point.
    host_.Advance(CMouseMoveTimer::kPeriodMs);
    EXPECT_GT(GetMsUntilNextTimer(), kSoonest) << "challenge";

    // Posted, as the button posts it, so that no tip waits under the mouse.
    ::PostCommand(Air(), Pane::kExploreMode);
    ASSERT_TRUE(AdvanceUntil([] { return Air()->GetSession().mode == Pane::kExplore; }, 5000));
    ASSERT_TRUE(AdvanceUntil(quiet));
    EXPECT_GT(GetMsUntilNextTimer(), kSoonest) << "explore";
}

// A row with an action tile and no plane: FLY flies the show, the row is refused and the
// check's own words say why before the show's failure is said.
TEST_F(AirShowWalkTest, FlyingARowWithoutAPlaneSaysChooseAPlaneFirst) {
    ASSERT_NO_FATAL_FAILURE(ToTheAirShowLocation());
    ASSERT_NO_FATAL_FAILURE(EnterFromTheIsland());
    ASSERT_TRUE(ScheduleReady());
    AirShowPane *pane = Air();
    AFlightLog *log = pane->GetDialogs().GetFlightLog();
    Drag(log->GetTile(8)->GetPosition() + XPoint(5, 5),
         XPoint(log->GetLeft() + 130, ALogRow::SlotTop(0) + 8));
    Click(Centre(log->GetFlyButton()));
    ASSERT_TRUE(
        AdvanceUntil([&] { return Said(Pane::kFailedKind1) || Said(Pane::kFailedKind2); }, 60000));
    const auto choose = std::find(device_.played.begin(), device_.played.end(), 690150);
    ASSERT_NE(choose, device_.played.end()) << "\"Choose a plane first.\" was not said";
}

// HINT after a failed flight lights the schedule's row of a task and says what to do with it;
// each press lights the next task's row.
TEST_F(AirShowWalkTest, AHintAfterAFailedFlightLightsATaskAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(ToTheAirShowLocation());
    ASSERT_NO_FATAL_FAILURE(EnterFromTheIsland());
    ASSERT_TRUE(ScheduleReady());
    AirShowPane *pane = Air();
    ASSERT_TRUE(Flies());
    WriteRows(false);
    Click(Centre(pane->GetDialogs().GetFlightLog()->GetFlyButton()));
    ASSERT_TRUE(
        AdvanceUntil([&] { return Said(Pane::kFailedKind1) || Said(Pane::kFailedKind2); }, 120000));
    ASSERT_TRUE(ScheduleReady());
    AScheduleDialog *schedule = pane->GetDialogs().GetSchedule();
    ASSERT_NE(schedule, nullptr);
    ASSERT_GT(schedule->GetRowCount(), 0);
    window_.Update();
    const std::vector<uint8_t> before = testsupport::ScreenPixels();
    const size_t said = device_.played.size();
    auto *qaLog = static_cast<AQAFlightLog *>(pane->GetDialogs().GetFlightLog());
    Click(Centre(qaLog->GetHintButton()));
    host_.Advance(100);
    window_.Update();
    ATaskRow *row = schedule->GetRow(0);
    EXPECT_TRUE(row->IsHighlighted()) << "the first task's row is lit";
    // The lit row's tray shows on the screen in another colour than before.
    const std::vector<uint8_t> after = testsupport::ScreenPixels();
    const XRect tray = row->GetTray().GetBoundsRect();
    size_t changed = 0;
    for (int32_t y = tray.top; y < tray.bottom; ++y) {
        for (int32_t x = tray.left; x < tray.right; ++x) {
            const size_t at = static_cast<size_t>(y * 640 + x);
            changed += before[at] != after[at] ? 1 : 0;
        }
    }
    EXPECT_GT(changed, static_cast<size_t>(tray.Width() * tray.Height() / 4))
        << "the lit row looks as it did";
    EXPECT_NE(std::find(device_.played.begin() + static_cast<std::ptrdiff_t>(said),
                        device_.played.end(), 697020),
              device_.played.end())
        << "the hint was not said";
    Frame("airshow-07-hint");
}

// HELP is said over the scene: the screen fades through black as the help starts and ends, and
// while the help is said it shows the scene as it was, not a black screen, in challenge mode and
// in explore mode.
TEST_F(AirShowWalkTest, HelpIsSaidOverTheSceneNotABlackScreen) {
    ASSERT_NO_FATAL_FAILURE(ToTheAirShowLocation());
    ASSERT_NO_FATAL_FAILURE(EnterFromTheIsland());
    ASSERT_TRUE(ScheduleReady());
    const platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    // The share of the screen's pixels that show black, as the display shows them now.
    const auto blackShare = [&display] {
        const std::vector<uint8_t> pixels = testsupport::ScreenPixels();
        size_t black = 0;
        for (uint8_t index : pixels) {
            const platform::PaletteEntry &c = display.SystemPalette()[index];
            black += c.red + c.green + c.blue < 24 ? 1 : 0;
        }
        return static_cast<double>(black) / static_cast<double>(pixels.size());
    };
    for (const int32_t mode : {Pane::kChallenge, Pane::kExplore}) {
        SCOPED_TRACE(mode);
        if (mode == Pane::kExplore) {
            ::PostCommand(Air(), Pane::kExploreMode);
            ASSERT_TRUE(
                AdvanceUntil([] { return Air()->GetSession().mode == Pane::kExplore; }, 5000));
        }
        ASSERT_TRUE(AdvanceUntil([] { return !Air()->IsPlayingMedia(1); }, 60000));
        Settle();
        const double before = blackShare();
        Click(Centre(Air()->GetButton(Pane::kHelp)));
        ASSERT_TRUE(Air()->GetSession().helpPlaying != 0);
        host_.Advance(600);
        ASSERT_TRUE(Air()->IsPlayingMedia(1)) << "the help is being said";
        EXPECT_LT(blackShare(), before + 0.05) << "while the help is said";
        Frame(mode == Pane::kChallenge ? "airshow-08-challenge-help" : "airshow-08-explore-help");
        ASSERT_TRUE(AdvanceUntil([] { return Air()->GetSession().helpPlaying == 0; }, 60000));
        Settle();
        EXPECT_LT(blackShare(), before + 0.05) << "after the help";
    }
}

// A show built in explore is there again when the child comes back from the challenges: flown
// again, it leaves the same commands, the same tasks on the schedule board and the planes where
// the show left them.
TEST_F(AirShowWalkTest, ExploresShowComesBackFromTheChallenges) {
    ASSERT_NO_FATAL_FAILURE(ToTheAirShowLocation());
    ASSERT_NO_FATAL_FAILURE(EnterFromTheIsland());
    ASSERT_TRUE(ScheduleReady());
    AirShowPane *pane = Air();
    Click(Centre(pane->GetButton(Pane::kExploreMode)));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetSession().mode == Pane::kExplore; }, 5000));
    Settle();
    const auto idle = [&] { return pane->GetGame()->GetState() == AirGame::kIdle; };
    // Plane 1 climbs to level 1, plane 3 to level 2, each flown to its end.
    for (const int32_t plane : {0, 2}) {
        const int32_t level = plane == 0 ? 1 : 2;
        ASSERT_TRUE(AdvanceUntil(idle, 60000));
        Click(Centre(pane->GetFleet().GetPlaneButton(plane)));
        ASSERT_TRUE(pane->GetFleet().GetPlaneButton(plane)->IsLatched());
        Click(Centre(pane->GetFleet().GetLevelButton(level)));
        ASSERT_TRUE(AdvanceUntil(
            [&] {
                return idle() && pane->GetFleet().GetPlaneButton(plane)->IsEnabled() &&
                       pane->GetGame()->GetPlane(plane)->GetLevel() == level;
            },
            120000))
            << "plane " << plane;
        if (pane->GetFleet().GetPlaneButton(plane)->IsLatched()) {
            Click(Centre(pane->GetFleet().GetPlaneButton(plane)));
        }
    }
    const std::vector<AGameCommand> show = pane->GetGame()->GetQueue().GetCommands();
    ASSERT_EQ(show.size(), 2u);
    const auto levels = [&] {
        std::vector<int32_t> each;
        for (int32_t plane = 0; plane < 6; ++plane) {
            each.push_back(pane->GetGame()->GetPlane(plane)->GetLevel());
        }
        return each;
    };
    const std::vector<int32_t> before = levels();
    const int32_t tasks = pane->GetGame()->GetTaskList()->GetCount();
    Frame("airshow-explore-before-challenge");

    Click(Centre(pane->GetButton(Pane::kChallengeMode)));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetSession().mode == Pane::kChallenge; }, 5000));
    ASSERT_TRUE(ScheduleReady());
    Click(Centre(pane->GetButton(Pane::kExploreMode)));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetSession().mode == Pane::kExplore; }, 5000));
    // The show flies again on the scene, as an opened one does.
    EXPECT_EQ(pane->GetGame()->GetState(), AirGame::kReplaying);
    ASSERT_TRUE(AdvanceUntil(idle, 120000));
    Settle();
    Frame("airshow-explore-after-challenge");
    EXPECT_EQ(pane->GetGame()->GetQueue().GetCommands(), show);
    EXPECT_EQ(pane->GetGame()->GetTaskList()->GetCount(), tasks);
    EXPECT_EQ(levels(), before);
    EXPECT_EQ(pane->GetButton(Pane::kSaveShow)->GetState(), FWButton::kNormal);
    for (const std::string &box : host_.GetMessageBoxes()) {
        ADD_FAILURE() << "message: " << box;
    }
}

} // namespace
