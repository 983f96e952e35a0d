/*
 * Tests the schedule dialog, whose rows can be dragged to reorder a task list, and the board that
 * shows a few of the tasks. A drop on the screen ends in the list's own order, so most drag tests
 * compare the list with the tasks in the order they were made. Both the dialog and the board work
 * on a list owned by the fixture, which therefore has to outlive them. The dialog deletes itself
 * from a posted callback after Close, so the callbacks must run before its list is replaced. The
 * board picks up changes to its tasks only when refreshed.
 */
#include "activities/airshow/schedule/AScheduleDialog.h"

#include "activities/airshow/schedule/AScheduleBoard.h"

#include "activities/airshow/schedule/AScheduleTextTray.h"
#include "activities/airshow/schedule/ATask.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/airshow/schedule/ATaskRow.h"
#include "activities/airshow/schedule/TaskWords.h"
#include "platform/DebugLog.h"
#include "tests/activities/airshow/AirGameTestSupport.h"
#include "tests/activities/airshow/PlaneScene.h"
#include "text/CTextBox.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace planetest;

// Copies by length, so the buffer's text need not end in a zero.
std::string Text(const CTextBox &box) {
    const CTextBuffer &text = box.GetText();
    return std::string(text.GetChars(), static_cast<size_t>(text.GetLength()));
}

class ScheduleScene : public PlaneScene {
protected:
    void SetUp() override {
        PlaneScene::SetUp();
        PutShowDialogs();
        PutText(AScheduleDialog::kCaptionEvery, "Fly every task.");
        PutText(AScheduleDialog::kCaptionCount, "Score %3d points.");
    }
    void TearDown() override {
        // The list is still alive here, since it goes with the fixture after the teardown, so an
        // open dialog can close normally.
        if (dialog_ != nullptr && dialog_->IsOpen()) {
            dialog_->Close();
        }
        PlaneScene::TearDown();
    }
    // A list of `count` free-play tasks, plane i % 6 to level 1, worth i points.
    void MakeList(int32_t mode, int32_t count) {
        list_ = std::make_unique<ATaskList>(mode, 0, 0);
        const TaskWords words;
        for (int32_t i = 0; i < count; ++i) {
            list_->AddTask(std::make_unique<ATask>(
                airtest::Command({i % 6}, AGameCommand::CmdAltitude, 1), words));
        }
        tasks_.clear();
        // Plain pointers in the order of making, kept to tell the tasks apart once the list is
        // reordered. They are valid until the next call replaces the list.
        for (int32_t i = 0; i < count; ++i) {
            tasks_.push_back(list_->GetTask(i));
        }
    }
    AScheduleDialog *Open(uint16_t number = 12) {
        dialog_ = new AScheduleDialog(airPane_, list_.get(), number);
        dialog_->SetHost(&dialogHost_);
        dialog_->Open();
        RunPostedCallbacks(); // the slide
        return dialog_;
    }
    std::vector<const ATask *> ListOrder() const {
        std::vector<const ATask *> order;
        for (int32_t i = 0; i < list_->GetCount(); ++i) {
            order.push_back(list_->GetTask(i));
        }
        return order;
    }
    // A point 8 pixels below the top of the slot's tray, inside its 21 pixel height. With 5 rows
    // the first top is 370, so slot 3 gives 370 + 63 + 8 = 441.
    XPoint RowPoint(int32_t slot) const {
        return XPoint(200, ATaskRow::FirstRowTop(dialog_->GetRowCount()) + 21 * slot + 8);
    }

    std::unique_ptr<ATaskList> list_;
    std::vector<const ATask *> tasks_;
    airtest::FakeDialogHost dialogHost_;
    AScheduleDialog *dialog_ = nullptr;
};

TEST_F(ScheduleScene, OneTaskSitsAtTheBottomAndDoesNotMove) {
    MakeList(ATaskList::kEveryTask, 1);
    Open();
    EXPECT_EQ(dialog_->GetHomeRect(), XRect(70, 383, 310, 480));
    // Rows are stacked up from the bottom: the last one lies at y 454, and each further task moves
    // the first up by 21. Five tasks start at 370 and eighteen at 97.
    EXPECT_EQ(dialog_->GetRow(0)->GetTray().GetPosition(), XPoint(80, 454));
    EXPECT_EQ(dialog_->GetRow(0)->GetTray().GetSpriteID(), 600135);
    Drag(RowPoint(0), XPoint(200, 300));
    EXPECT_EQ(dialog_->GetRow(0)->GetTray().GetPosition(), XPoint(80, 454));
    EXPECT_EQ(ListOrder(), tasks_);
}

TEST_F(ScheduleScene, EighteenTasksFillTheDialogAndSnapBelowToTheLastSlot) {
    MakeList(ATaskList::kEveryTask, 18);
    Open();
    EXPECT_EQ(dialog_->GetHomeRect().top, 9);
    EXPECT_EQ(dialog_->GetRow(0)->GetTray().GetPosition(), XPoint(80, 97));
    EXPECT_EQ(dialog_->GetRow(17)->GetTray().GetPosition(), XPoint(80, 97 + 21 * 17));
    ATaskRow &row = *dialog_->GetRow(0);
    row.GetTray().MoveTo(XPoint(80, 476));
    // The last slot is at 97 + 357 = 454. A tray at 476 is more than a whole row below it, which
    // is told by the negative sign on that slot's top; at 460 it simply snaps to 454.
    EXPECT_EQ(row.SnappedTop(), -(97 + 21 * 17));
    row.GetTray().MoveTo(XPoint(80, 460));
    EXPECT_EQ(row.SnappedTop(), 97 + 21 * 17);
    row.GetTray().MoveTo(XPoint(80, 120));
    // Slot 1 is at 118 and slot 2 at 139, so 120 goes to the nearer one.
    EXPECT_EQ(row.SnappedTop(), 118);
    row.MoveToSlot(0);
}

TEST_F(ScheduleScene, RowZeroDroppedOnSlotThreeReordersTheTaskList) {
    MakeList(ATaskList::kPoints, 5);
    Open();
    ATaskRow *first = dialog_->GetRow(0);
    Drag(RowPoint(0), RowPoint(3));
    // The row object itself moves to slot 3 and the rows between shift up by one, as do the tasks
    // in the list.
    EXPECT_EQ(dialog_->GetRow(3), first);
    EXPECT_EQ(ListOrder(),
              (std::vector<const ATask *>{tasks_[1], tasks_[2], tasks_[3], tasks_[0], tasks_[4]}));
    EXPECT_EQ(list_->GetTask(3)->GetIndex(), 3);
    for (int32_t slot = 0; slot < 5; ++slot) {
        ATaskRow &row = *dialog_->GetRow(slot);
        EXPECT_EQ(row.GetSlot(), slot);
        EXPECT_EQ(row.GetTray().GetPosition(), XPoint(80, 370 + 21 * slot));
        // The name box must follow its tray: 5 pixels below the tray's top and indented by the
        // tray's own text offset.
        EXPECT_EQ(row.GetNameBox().GetPosition(),
                  XPoint(80 + row.GetTray().GetTextOffset(), 375 + 21 * slot));
    }
    EXPECT_EQ(first->GetTray().GetSpriteID(), 600133) << "at rest again, points style";
}

TEST_F(ScheduleScene, LockedRowsStayAndNothingIsDroppedAboveThem) {
    MakeList(ATaskList::kEveryTask, 4);
    // Skipping counts as done, and a done task at the head of the list locks its row.
    list_->GetTask(0)->Skip(); // done
    Open();
    EXPECT_EQ(dialog_->GetLockedCount(), 1);
    EXPECT_EQ(dialog_->GetRow(0)->GetTray().GetSpriteID(), 690500);
    Drag(RowPoint(0), RowPoint(3));
    EXPECT_EQ(ListOrder(), tasks_) << "a done task does not move";
    // Dropped far above the dialog, the last row stops in slot 1, under the one locked row, and
    // pushes tasks 1 and 2 down.
    Drag(RowPoint(3), XPoint(200, 10));
    EXPECT_EQ(ListOrder(), (std::vector<const ATask *>{tasks_[0], tasks_[3], tasks_[1], tasks_[2]}))
        << "the highest a row goes is just below the locked ones";

    dialog_->DisableDrag();
    Drag(RowPoint(1), RowPoint(3));
    EXPECT_EQ(list_->GetTask(1), tasks_[3]) << "no drags while a show plays";
}

TEST_F(ScheduleScene, CaptionsAndPointsByKind) {
    EXPECT_EQ(AScheduleDialog::CaptionText("Score %3d points.", ATaskList::kPoints, 12),
              "Score  12 points.");
    EXPECT_EQ(AScheduleDialog::CaptionText("Free: %3d", ATaskList::kFreePlay, 7), "Free:   7");
    // A percent sign with nothing after it is still taken as the mark and replaced by the number
    // padded to three places, so 5 gives "100" followed by two blanks and 5.
    EXPECT_EQ(AScheduleDialog::CaptionText("100%", ATaskList::kPoints, 5), "100  5");
    EXPECT_EQ(AScheduleDialog::CaptionText("No mark", ATaskList::kPoints, 5), "No mark");

    MakeList(ATaskList::kEveryTask, 2);
    Open();
    EXPECT_EQ(Text(*dialog_->GetCaption()), "Fly every task.");
    EXPECT_FALSE(dialog_->GetRow(0)->GetPointsBox().IsVisible());
    EXPECT_TRUE(dialog_->GetRow(0)->GetNameBox().IsVisible());
    // The dialog has to be closed and deleted before MakeList frees the list it was opened on.
    dialog_->Close();
    RunPostedCallbacks();

    MakeList(ATaskList::kPoints, 2);
    Open(34);
    EXPECT_EQ(Text(*dialog_->GetCaption()), "Score  34 points.");
    EXPECT_TRUE(dialog_->GetRow(0)->GetPointsBox().IsVisible());
    EXPECT_EQ(dialog_->GetRow(0)->GetTray().GetSpriteID(), 600133);
    Frame("schedule-points");
    dialog_->Close();
    RunPostedCallbacks();

    MakeList(ATaskList::kFreePlay, 2);
    Open(5);
    // Free play takes the same counted caption as points do, but its rows show no points.
    EXPECT_EQ(Text(*dialog_->GetCaption()), "Score   5 points.");
    EXPECT_FALSE(dialog_->GetRow(0)->GetPointsBox().IsVisible());
}

TEST_F(ScheduleScene, ANextHintWithoutGoalsOnlyClearsTheHighlights) {
    MakeList(ATaskList::kEveryTask, 3);
    Open();
    dialog_->GetRow(1)->SetHighlighted(true);
    EXPECT_EQ(dialog_->GetRow(1)->GetTray().GetSpriteID(), 690503);
    dialog_->ShowNextHint();
    // The old highlight goes even though there is no hint to give, and the row gets its resting
    // picture back.
    EXPECT_FALSE(dialog_->GetRow(1)->IsHighlighted());
    EXPECT_EQ(dialog_->GetRow(1)->GetTray().GetSpriteID(), 600135);
    EXPECT_TRUE(dialogHost_.said.empty());
}

TEST_F(ScheduleScene, TheTrayPicturesAreSharedAndFreedWithTheLastTray) {
    MakeList(ATaskList::kEveryTask, 3);
    Open();
    EXPECT_EQ(AScheduleTextTray::GetLiveCount(), 3);
    EXPECT_TRUE(AScheduleTextTray::HasPictures());
    dialog_->Close();
    RunPostedCallbacks(); // deletes itself
    dialog_ = nullptr;
    // The count and the pictures belong to the class, not to one dialog, so a tray left alive
    // would keep the pictures loaded and show up here.
    EXPECT_EQ(AScheduleTextTray::GetLiveCount(), 0);
    EXPECT_FALSE(AScheduleTextTray::HasPictures());
}

TEST(ATaskListReorder, OnlyThePermutationsOfItsTasksAreTaken) {
    // Discards log output while the lists below are refused; the null at the end puts the sink
    // back.
    platform::SetDebugLogSink([](std::string_view) {});
    ATaskList list(ATaskList::kEveryTask, 0, 0);
    const TaskWords words;
    for (int32_t i = 0; i < 3; ++i) {
        list.AddTask(
            std::make_unique<ATask>(airtest::Command({i}, AGameCommand::CmdAltitude, 1), words));
    }
    const ATask *a = list.GetTask(0);
    const ATask *b = list.GetTask(1);
    const ATask *c = list.GetTask(2);
    // Right in length but with one task twice and one missing, so taking it would lose c. The next
    // one is too short. Both must leave the order as it was.
    list.Reorder({a, a, b});
    list.Reorder({a, b});
    EXPECT_EQ(list.GetTask(0), a);
    EXPECT_EQ(list.GetTask(2), c);
    list.Reorder({c, a, b});
    EXPECT_EQ(list.GetTask(0), c);
    EXPECT_EQ(list.GetTask(1), a);
    // The tasks are renumbered by their new places, so b now answers 2 instead of 1.
    EXPECT_EQ(list.GetTask(2)->GetIndex(), 2);
    platform::SetDebugLogSink(nullptr);
}

} // namespace

namespace {

// Adds a board to the schedule scene, reusing its lists; no dialog is opened.
class ScheduleBoardTest : public ScheduleScene {
protected:
    void SetUp() override {
        ScheduleScene::SetUp();
        // Needs the pane, which the base set-up makes.
        board_ = std::make_unique<AScheduleBoard>(airPane_, AScheduleBoard::kOrigin);
    }
    void TearDown() override {
        // The board goes before the pane it was built on is torn down.
        board_.reset();
        ScheduleScene::TearDown();
    }
    std::vector<const ATask *> Shown() const {
        std::vector<const ATask *> shown;
        for (int32_t row = 0; row < AScheduleBoard::kRows; ++row) {
            shown.push_back(board_->GetTray(row).GetTask());
        }
        return shown;
    }
    std::unique_ptr<AScheduleBoard> board_;
};

TEST_F(ScheduleBoardTest, AShortListFillsTheRowsFromTheTop) {
    EXPECT_EQ(board_->GetTray(2).GetPosition(), XPoint(78, 315 + 42));
    EXPECT_EQ(board_->GetTray(2).GetSpriteID(), AScheduleBoard::kFrame);
    MakeList(ATaskList::kPoints, 3);
    list_->GetTask(1)->Skip();
    board_->SetList(list_.get());
    EXPECT_EQ(Shown(), (std::vector<const ATask *>{tasks_[0], tasks_[1], tasks_[2], nullptr,
                                                   nullptr, nullptr}));
    EXPECT_EQ(board_->GetTray(1).GetSpriteID(), AScheduleBoard::kDoneFrame);
    EXPECT_TRUE(board_->GetNameBox(0).IsVisible());
    EXPECT_FALSE(board_->GetNameBox(3).IsVisible());
    EXPECT_TRUE(board_->GetTray(4).IsVisible());
    EXPECT_FALSE(board_->GetTray(5).IsVisible()) << "the last row is the points' in kind 2";

    board_->HideAll(false);
    // With false only the rows holding tasks are hidden and the empty row 4 stays; true hides that
    // as well.
    EXPECT_FALSE(board_->GetTray(0).IsVisible());
    EXPECT_TRUE(board_->GetTray(4).IsVisible());
    board_->HideAll(true);
    EXPECT_FALSE(board_->GetTray(4).IsVisible());
}

TEST_F(ScheduleBoardTest, ALongListShowsTheLastTasksAndEarlierOnesStillToFly) {
    // Six rows for nine tasks would show tasks 3 to 8. Task 2 is not done, so it goes in front and
    // task 8 falls off the end.
    MakeList(ATaskList::kEveryTask, 9);
    for (int32_t i : {0, 1}) {
        list_->GetTask(i)->Skip();
    }
    board_->SetList(list_.get());
    EXPECT_EQ(Shown(), (std::vector<const ATask *>{tasks_[2], tasks_[3], tasks_[4], tasks_[5],
                                                   tasks_[6], tasks_[7]}))
        << "task 2 is still to fly: it pushes in and the last drops out";

    // With tasks 0 to 2 done, nothing earlier is left to push in and the plain last six show.
    list_->GetTask(2)->Skip();
    board_->Refresh();
    EXPECT_EQ(Shown(), (std::vector<const ATask *>{tasks_[3], tasks_[4], tasks_[5], tasks_[6],
                                                   tasks_[7], tasks_[8]}));

    // Four rows would hold tasks 5 to 8, but 3 and 4 are still to fly and push in ahead, dropping
    // 7 and 8. The two rows no longer in use hold no task.
    board_->SetRowCount(4);
    board_->Refresh();
    EXPECT_EQ(Shown(), (std::vector<const ATask *>{tasks_[3], tasks_[4], tasks_[5], tasks_[6],
                                                   nullptr, nullptr}))
        << "with fewer rows the tasks still to fly before the last ones take them";
    EXPECT_FALSE(board_->GetTray(5).IsVisible());
}

} // namespace
