/*
 * Exercises the flight log with its real rows, trays and tiles and a recording game, while the
 * owner, the dialog host and the simulator are fakes. Tests fill rows by calls or by mouse drags
 * at screen points worked out from the log's own positions, then read back trays, marks, sounds or
 * queued commands. The flying tests go further: they tick the game by hand until the show reports
 * its end. Logs are plain pointers, so whoever opens one must also close it before the scene is
 * torn down.
 */
#include "activities/airshow/log/AFlightLog.h"

#include "activities/airshow/log/AExploreFlightLog.h"
#include "activities/airshow/log/ALogRow.h"
#include "activities/airshow/log/ALogTile.h"
#include "activities/airshow/log/ALogTray.h"
#include "activities/airshow/log/AQAFlightLog.h"
#include "game/FWLatchButton.h"
#include "tests/activities/airshow/AirGameTestSupport.h"
#include "tests/activities/airshow/PlaneScene.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace planetest;
using airtest::FakeOwner;
using airtest::RecordingGame;
using airtest::Start;

// A log whose one-shot sounds are kept.
template <typename Log> class Watched : public Log {
public:
    using Log::Log;
    std::vector<int32_t> sounds;

protected:
    // The sound is noted instead of being passed to the base, so the order of ids can be compared
    // exactly.
    void PlayDialogSound(int32_t id) override { sounds.push_back(id); }
};

// A tile's picture in a row: 20 x 19, so plane tiles sit 20 pixels apart.
constexpr int32_t kTileWidth = 20;

class FlightLogScene : public PlaneScene {
protected:
    void SetUp() override {
        PlaneScene::SetUp();
        PutShowDialogs();
    }
    void TearDown() override {
        // The owner holds plain pointers, and by now the test has closed the log they may refer
        // to; they are cleared before the scene goes.
        owner_.log = nullptr;
        owner_.simulator = nullptr;
        PlaneScene::TearDown();
    }

    template <typename Log> Watched<Log> *Open(int32_t rows) {
        auto *log = new Watched<Log>(airPane_, &game_, rows);
        // The host is set before Open so that it is in place when the posted opening work runs.
        log->SetHost(&dialogHost_);
        log->Open();
        RunPostedCallbacks(); // the slide
        return log;
    }
    // The screen point of a plane tile (code 1-6) in a row of the log.
    static XPoint PlaneTileIn(const AFlightLog &log, int32_t row, int32_t code) {
        // Tile codes start at 1 but trays count planes from 0. The position is read at the time of
        // the call, so the point follows a tile that has shifted within its row.
        const XSpriteAnimation *tile = log.GetRow(row)->GetTray().GetPlaneTile(code - 1);
        return tile->GetPosition() + XPoint(5, 5);
    }
    static XPoint PaletteTile(const AFlightLog &log, int32_t code) {
        return log.GetTile(code)->GetPosition() + XPoint(5, 5);
    }
    static XPoint RowPoint(const AFlightLog &log, int32_t row, int32_t x = 130) {
        // The default x falls on the bare part of a row. In the explore log, with its left at 77,
        // it gives 207: six plane tiles from 86 end before 206, and the action tile starts at 232.
        // A press there takes hold of the row, not of a tile.
        return XPoint(log.GetLeft() + x, ALogRow::SlotTop(row) + 8);
    }
    static std::vector<int32_t> Marks(const AFlightLog &log) {
        std::vector<int32_t> marks;
        for (int32_t i = 0; i < log.GetRowCount(); ++i) {
            marks.push_back(log.GetRow(i)->GetTray().GetMark());
        }
        return marks;
    }
    static void SetMarks(AFlightLog &log, int32_t mark) {
        // Marking the whole log first lets a test see from which row on an edit clears the marks.
        for (int32_t i = 0; i < log.GetRowCount(); ++i) {
            log.GetRow(i)->GetTray().SetMark(mark);
        }
    }

    FakeOwner owner_;
    // The game is built with the owner's address, so owner_ has to be declared before it.
    RecordingGame game_{&owner_};
    airtest::FakeDialogHost dialogHost_;
};

// --- rows to commands -----------------------------------------------------------------------

struct RowCase {
    const char *name;
    // Chooses the log type and is also passed to Fly, where true leaves out rows that lack planes
    // or an action.
    bool explore;
    std::vector<int32_t> planes; // tile codes 1-6
    std::optional<int32_t> action;
    // The command queued, or none when the row is skipped.
    std::optional<AGameCommand> expected;
};

AGameCommand Expect(std::vector<int32_t> planes, uint32_t kind, uint16_t arg) {
    // Planes are counted from 0 here, as in the game's commands, whereas the rows use tile codes
    // from 1.
    return airtest::Command(std::move(planes), kind, arg);
}

class RowsToCommands : public FlightLogScene, public testing::WithParamInterface<RowCase> {};

TEST_P(RowsToCommands, OneRowMakesItsCommand) {
    const RowCase &c = GetParam();
    airtest::StartAt(game_, owner_, Start{});
    // The explore log opens 15 rows, of which 14 stay blank. Fly(true) skips those, so in either
    // log the queue holds at most the command of row 0.
    AFlightLog *log = c.explore ? static_cast<AFlightLog *>(Open<AExploreFlightLog>(15))
                                : static_cast<AFlightLog *>(Open<AQAFlightLog>(1));
    ALogRow &row = *log->GetRow(0);
    for (int32_t code : c.planes) {
        row.AddPlaneTile(code);
    }
    if (c.action) {
        row.SetActionTile(*c.action);
    }
    log->Fly(c.explore);
    const std::vector<AGameCommand> queued = game_.GetQueue().GetCommands();
    if (!c.expected) {
        EXPECT_TRUE(queued.empty());
    } else {
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0], *c.expected);
    }
    // The show starts and the log locks even when the row was skipped and the queue is empty.
    EXPECT_EQ(game_.GetState(), AirGame::kPlayingShow);
    EXPECT_TRUE(log->IsLocked());
    log->Close();
}

// Tile codes turn into commands by offset: planes 1 and 3 become 0 and 2, action 9 becomes
// altitude 2, and actions 12 and 20 become tricks 1 and 9. Action 0 is refuelling, a real action
// that must not be taken for a missing one.
INSTANTIATE_TEST_SUITE_P(
    Table, RowsToCommands,
    testing::Values(
        RowCase{"PlanesAndLevel", false, {1, 3}, 9, Expect({0, 2}, AGameCommand::CmdAltitude, 2)},
        RowCase{
            "ExplorePlanesAndLevel", true, {1, 3}, 9, Expect({0, 2}, AGameCommand::CmdAltitude, 2)},
        RowCase{
            "PlanesWithoutAction", false, {2}, std::nullopt, Expect({1}, AGameCommand::CmdNone, 0)},
        RowCase{"ExplorePlanesWithoutAction", true, {2}, std::nullopt, std::nullopt},
        RowCase{"ActionAlone", false, {}, 12, Expect({}, AGameCommand::CmdTrick, 1)},
        RowCase{"ExploreActionAlone", true, {}, 12, std::nullopt},
        RowCase{"Refuel", false, {6}, 0, Expect({5}, AGameCommand::CmdRefuel, 0)},
        RowCase{"TrickNine", false, {4}, 20, Expect({3}, AGameCommand::CmdTrick, 9)},
        RowCase{"AboveTwentyIsNone", false, {4}, 25, Expect({3}, AGameCommand::CmdNone, 0)},
        RowCase{"ExploreAboveTwentyIsSkipped", true, {4}, 25, std::nullopt}),
    [](const testing::TestParamInfo<RowCase> &row) { return std::string(row.param.name); });

TEST(LogTileCode, NumbersAboveTwentyMeanNoAction) {
    // 20 is the last code kept as it is; 21 and anything larger come out as 21.
    EXPECT_EQ(LogTileCode(20), 20);
    EXPECT_EQ(LogTileCode(21), 21);
    EXPECT_EQ(LogTileCode(400), 21);
    // The tables differ only in the tricks.
    EXPECT_EQ(LogTileDescriptor(11, false).palette, 600221);
    EXPECT_EQ(LogTileDescriptor(11, true).palette, 600230);
    // Table B's tray pictures advance by two for each trick: code 11 has 600276, and code 19,
    // eight further on, has 600276 + 16.
    EXPECT_EQ(LogTileDescriptor(19, true).tray, 600276 + 12 + 4);
    EXPECT_EQ(LogTileDescriptor(19, false).x, 46 + 14 + 112);
    EXPECT_EQ(LogTileDescriptor(7, true).palette, 600220);
    // Code 20 is still an action, unlike 21, but its palette picture is 0.
    EXPECT_EQ(LogTileDescriptor(20, false).palette, 0);
}

// --- opening, drags ---------------------------------------------------------------------------

TEST_F(FlightLogScene, TheProblemLogOpensLockedWithItsPaletteAndRows) {
    Start start;
    start.usesFuel = false;
    airtest::StartAt(game_, owner_, start);
    auto *log = Open<AQAFlightLog>(20);
    EXPECT_EQ(log->GetRowCount(), 15) << "a longer show still opens 15 rows";
    EXPECT_EQ(log->GetHomeRect(), XRect(308, -5, 547, 360));
    // Slots are 21 pixels apart from 27 down, so row 3 lies at 27 + 3 x 21 = 90.
    EXPECT_EQ(log->GetRow(3)->GetTray().GetPosition(), XPoint(317, 27 + 63));
    EXPECT_EQ(log->GetTile(4)->GetPosition(), XPoint(308 + 8 + 87, 366));
    EXPECT_EQ(log->GetTile(19)->GetPosition(), XPoint(308 + 46 + 14 + 112, 433));
    EXPECT_EQ(log->GetTile(19)->GetSpriteID(), 600229) << "unlimited fuel: table A";
    EXPECT_FALSE(log->GetShared().IsTableB());
    EXPECT_EQ(log->GetFlyButton()->GetState(), FWButton::kDimmed);
    EXPECT_EQ(log->GetHintButton()->GetState(), FWButton::kAlternate);
    EXPECT_EQ(log->GetPauseButton()->GetState(), FWButton::kHidden);
    EXPECT_TRUE(log->IsLocked());
    EXPECT_EQ(log->GetPointer()->GetPosition(), XPoint(308 + 219, 6));
    EXPECT_TRUE(log->GetRow(14)->GetTray().IsVisible());

    // Opening may already have played sounds, so the refused drag is judged by the count not
    // growing.
    const int32_t sounds = static_cast<int32_t>(log->sounds.size());
    Drag(PaletteTile(*log, 2), RowPoint(*log, 0));
    EXPECT_FALSE(log->GetRow(0)->GetTray().HasPlane(1)) << "a locked log takes no tiles";
    EXPECT_EQ(static_cast<int32_t>(log->sounds.size()), sounds);

    log->Close();
}

TEST_F(FlightLogScene, LimitedFuelChoosesTableBForThePaletteAndTheTrays) {
    Start start;
    start.usesFuel = true;
    airtest::StartAt(game_, owner_, start);
    // The skip comes before the log is opened, so there is nothing left to close.
    if (game_.IsFuelUnlimited()) {
        GTEST_SKIP() << "the fixture problem has unlimited fuel";
    }
    auto *log = Open<AExploreFlightLog>(15);
    EXPECT_TRUE(log->GetShared().IsTableB());
    EXPECT_EQ(log->GetTile(11)->GetSpriteID(), 600230);
    log->GetRow(0)->SetActionTile(11);
    EXPECT_EQ(log->GetRow(0)->GetTray().GetActionTile()->GetSpriteID(), 600276);
    log->Close();
}

class TileDrags : public FlightLogScene {
protected:
    void SetUp() override {
        FlightLogScene::SetUp();
        airtest::StartAt(game_, owner_, Start{});
        log_ = Open<AExploreFlightLog>(15);
        // Sounds of the opening are dropped, so the tests compare just what their own drags play.
        log_->sounds.clear();
    }
    void TearDown() override {
        // The log has to close while the game, the host and the scene it works with still exist.
        log_->Close();
        FlightLogScene::TearDown();
    }
    Watched<AExploreFlightLog> *log_ = nullptr;
};

TEST_F(TileDrags, APaletteTileDroppedOnARowJoinsItSideBySide) {
    // Plane 3 is dropped before plane 1, yet plane 1 ends up in front: tiles are placed by plane
    // number, not by order of arrival. Row 1 lies at 27 + 21 = 48, and the second tile at 86 + 20
    // = 106.
    Drag(PaletteTile(*log_, 3), RowPoint(*log_, 1));
    Drag(PaletteTile(*log_, 1), RowPoint(*log_, 1));
    Drag(PaletteTile(*log_, 15), RowPoint(*log_, 1));
    const ALogTray &tray = log_->GetRow(1)->GetTray();
    EXPECT_TRUE(tray.HasPlane(0));
    EXPECT_TRUE(tray.HasPlane(2));
    EXPECT_EQ(tray.GetPlaneTile(0)->GetPosition(), XPoint(86, 48)) << "plane 1 first";
    EXPECT_EQ(tray.GetPlaneTile(2)->GetPosition(), XPoint(86 + kTileWidth, 48));
    EXPECT_EQ(tray.GetActionCode(), 15);
    EXPECT_EQ(tray.GetActionTile()->GetPosition(), XPoint(77 + 155, 48));
    EXPECT_EQ(tray.GetActionTile()->GetSpriteID(), 600276 + 6 + 2) << "limited fuel: table B";
    // Each of the three drags plays a pick-up sound and then the sound of a drop on a row.
    EXPECT_EQ(log_->sounds, (std::vector<int32_t>{600178, 600179, 600178, 600179, 600178, 600179}));
    EXPECT_FALSE(log_->GetTile(3)->GetDragSprite()->IsVisible());
}

TEST_F(TileDrags, APlaneDroppedOnARowHoldingItOnlyClearsMarksFromThere) {
    log_->GetRow(1)->AddPlaneTile(4);
    SetMarks(*log_, AGameCommand::kFlown);
    log_->sounds.clear();
    // The row already has this plane, so the tray does not change, but the drop still counts as an
    // edit: marks go from row 1 down, and row 0 keeps its 1.
    Drag(PaletteTile(*log_, 4), RowPoint(*log_, 1));
    EXPECT_EQ(log_->GetRow(1)->GetTray().GetPlaneTile(3)->GetPosition(), XPoint(86, 48));
    std::vector<int32_t> marks(15, 0);
    marks[0] = 1;
    EXPECT_EQ(Marks(*log_), marks);
    EXPECT_EQ(log_->sounds, (std::vector<int32_t>{600178, 600179}));
}

TEST_F(TileDrags, ATileTakenOutAndDroppedOutsideLeavesTheRow) {
    ALogRow &row = *log_->GetRow(2);
    row.AddPlaneTile(2);
    row.AddPlaneTile(5);
    SetMarks(*log_, AGameCommand::kRefused);
    log_->sounds.clear();
    Drag(PlaneTileIn(*log_, 2, 2), XPoint(600, 200));
    EXPECT_FALSE(row.GetTray().HasPlane(1));
    EXPECT_TRUE(row.GetTray().HasPlane(4));
    std::vector<int32_t> marks(15, 0);
    // The edit was in row 2, so the two rows above it keep their marks.
    marks[0] = marks[1] = 2;
    EXPECT_EQ(Marks(*log_), marks);
    EXPECT_EQ(log_->sounds, (std::vector<int32_t>{600178, 600180}));
    // With the drag over, no row is remembered as the tile's source.
    EXPECT_EQ(log_->GetSourceRow(), -1);

    // The gap closes at the next look at the rows.
    Drag(PaletteTile(*log_, 6), RowPoint(*log_, 4));
    EXPECT_EQ(row.GetTray().GetPlaneTile(4)->GetPosition().x, 86);
}

TEST_F(TileDrags, ATileMovedFromOneRowToAnother) {
    log_->GetRow(0)->SetActionTile(9);
    // Four pixels in from the corner puts the press on the action tile itself, so the tile is
    // dragged and not its row.
    Drag(log_->GetRow(0)->GetTray().GetActionTile()->GetPosition() + XPoint(4, 4),
         RowPoint(*log_, 5));
    EXPECT_EQ(log_->GetRow(0)->GetTray().GetActionCode(), ALogTile::kNoAction);
    EXPECT_EQ(log_->GetRow(5)->GetTray().GetActionCode(), 9);
}

TEST_F(TileDrags, ARowDraggedBelowTheLastSlotSettlesThere) {
    ALogRow *first = log_->GetRow(0);
    ALogRow *second = log_->GetRow(1);
    first->AddPlaneTile(1);
    SetMarks(*log_, AGameCommand::kFlown);
    log_->sounds.clear();

    // The last slot's top is 27 + 21 x 14 = 321, so a tray at 350 is past it. SnappedTop tells
    // this by returning the slot's top negated. The row then goes back to slot 0, so that the drag
    // starts from a settled log.
    first->GetTray().MoveTo(XPoint(86, 350));
    EXPECT_EQ(first->SnappedTop(), -(27 + 21 * 14)) << "beyond the rows: the last slot";
    first->MoveToSlot(0);

    Drag(RowPoint(*log_, 0), XPoint(130, 470));
    // GetRow looks rows up by their slot, while the pointers stay with the rows themselves. The
    // dragged row is now found at 14, and the rest have moved up by one.
    EXPECT_EQ(log_->GetRow(14), first);
    EXPECT_EQ(log_->GetRow(0), second);
    EXPECT_EQ(first->GetSlot(), 14);
    EXPECT_EQ(first->GetTray().GetPosition(), XPoint(86, 27 + 21 * 14));
    EXPECT_EQ(first->GetTray().GetPlaneTile(0)->GetPosition(), XPoint(86, 27 + 21 * 14));
    EXPECT_EQ(second->GetTray().GetPosition(), XPoint(86, 27));
    EXPECT_FALSE(first->GetTray().IsLifted());
    std::vector<int32_t> marks(15, 1);
    // The moved row loses its mark; the rows that just shifted up keep theirs.
    marks[14] = 0;
    EXPECT_EQ(Marks(*log_), marks);
    EXPECT_EQ(log_->sounds, (std::vector<int32_t>{600176, 600177}));
}

TEST_F(TileDrags, ALockedLogIgnoresPressesOnRowsAndTiles) {
    log_->GetRow(0)->AddPlaneTile(1);
    log_->LockEditing();
    // The three drags cover the three kinds of press: a tile in a row, the row itself and a
    // palette tile.
    Drag(PlaneTileIn(*log_, 0, 1), XPoint(600, 200));
    Drag(RowPoint(*log_, 0), XPoint(130, 470));
    Drag(PaletteTile(*log_, 2), RowPoint(*log_, 3));
    EXPECT_TRUE(log_->GetRow(0)->GetTray().HasPlane(0));
    EXPECT_EQ(log_->GetRow(0)->GetSlot(), 0);
    EXPECT_FALSE(log_->GetRow(3)->GetTray().HasPlane(1));
    EXPECT_TRUE(log_->sounds.empty());
    // After LockEditing the pause button is in its normal state, whereas a problem log that has
    // just opened is locked with the button hidden.
    EXPECT_EQ(log_->GetPauseButton()->GetState(), FWButton::kNormal);
}

TEST_F(TileDrags, FilledFromCommandsTheRowsShowPlanesActionsAndMarks) {
    AGameCommandList commands;
    AGameCommand climb = airtest::Command({0, 2}, AGameCommand::CmdAltitude, 3);
    climb.SetStatus(AGameCommand::kCutShort);
    commands.Append(climb);
    commands.Append(airtest::Command({5}, AGameCommand::CmdTrick, 9));
    commands.Append(airtest::Command({1}, AGameCommand::CmdRefuel, 0));
    // Commands turn back into tile codes, the reverse of flying: altitude 3 gives 10, trick 9
    // gives 20 and refuelling gives 0. A command's status becomes its row's mark.
    log_->FillFromCommands(commands);
    EXPECT_TRUE(commands.IsRewound());
    const ALogTray &first = log_->GetRow(0)->GetTray();
    EXPECT_TRUE(first.HasPlane(0));
    EXPECT_TRUE(first.HasPlane(2));
    EXPECT_EQ(first.GetActionCode(), 10);
    EXPECT_EQ(first.GetMark(), AGameCommand::kCutShort);
    EXPECT_EQ(log_->GetRow(1)->GetTray().GetActionCode(), 20);
    EXPECT_EQ(log_->GetRow(2)->GetTray().GetActionCode(), 0);
    // Three commands fill rows 0 to 2, so row 3 stays without an action.
    EXPECT_EQ(log_->GetRow(3)->GetTray().GetActionCode(), ALogTile::kNoAction);
}

TEST_F(TileDrags, ClosingAppliesTheRowsAtOnce) {
    log_->GetRow(0)->AddPlaneTile(1);
    log_->GetRow(0)->SetActionTile(8);
    log_->SendCommand(AFlightLog::kClose);
    RunPostedCallbacks();
    // The plane reaches its level without a single tick of the game. The test's pane merely
    // records the close command, so the log is still there for TearDown to close.
    EXPECT_EQ(game_.GetPlane(0)->GetLevel(), 1);
    // The pane closes the dialogs.
    EXPECT_EQ(std::count(airPane_->commands.begin(), airPane_->commands.end(), AFlightLog::kClose),
              1);
}

// --- with the engine --------------------------------------------------------------------------

class FlyingLog : public FlightLogScene {
protected:
    // Ticks until the show reports its end; false when it never does.
    bool FlyUntilEnded(int32_t limit = 80) {
        // The limit turns a show that never ends into a failed test instead of an endless loop.
        for (int32_t i = 0; i < limit; ++i) {
            game_.Fire();
            if (!owner_.Named("ended").empty()) {
                return true;
            }
        }
        return false;
    }
    airtest::FakeSimulator simulator_;
};

TEST_F(FlyingLog, TheFlyButtonQueuesEveryRowAndTheEngineMovesPointerAndMarks) {
    Start start;
    // Plane 1, whose tile code is 2, starts with much less fuel than the others.
    start.fuel = {10, 2, 10, 10, 10, 10};
    airtest::StartAt(game_, owner_, start);
    auto *log = Open<AQAFlightLog>(4);
    owner_.log = log;
    owner_.simulator = &simulator_;
    log->GetRow(0)->AddPlaneTile(1);
    log->GetRow(0)->SetActionTile(8);
    log->GetRow(1)->AddPlaneTile(1);
    log->GetRow(1)->SetActionTile(8); // already there: refused
    log->GetRow(2)->AddPlaneTile(2);
    log->GetRow(2)->SetActionTile(8); // runs dry
    // This log opens locked and with its fly button dimmed, so both must be undone before the
    // click can work.
    log->ResetButtons();
    log->UnlockEditing();

    Click(AFlightLog::FlyButtonAt(AQAFlightLog::kLeft) + XPoint(5, 5));
    RunPostedCallbacks();
    EXPECT_TRUE(log->GetFlyButton()->IsLatched());
    EXPECT_EQ(game_.GetState(), AirGame::kPlayingShow);
    EXPECT_EQ(game_.GetQueue().GetCount(), 4) << "the problem log queues its blank row too";
    EXPECT_TRUE(log->IsLocked());
    EXPECT_FALSE(log->GetShared().IsTileDragAllowed());
    EXPECT_EQ(log->GetPointer()->GetSpriteID(), AFlightLog::kPointerFlying);
    EXPECT_EQ(log->GetPauseButton()->GetState(), FWButton::kNormal);
    EXPECT_EQ(log->GetHintButton()->GetState(), FWButton::kHidden);
    EXPECT_EQ(dialogHost_.help, (std::vector<bool>{false}));
    EXPECT_EQ(dialogHost_.cleared, 1);
    Frame("flightlog-before");

    // The fuel runs out only after the simulator has been shown something, so row 0 is already
    // under way. The 1 put in the dry set is the plane index of tile code 2, used in row 2.
    for (int32_t i = 0; i < 40 && simulator_.shown.empty(); ++i) {
        game_.Fire();
    }
    simulator_.dry.insert(1);
    ASSERT_TRUE(FlyUntilEnded());
    EXPECT_EQ(Marks(*log), (std::vector<int32_t>{1, 0, 3, 0}))
        << "refused and blank rows are not marked";
    // After the show the pointer stands one past the last of the four rows. Its height is 6 for
    // row 0 plus 4 x 21, which is the 90 checked next.
    EXPECT_EQ(log->GetPointerRow(), 4);
    EXPECT_EQ(log->GetPointer()->GetPosition(), XPoint(308 + 219, 27 + 63));
    Frame("flightlog-end");

    // Released, the fly button applies whatever is left at once.
    Click(AFlightLog::FlyButtonAt(AQAFlightLog::kLeft) + XPoint(5, 5));
    RunPostedCallbacks();
    EXPECT_FALSE(log->GetFlyButton()->IsLatched());
    log->Close();
}

TEST_F(FlyingLog, AShowLengthOfTwentyOpensFifteenRowsAndFliesThem) {
    airtest::StartAt(game_, owner_, Start{});
    auto *log = Open<AQAFlightLog>(20);
    owner_.log = log;
    // Two planes to each air level, the highest first, then blank rows.
    for (int32_t i = 0; i < 6; ++i) {
        // The actions run 10, 10, 9, 9, 8, 8, that is levels 3, 3, 2, 2, 1, 1. The last plane,
        // index 5, therefore ends at level 1.
        log->GetRow(i)->AddPlaneTile(1 + i);
        log->GetRow(i)->SetActionTile(10 - i / 2);
    }
    log->Fly(false);
    EXPECT_EQ(game_.GetQueue().GetCount(), 15);
    // Fifteen commands, nine of them blank, get more ticks than the default limit of 80.
    ASSERT_TRUE(FlyUntilEnded(200));
    EXPECT_EQ(log->GetPointerRow(), 15);
    std::vector<int32_t> marks(15, 0);
    std::fill_n(marks.begin(), 6, 1);
    EXPECT_EQ(Marks(*log), marks);
    EXPECT_EQ(game_.GetPlane(5)->GetLevel(), 1);
    // The pointer may rest one past the last row, so 40 is cut to 15 and not to 14. A marker set
    // from there lands in row 14, the last one.
    log->SetPointerRow(40);
    EXPECT_EQ(log->GetPointerRow(), 15) << "kept within the rows";
    log->SetCurrentRowMarker(2);
    EXPECT_EQ(log->GetRow(14)->GetTray().GetMark(), 2);
    log->Close();
}

TEST_F(FlyingLog, PauseSuspendsTheEngineAndHintAsksThePane) {
    airtest::StartAt(game_, owner_, Start{});
    auto *log = Open<AQAFlightLog>(3);
    log->SendCommand(AFlightLog::kHint);
    EXPECT_EQ(dialogHost_.hints, 1);
    log->ResetButtons();
    log->GetPauseButton()->SetState(FWButton::kNormal, true);
    // The hint button takes this click. Had the pause button latched here, the next click would
    // have released it and the check below would fail.
    Click(AFlightLog::SideButtonAt(AQAFlightLog::kLeft) + XPoint(5, 5));
    RunPostedCallbacks();
    // The hint button stands where the pause button does and is in front of it.
    log->GetHintButton()->SetState(FWButton::kHidden, true);
    Click(AFlightLog::SideButtonAt(AQAFlightLog::kLeft) + XPoint(5, 5));
    RunPostedCallbacks();
    EXPECT_TRUE(log->GetPauseButton()->IsLatched());
    EXPECT_TRUE(game_.IsSuspended());
    // The same spot now releases the latched pause button, and the engine runs on.
    Click(AFlightLog::SideButtonAt(AQAFlightLog::kLeft) + XPoint(5, 5));
    RunPostedCallbacks();
    EXPECT_FALSE(game_.IsSuspended());
    log->Close();
}

} // namespace
