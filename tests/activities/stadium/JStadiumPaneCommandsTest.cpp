// The Stadium pane's commands: the order in which they are taken, modes and kinds, step back,
// hints, sample set-ups, saving and opening set-ups (with stand-ins for the dialogs), the guide.

#include "activities/services/files/FileDialogRunners.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "activities/stadium/JStadiumPane.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/dialogs/StadiumSetUpFile.h"
#include "activities/stadium/machines/FSM.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "framework/core/XInFileStream.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWButton.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "tests/activities/stadium/StadiumPaneTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace stadpanetest;

namespace {

// The trailing space is part of the type, as a four-character code needs its fourth character.
constexpr uint32_t kSampleType = MakeFourCharCode("SAV ");

// A payload as the streams write it here: the stream header, the tag, then `entries` seats.
std::string Payload(int32_t tag, const std::vector<int16_t> &entries) {
    // The length is given because the first byte is zero and the text would otherwise be empty.
    // The 2 stands low byte first, which sets the order for the rest.
    std::string bytes("\x00\x01\x02\x00", 4);
    // Low byte first: 100010 is 0x000186AA and becomes AA 86 01 00.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((static_cast<uint32_t>(tag) >> shift) & 0xFF));
    }
    for (int16_t entry : entries) {
        // An empty seat, -1, becomes FF FF.
        bytes.push_back(static_cast<char>(static_cast<uint16_t>(entry) & 0xFF));
        bytes.push_back(static_cast<char>(static_cast<uint16_t>(entry) >> 8));
    }
    return bytes;
}

// 49 entries, all empty but the given seats.
std::vector<int16_t> Seats(std::initializer_list<std::pair<int32_t, int16_t>> placed) {
    // One entry for each cell of the grid, 0 to 48, with -1 for an empty one.
    std::vector<int16_t> entries(49, -1);
    for (const auto &[cell, machine] : placed) {
        entries[static_cast<size_t>(cell)] = machine;
    }
    return entries;
}

// Fails like a full disk once `limit` bytes of the body were written.
class FullDiskStream : public XOutFileStream {
public:
    FullDiskStream(const XFileSpec &file, int32_t limit)
        : XOutFileStream(file, 0, 0, false), limit_(limit) {}

protected:
    // The count is raised before the check, so a write that would cross the limit is refused
    // whole: with a limit of 40, byte 40 still passes and byte 41 throws. The exception is the
    // kind a real full disk gives, which lets the pane's own error handling run.
    void WriteBytes(const void *buffer, int32_t count) override {
        written_ += count;
        if (written_ > limit_) {
            throw CFileException(CFileException::diskFull, "set-up", "the disk is full");
        }
        XOutFileStream::WriteBytes(buffer, count);
    }

private:
    int32_t limit_;
    int32_t written_ = 0;
};

// Drives an opened pane by command numbers and looks at the model, the queue and the recorded
// media afterwards. A test begins in free play, kind 1, with the module's start command already
// delivered.
class JStadiumPaneCommandsTest : public StadiumScene {
protected:
    void SetUp() override {
        StadiumScene::SetUp();
        fetcher_->Put(kPcxImageType, stadiumids::kBackground, Pcx(640, 480, 11));
        fetcher_->Put(kText, stadiumids::kBadSetUpText, "That set-up cannot be read.");
        fetcher_->Put(kText, kDiskFullText, "The disk is full.");
        // The pictures the tests look at: a missing one would leave its sprite empty.
        std::vector<int32_t> pictures = {100172, 100193, 100175, 100168, 100135, 100138};
        for (const stadiumlayout::ControlLayout &control : stadiumlayout::kGuideControls) {
            pictures.push_back(control.images.normal);
            pictures.push_back(control.images.pressed);
        }
        // The palette shows a machine by the picture of its initial state, so the tests can tell
        // the kinds apart by these ids.
        for (int32_t machine = 1; machine <= 12; ++machine) {
            pictures.push_back(StateMediaId(InitialStateOf(machine)));
        }
        for (int32_t id : pictures) {
            fetcher_->Put(kPcxImageType, id, Pcx(8, 8, 3));
        }
        stadium_ = OpenStadium();
        ASSERT_NE(stadium_, nullptr);
        // Unchecked: it relies on the test module making a RecordingPane.
        pane_ = static_cast<RecordingPane *>(stadium_->GetPane());
        // The start command is still posted at this point. Left there, it would arrive in the
        // middle of a test's first command.
        RunPostedCallbacks();
        Command(20002); // free play, kind 1
        // Drops what the set-up itself caused, so that a test sees only its own commands.
        commands_.clear();
    }

    // Handles a command and then lets the posted callbacks run, as handling may do no more than
    // queue the work. Tests that want to see the queue before it is worked off call HandleCommand
    // themselves.
    void Command(int32_t command) {
        pane_->HandleCommand(command, nullptr);
        RunPostedCallbacks();
    }
    // The model keeps the placed count apart from the grid, so both are changed here. The cell
    // should be empty, or the count would go up without another machine on the grid.
    void Place(int32_t machine, int32_t cell) {
        pane_->Model().GetCurrent()->PlaceMachine(machine, cell);
        pane_->Model().SetPlacedCount(pane_->Model().GetPlacedCount() + 1);
    }
    // Gives -1 both for a cell without a machine object and for one whose object is cleared, since
    // a cleared FSM has machine number -1.
    int32_t MachineAt(int32_t cell) const {
        const FSM *machine = pane_->Model().GetCurrent()->CellMachine(cell);
        return machine != nullptr ? machine->GetMachine() : -1;
    }
    // Cells come in rising order, so expected lists have to be written that way too.
    std::vector<int32_t> Occupied() const {
        std::vector<int32_t> cells;
        for (int32_t cell = 0; cell < 49; ++cell) {
            if (MachineAt(cell) != -1) {
                cells.push_back(cell);
            }
        }
        return cells;
    }
    // Action codes in queue order, front first. The queue is only read.
    std::vector<int32_t> Queued() const {
        std::vector<int32_t> codes;
        for (const SPaneAction &action : pane_->Queue().GetActionQueue()) {
            codes.push_back(action.code);
        }
        return codes;
    }
    void UntilAnimationsEnd() {
        // The limit of 10000 keeps an animation that never ends from hanging the test.
        for (int32_t waited = 0; pane_->Queue().IsAnimating() != 0 && waited < 10000;
             waited += 10) {
            host_.Advance(10);
        }
    }
    size_t Boxes() const { return host_.GetMessageBoxes().size(); }
    std::string File(const std::string &name) const {
        // The set-ups get a folder of their own, which lets a test count the files in it and
        // notice leftovers.
        std::filesystem::create_directories(tempDir_.Path() / "works");
        return (tempDir_.Path() / "works" / name).string();
    }
    // The dialogs' stand-ins: the save one writes a header as the runner does.
    void SaveTo(const std::string &path) {
        // Runs in place of the dialog. It checks that the pane has marked a file dialog as open by
        // then, writes the header with the thumbnail it was given, and hands the open stream back
        // for the pane to add the set-up.
        pane_->saveDialog = [this, path](std::unique_ptr<XPixelMap> thumbnail) {
            EXPECT_EQ(pane_->Model().Visit().IsFileDialogOpen(), 1);
            EXPECT_EQ(thumbnail->GetSize(), XSize(64, 64));
            auto out =
                std::make_unique<XOutFileStream>(XFileSpec(XString(path.c_str())), 0, 0, false);
            SFileInfo info;
            info.thumbnail = std::move(thumbnail);
            info.title = XString("mine");
            WriteFileInfo(*out, info);
            return out;
        };
    }
    // Reading the thumbnail moves the stream past the header, so the pane receives it standing at
    // the set-up's tag.
    void OpenFrom(const std::string &path) {
        pane_->openDialog = [this, path]() -> std::unique_ptr<XInStream> {
            EXPECT_EQ(pane_->Model().Visit().IsFileDialogOpen(), 1);
            auto in = std::make_unique<XInFileStream>(XFileSpec(XString(path.c_str())), false);
            ReadThumbnail(*in);
            return in;
        };
    }

    TestStadiumModule *stadium_ = nullptr;
    RecordingPane *pane_ = nullptr;
};

// ---- The order of handling ------------------------------------------------------------------

TEST_F(JStadiumPaneCommandsTest, ACommandWaitsBehindPlayingMediaWhileTheWayHomeGoesAtOnce) {
    Place(3, 10);
    // This medium counts as playing until EndMedia is called, so the queue stays blocked for as
    // long as the test needs.
    pane_->heldMedia = {120000};
    pane_->QueueAction(41);
    pane_->RunNextAction();
    ASSERT_EQ(pane_->Queue().IsWaitingForMedia(), 1);
    // Clearing the grid would show at once in the occupied cells, which makes this command a good
    // witness that it is still waiting.
    Command(20021);
    EXPECT_EQ(Occupied(), std::vector<int32_t>{10}) << "cleared before its turn";
    ASSERT_EQ(pane_->Queue().GetActionQueue().size(), 1u);
    EXPECT_EQ(pane_->Queue().GetActionQueue().front().command, 20021);

    // The end of the medium frees the queue, and the waiting command then runs without a further
    // call.
    pane_->EndMedia();
    EXPECT_TRUE(Occupied().empty());
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 0);
    EXPECT_TRUE(pane_->Queue().GetActionQueue().empty());

    pane_->QueueAction(41);
    pane_->RunNextAction();
    // Called without running the callbacks: the leaving flag must be set by the call itself,
    // although a medium is still being waited for.
    pane_->HandleCommand(stadiumids::kBackToIsland, nullptr);
    EXPECT_EQ(pane_->Model().Visit().IsLeaving(), 1);
    EXPECT_EQ(pane_->Queue().GetActionQueue().size(), 0u) << "not queued";
    // While leaving, the guide's own posts are swallowed.
    pane_->HandleCommand(stadiumids::kGuideKind1, nullptr);
    EXPECT_TRUE(pane_->Queue().GetActionQueue().empty());
    EXPECT_EQ(pane_->Guide().GetControl(17701), nullptr);
}

TEST_F(JStadiumPaneCommandsTest, AnyCommandStopsARunFirst) {
    Place(3, 10);
    // Set by hand, with no steps taken: the test is only about the flag being dropped by a
    // command.
    pane_->Model().Flags().SetRunMode(1);
    Command(20013);
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 0);
}

TEST_F(JStadiumPaneCommandsTest, EnteringProblemsKeepsTheKindsStateAndQueuesTheEntry) {
    // The later entry is a shortened form of the first one: seven of its eighteen actions, in the
    // same order.
    const std::vector<int32_t> laterEntry = {15, 2, 3, 53, 10, 20, 16};
    pane_->Model().SetKind(2);
    Place(9, 4);
    pane_->Model().SetFirstProblemEntry(0);
    // The callbacks are not run, so the complete queue can still be seen together with the posted
    // command that will work it off.
    pane_->HandleCommand(20003, nullptr);
    EXPECT_EQ(Queued(), laterEntry);
    EXPECT_EQ(pane_->Queue().IsCommandPosted(), 1);
    EXPECT_EQ(pane_->Model().GetMode(), StadiumModel::kProblems);
    EXPECT_EQ(pane_->Model().GetEntryKind(), 2);
    // Entering problems puts the free-play grid and its count away under the kind that was
    // showing, here 2.
    const StadiumModel::SavedRun &kept = pane_->Model().KindRun(2);
    EXPECT_EQ(kept.empty, 0);
    EXPECT_EQ(kept.placedCount, 1);
    EXPECT_NE(kept.current->CellMachine(4), nullptr);

    // Back in free play: the problem's grid is kept and kind 2's comes back.
    pane_->Model().GetCurrent()->ClearAll();
    pane_->Model().GetCurrent()->PlaceMachine(1, 30);
    pane_->Model().SetPlacedCount(0);
    pane_->Commands().EnterFreePlay();
    EXPECT_EQ(pane_->Model().GetKind(), 2);
    EXPECT_EQ(Occupied(), std::vector<int32_t>{4});
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 1);
    EXPECT_EQ(pane_->Model().IsEditingEnabled(), 1);
    EXPECT_NE(pane_->Model().ProblemRun().current->CellMachine(30), nullptr);
}

TEST_F(JStadiumPaneCommandsTest, TheModulesFirstCommandIsTheFirstEntryWithTheAdultOptionsShut) {
    const std::vector<int32_t> firstEntry = {15, 41, 40, 35, 42, 43, 27, 23, 1,
                                             2,  3,  71, 19, 7,  53, 10, 20, 16};
    pane_->takeStart = true;
    // Kind 2 is set beforehand, yet the entry kind comes out as 1. A later entry, as in the test
    // above, keeps the kind it came from.
    pane_->Model().SetKind(2);
    pane_->HandleCommand(JStadiumModule::kStartCommand, nullptr);
    EXPECT_EQ(Queued(), firstEntry);
    EXPECT_EQ(pane_->Model().GetEntryKind(), 1);
    EXPECT_FALSE(GetFarwindApp()->IsAdultSwitchAllowed());
}

TEST_F(JStadiumPaneCommandsTest, KindsOneTwoOneKeepEachGridAndItsPlacedCount) {
    Place(2, 10);
    Place(5, 11);
    pane_->Model().GetStart()->CopyFrom(*pane_->Model().GetCurrent());
    Command(20014);
    EXPECT_EQ(pane_->Model().GetKind(), 2);
    EXPECT_TRUE(Occupied().empty()) << "a kind never shown starts empty";
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 0);
    // Kind 2's palette begins with machine 7, whose initial state is 100 + 6 * 50 = 400.
    EXPECT_EQ(pane_->Palette().GetPicture(0)->GetSpriteID(), StateMediaId(InitialStateOf(7)));
    // A single machine in another cell, so the grids of the two kinds can't be mistaken for each
    // other when they come back.
    Place(9, 3);

    Command(20015);
    EXPECT_EQ(pane_->Model().GetKind(), 1);
    EXPECT_EQ(Occupied(), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(MachineAt(10), 2);
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 2);
    EXPECT_EQ(pane_->Controls().GetControl(stadiumids::kPlayControl)->GetState(),
              FWButton::kNormal);

    // The second visit must bring back the grid kept for kind 2. Only the first visit starts with
    // an empty one.
    Command(20014);
    EXPECT_EQ(Occupied(), std::vector<int32_t>{3});
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 1);
}

TEST_F(JStadiumPaneCommandsTest, StepBackTakesTheLastGridOnlyWhenThereIsOne) {
    Place(2, 10);
    // With no history there is nothing to take back: the grid stays, but the next grid is marked
    // stale all the same.
    Command(20026);
    EXPECT_EQ(Occupied(), std::vector<int32_t>{10});
    EXPECT_EQ(pane_->Model().Flags().IsNextStale(), 1);

    // Saves the grid with the machine in cell 10, then moves it to 17 in place of a real step.
    // Stepping back has to restore 10 and bring both the step count and the history down to 0.
    pane_->Model().SaveHistory();
    pane_->Model().GetCurrent()->MoveCell(10, 17);
    SetSteps(*pane_, 1);
    Command(20026);
    EXPECT_EQ(Occupied(), std::vector<int32_t>{10});
    EXPECT_EQ(pane_->Model().GetStepCount(), 0);
    EXPECT_EQ(pane_->Model().GetHistoryCount(), 0);
}

TEST_F(JStadiumPaneCommandsTest, TheFirstHintTintsAndSpeaksTheNextOnesWalkTheHintTable) {
    pane_->Model().SetMode(StadiumModel::kProblems);
    SProblemData problem;
    problem.arrangementLetter = 'A';
    problem.hintMedia = 777002;
    problem.hintMarks.assign(49, 0);
    problem.hintMarks[5] = 2;
    // Two machines are on offer, in cells 8 and 20, and -1 means no hint for a cell. Two are
    // enough to see the walk begin again at the first.
    problem.hintMachines.assign(49, -1);
    problem.hintMachines[8] = 3;
    problem.hintMachines[20] = 4;
    problem.fixedCells.assign(49, ' ');
    problem.countedCells.assign(49, ' ');
    pane_->Model().Problem().Set(problem);
    // Forgets the hooks recorded so far, so that the comparison below holds only what the hint
    // calls.
    pane_->hooks.clear();

    // The first press ends the unaided state, puts the prepared mark on cell 5 and plays the
    // problem's own hint medium. It doesn't choose a hint cell yet.
    Command(20018);
    EXPECT_EQ(pane_->Model().Problem().IsUnaided(), 0);
    EXPECT_EQ(pane_->Model().Problem().GetCellMark(5), 2);
    EXPECT_EQ(pane_->hooks, std::vector<int32_t>{17});
    EXPECT_EQ(pane_->media, std::vector<int32_t>{777002});

    std::vector<int32_t> cells;
    // Three presses over two hint machines give 8, 20 and 8 again.
    for (int32_t i = 0; i < 3; ++i) {
        pane_->media.clear();
        Command(20018);
        cells.push_back(pane_->Model().Problem().GetHintCell());
        EXPECT_EQ(pane_->media, std::vector<int32_t>{120040}) << "machines to add";
        // The flash is played to its end before the next press, so the queue must be empty here.
        UntilAnimationsEnd();
        EXPECT_TRUE(pane_->Queue().GetActionQueue().empty());
    }
    EXPECT_EQ(cells, (std::vector<int32_t>{8, 20, 8}));
    EXPECT_FALSE(pane_->Actors().Get(8)->IsVisible()) << "the flash ends on the empty seat";

    // Once a step has been taken, the hint plays another medium than the one about machines to
    // add.
    SetSteps(*pane_, 1);
    pane_->media.clear();
    Command(20018);
    EXPECT_EQ(pane_->media, std::vector<int32_t>{120042});
}

// ---- Sample set-ups -------------------------------------------------------------------------

TEST_F(JStadiumPaneCommandsTest, TwelveSamplesComeRoundAndAltWalksThemBackwards) {
    // A sample has its machines in cells n and n + 20, so the occupied cells alone tell which one
    // was loaded: 191003 gives 2 and 22.
    for (int32_t id = stadiumids::kFirstSampleSetUp; id <= stadiumids::kLastSampleSetUp; ++id) {
        const int32_t n = id - stadiumids::kFirstSampleSetUp;
        fetcher_->Put(kSampleType, id, Payload(100010, Seats({{n, 1}, {n + 20, 2}})));
    }
    std::vector<int32_t> shown;
    for (int32_t press = 0; press < 12; ++press) {
        Command(20005);
        shown.push_back(pane_->Model().Visit().GetSampleSetUp());
        EXPECT_EQ(Occupied(),
                  (std::vector<int32_t>{shown.back() - 191001, shown.back() - 191001 + 20}));
        EXPECT_EQ(pane_->Model().GetPlacedCount(), 2);
    }
    // The walk starts after the first sample and reaches it last: 191002 up to 191012, then round
    // to 191001.
    EXPECT_EQ(shown.front(), 191002);
    EXPECT_EQ(shown.back(), 191001);

    // Holding Alt turns the direction round. From 191001 the first press wraps to 191012 and the
    // second gives 191011.
    host_.SetKeyDown(platform::VK_MENU, true);
    Command(20005);
    EXPECT_EQ(pane_->Model().Visit().GetSampleSetUp(), 191012);
    Command(20005);
    EXPECT_EQ(pane_->Model().Visit().GetSampleSetUp(), 191011);
    host_.SetKeyDown(platform::VK_MENU, false);
}

TEST_F(JStadiumPaneCommandsTest, AMissingSampleChangesNothing) {
    Place(4, 12);
    Command(20005);
    // The sample number moves on even though nothing could be loaded, so a missing sample doesn't
    // hold up the walk. The grid and the count stay.
    EXPECT_EQ(pane_->Model().Visit().GetSampleSetUp(), 191002);
    EXPECT_EQ(Occupied(), std::vector<int32_t>{12});
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 1);
}

// A damaged set-up, from a sample or from a file: the alert, and nothing else changes.
TEST_F(JStadiumPaneCommandsTest, ACutTaggedWrongOrUnknownMachineSetUpIsRefusedWhole) {
    struct Case {
        const char *name;
        std::string bytes;
    };
    // Only 30 of the 49 entries remain, so the stream ends in the middle of the seats. The machine
    // in seat 0 is readable and must still not reach the grid.
    std::vector<int16_t> cut = Seats({{0, 9}});
    cut.resize(30);
    const std::vector<Case> cases = {
        {"cut", Payload(100010, cut)},
        {"tag 100011", Payload(100011, Seats({{0, 9}}))},
        {"machine 13", Payload(100010, Seats({{0, 9}, {1, 13}}))},
    };
    // A refused set-up names machine 9 first, which would switch to kind 2. Machine 4 in cell 12
    // under kind 1 therefore shows a partial load in the grid as well as in the kind.
    Place(4, 12);
    for (const Case &c : cases) {
        for (bool sample : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (sample ? " sample" : " file"));
            // Boxes add up over the cases, so the new one is counted from here.
            const size_t boxes = Boxes();
            if (sample) {
                // The command takes the sample after the current one, so setting 191001 makes it
                // load 191002, where the damaged bytes are put.
                pane_->Model().Visit().SetSampleSetUp(191001);
                fetcher_->Put(kSampleType, 191002, c.bytes);
                Command(20005);
            } else {
                const std::string path = File("bad.std");
                // The header as the runner writes it, then the damaged payload.
                XOutFileStream out(XFileSpec(XString(path.c_str())), 0, 0, false);
                SFileInfo info;
                info.thumbnail = std::make_unique<XPixelMap>(XSize(64, 64));
                WriteFileInfo(out, info);
                // The first four bytes are the stream header, which the file stream writes for
                // itself. Passing them again would shift the tag.
                out.Write(c.bytes.data() + 4, static_cast<int32_t>(c.bytes.size() - 4));
                // The file must be closed before OpenFrom's stream reads it back.
                out.Close();
                OpenFrom(path);
                Command(20010);
                EXPECT_EQ(pane_->Model().Visit().IsFileDialogOpen(), 0);
            }
            ASSERT_EQ(Boxes(), boxes + 1);
            EXPECT_EQ(host_.GetMessageBoxes().back(), "That set-up cannot be read.");
            EXPECT_EQ(Occupied(), std::vector<int32_t>{12});
            EXPECT_EQ(pane_->Model().GetKind(), 1);
            EXPECT_EQ(pane_->Model().GetPlacedCount(), 1);
        }
    }
}

// ---- Saving and opening ---------------------------------------------------------------------

TEST_F(JStadiumPaneCommandsTest, ASavedSetUpIs102BytesAndOpensWithItsKind) {
    pane_->Model().SetKind(2);
    // The first and the last seat, so a shift or a short count at either end would show.
    Place(9, 0);
    Place(7, 48);
    const std::string path = File("mine.std");
    SaveTo(path);
    Command(20009);
    EXPECT_EQ(pane_->Model().Visit().IsFileDialogOpen(), 0);
    {
        XInFileStream in(XFileSpec(XString(path.c_str())), false);
        ReadThumbnail(in);
        EXPECT_EQ(in.ReadLong(), 100010);
        // The tag's four bytes were read just above. With 49 seats of two bytes the body comes to
        // 4 + 98 = 102.
        int32_t body = 4;
        std::vector<int16_t> seats;
        while (!in.AtEnd()) {
            seats.push_back(in.ReadShort());
            body += 2;
        }
        EXPECT_EQ(body, StadiumSetUpFile::kPayloadBytes);
        EXPECT_EQ(body, 102);
        EXPECT_EQ(seats, Seats({{0, 9}, {48, 7}}));
    }

    // Opened in kind 1: the first machine, 9, makes it kind 2 with its palette.
    Command(20014);
    Command(20015);
    pane_->Model().GetCurrent()->ClearAll();
    Place(1, 5);
    // Steps, grid and kind are all different from the file's before opening, so the checks below
    // can't pass on what was there already.
    SetSteps(*pane_, 3);
    OpenFrom(path);
    Command(20010);
    EXPECT_EQ(pane_->Model().GetKind(), 2);
    EXPECT_EQ(pane_->Palette().GetPicture(0)->GetSpriteID(), StateMediaId(InitialStateOf(7)));
    EXPECT_EQ(Occupied(), (std::vector<int32_t>{0, 48}));
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 2);
    EXPECT_EQ(pane_->Model().GetStepCount(), 0);
    EXPECT_EQ(pane_->Model().GetHistoryCount(), 0);
    // The opened set-up also becomes the start grid, so both grids must be equal.
    EXPECT_EQ(*pane_->Model().GetStart(), *pane_->Model().GetCurrent());
    EXPECT_EQ(pane_->Model().Visit().IsFileDialogOpen(), 0);
}

TEST_F(JStadiumPaneCommandsTest, AnEmptySetUpEmptiesTheGridAndKeepsTheKind) {
    Place(2, 2);
    // The kind follows from the first machine found. A set-up without machines gives none, so the
    // current kind stays.
    fetcher_->Put(kSampleType, 191002, Payload(100010, Seats({})));
    Command(20005);
    EXPECT_TRUE(Occupied().empty());
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 0);
    EXPECT_EQ(pane_->Model().GetKind(), 1);
}

TEST_F(JStadiumPaneCommandsTest, AFailingWriteKeepsTheOldFileAndSaysWhy) {
    const std::string path = File("old.std");
    {
        std::FILE *old = std::fopen(path.c_str(), "wb");
        std::fputs("the old set-up", old);
        std::fclose(old);
    }
    Place(3, 3);
    pane_->saveDialog = [&](std::unique_ptr<XPixelMap>) -> std::unique_ptr<XOutFileStream> {
        return std::make_unique<FullDiskStream>(XFileSpec(XString(path.c_str())), 40);
    };
    Command(20009);
    // The old content must still be there after the failed write, so the new bytes may not go
    // straight over the old file.
    EXPECT_EQ(testsupport::ReadFileText(path), "the old set-up");
    ASSERT_FALSE(host_.GetMessageBoxes().empty());
    EXPECT_EQ(host_.GetMessageBoxes().back(), "The disk is full.");
    EXPECT_EQ(pane_->Model().Visit().IsFileDialogOpen(), 0);
    // Exactly one entry in the folder: the failed save leaves no half-written file beside the old
    // one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempDir_.Path() / "works"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(JStadiumPaneCommandsTest, CancelledDialogsChangeNothingAndUnlockTheControls) {
    Place(3, 3);
    // A null stream means that the user cancelled. The pane must clear the open-dialog mark on
    // this path too, or its controls would stay locked.
    pane_->saveDialog = [](std::unique_ptr<XPixelMap>) { return nullptr; };
    pane_->openDialog = [] { return nullptr; };
    for (int32_t command : {20009, 20010}) {
        Command(command);
        EXPECT_EQ(pane_->Model().Visit().IsFileDialogOpen(), 0);
        EXPECT_FALSE(StadiumControls::IsLocked(pane_->Model(), pane_->GrowSlide()));
        EXPECT_EQ(Occupied(), std::vector<int32_t>{3});
    }
    // Cancelling is not an error, so no message appears.
    EXPECT_EQ(Boxes(), 0u);
}

// ---- The guide ------------------------------------------------------------------------------

TEST_F(JStadiumPaneCommandsTest, TheGuideShowsEachKindsPagesReadsThemAndCloses) {
    Command(stadiumids::kOpenGuide);
    EXPECT_EQ(pane_->Model().Visit().IsGuideOpen(), 1);
    ASSERT_NE(pane_->Guide().GetBackdrop(), nullptr);
    EXPECT_EQ(pane_->Guide().GetBackdrop()->GetSpriteID(), 100172);
    for (int32_t command : {17701, 17706, 17722, 17723, 17720}) {
        EXPECT_NE(pane_->Guide().GetControl(command), nullptr) << command;
    }
    EXPECT_EQ(pane_->Guide().GetControl(17707), nullptr);
    // The guide opens on the first page, and that page's button stays latched.
    EXPECT_EQ(pane_->Guide().GetControl(17701)->GetState(), FWButton::kLatched);
    EXPECT_EQ(pane_->Guide().GetPagePicture()->GetSpriteID(), 100193);
    EXPECT_EQ(pane_->Guide().GetKindPicture()->GetSpriteID(), 100135);

    // Turning the page changes the picture, its position and the medium to be read together.
    // Nothing plays until the reading command is given.
    Command(17705);
    EXPECT_EQ(pane_->Guide().GetPagePicture()->GetSpriteID(), 100175);
    EXPECT_EQ(pane_->Guide().GetPagePicture()->GetPosition(), XPoint(204, 109));
    EXPECT_EQ(pane_->Guide().GetPageMedia(), 120708);
    Command(stadiumids::kReadPageAloud);
    EXPECT_EQ(pane_->media, std::vector<int32_t>{120708});

    // Changing the kind takes down the old page buttons, puts up those of the other kind and shows
    // a different page, picture and medium.
    Command(17722);
    EXPECT_EQ(pane_->Guide().GetControl(17701), nullptr);
    EXPECT_NE(pane_->Guide().GetControl(17712), nullptr);
    EXPECT_NE(pane_->Guide().GetControl(17721), nullptr);
    EXPECT_EQ(pane_->Guide().GetPagePicture()->GetSpriteID(), 100168);
    EXPECT_EQ(pane_->Guide().GetKindPicture()->GetSpriteID(), 100138);
    EXPECT_EQ(pane_->Guide().GetPageMedia(), 120701);

    Command(stadiumids::kCloseGuide);
    EXPECT_EQ(pane_->Model().Visit().IsGuideOpen(), 0);
    // Closing drops the guide's sprites and buttons, so the getters give null from here on.
    EXPECT_EQ(pane_->Guide().GetBackdrop(), nullptr);
    EXPECT_EQ(pane_->Guide().GetPagePicture(), nullptr);
    EXPECT_EQ(pane_->Guide().GetControl(17712), nullptr);
}

} // namespace
