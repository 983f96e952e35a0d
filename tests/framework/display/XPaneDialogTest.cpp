/*
 * Runs picture dialogs modally and modelessly on a headless host and checks that everything they
 * take over is handed back. Steps queued with ScriptModal run inside the loop of RunModal, where
 * they send keys through the window or commands to the dialog, so they must be queued before the
 * run starts. The fixture sets a known outside state, outer_ as the current target and one command
 * in the undo history, and the tests compare against it afterwards. The target, the command queue
 * and the stack of open dialogs are global, so leftovers from one test would reach the next.
 */
#include "framework/display/XPaneDialog.h"

#include "framework/core/XCommandQueue.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XLoopClient.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/XTimer.h"
#include "framework/display/XPictDialog.h"
#include "platform/Exceptions.h"
#include "tests/framework/display/LayerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace layertest;

// Shared by the panes and scripted steps to record the order of events; SetUp empties it for each
// test.
std::vector<std::string> gLog;

class LogPane : public XPane {
public:
    LogPane(const char *name, XPane *parent, const XRect &bounds)
        : XPane(0, parent, bounds), name_(name) {}
    // The logged point is in this pane's own coordinates, so the text also proves that the window
    // translated the press on its way down.
    int HandleMouseDown(const XEvent &event) override {
        gLog.push_back(name_ + " down " + std::to_string(event.GetWhere().x) + "," +
                       std::to_string(event.GetWhere().y));
        return 1;
    }

private:
    std::string name_;
};

class KeyTarget : public XCmdTarget {
public:
    // SetUp relies on this answer: it asserts that switching the target to outer_ succeeds.
    int CanBeTarget() override { return 1; }
};

// Does nothing when run; the tests care only about how many commands the history holds.
class NoteCommand : public XCommand {
public:
    void Do() override {}
    void Undo() override {}
    void Redo() override {}
};

// A dialog that says when it dies.
class MortalDialog : public XPictDialog {
public:
    MortalDialog(XPane *parent, bool *alive)
        : XPictDialog(7, parent, kSmallSpriteId, 0), alive_(alive) {
        *alive_ = true;
    }
    // Writes through the caller's pointer, so the flag must outlive the dialog. One flag can serve
    // several dialogs in turn, as the constructor sets it to true again.
    ~MortalDialog() override { *alive_ = false; }

private:
    bool *alive_;
};

XEvent Key(uint32_t code) {
    XEvent key;
    key.message = platform::WM_KEYDOWN;
    key.wParam = code;
    return key;
}

XEvent Press(int16_t x, int16_t y) {
    XEvent event;
    event.message = platform::WM_LBUTTONDOWN;
    event.lParam = platform::MakePointParam(x, y);
    return event;
}

class XPaneDialogTest : public LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        gLog.clear();
        host_.SetLoopClient(&client_);
        ASSERT_EQ(XCmdTarget::SwitchTarget(&outer_), 1);
        XCommandQueue::Get().ClearAll();
        // This leaves an undo count of 1 outside a dialog. A count of 0 therefore shows a dialog's
        // own history, and 1 after the run shows that the outer one is back.
        XCommandQueue::Get().AddDone(new NoteCommand);
    }
    void TearDown() override {
        // The target and the loop client are members of this fixture, so the global target and the
        // host must let go of them before they are destroyed.
        XCmdTarget::SwitchTarget(nullptr);
        XCommandQueue::Get().ClearAll();
        host_.SetLoopClient(nullptr);
        LayerScene::TearDown();
    }

    XLoopClient client_;
    KeyTarget outer_;
};

TEST_F(XPaneDialogTest, KeysEndTheModalRunAndEverythingIsGivenBack) {
    // Keys are sent in order within a single scripted step; 13 is Enter and 27 is Escape.
    struct Case {
        int32_t defaultCommand;
        std::vector<uint32_t> keys;
        int32_t expected;
    };
    const Case cases[] = {
        {kDialogOK, {13}, kDialogOK},
        {kDialogOK, {27}, kDialogCancel},
        {0, {13, 27}, kDialogCancel}, // no default command: Enter is not taken
    };
    for (const Case &c : cases) {
        // A fresh dialog is needed for every case, because one that has ended cannot run again.
        XPictDialog dialog(1, &top_, kPictureId, 0);
        dialog.SetDefaultCommand(c.defaultCommand);
        EXPECT_FALSE(dialog.IsShown());
        // The picture gives the size, 96 by 64, and centring it in 120 by 80 leaves margins of 12
        // and 8.
        EXPECT_EQ(dialog.GetBounds(), XRect(12, 8, 108, 72)); // centred in the top pane
        EXPECT_TRUE(dialog.IsOpaque());
        host_.ScriptModal([&] {
            EXPECT_EQ(XPaneDialog::GetTopModal(), &dialog);
            EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &dialog);
            EXPECT_TRUE(dialog.IsShown());
            // The dialog's own history: the outer command cannot be undone from here.
            EXPECT_EQ(XCommandQueue::Get().GetUndoCount(), 0);
            // Goes into the dialog's history and must vanish with it: the count after the run is
            // 1, where a leak into the outer history would give 2.
            XCommandQueue::Get().AddDone(new NoteCommand);
            for (uint32_t code : c.keys) {
                window_.KeyDown(Key(code));
            }
        });
        EXPECT_EQ(dialog.RunModal(), c.expected);
        // Zero steps left proves that the script, with its expectations, really ran.
        EXPECT_EQ(host_.GetModalStepsLeft(), 0U);
        EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &outer_);
        EXPECT_EQ(XPaneDialog::GetTopModal(), nullptr);
        EXPECT_EQ(XCommandQueue::Get().GetUndoCount(), 1);
        EXPECT_FALSE(dialog.IsShown());
        EXPECT_FALSE(dialog.IsOpen());
        // Done for good: a second run ends at once.
        EXPECT_EQ(dialog.RunModal(), 0);
    }
}

TEST_F(XPaneDialogTest, OtherCommandsAreRecordedAndPostedOnesArriveDuringTheLoop) {
    XPictDialog dialog(1, &top_, kPictureId, 0);
    const int32_t other = static_cast<int32_t>(MakeFourCharCode("Othr"));
    host_.ScriptModal([&] {
        // A command other than OK or Cancel is stored as the result without ending the run. The
        // posted OK then replaces it, so RunModal returns kDialogOK.
        dialog.PressButton(other);
        EXPECT_EQ(dialog.GetResult(), other);
        EXPECT_FALSE(dialog.IsDone());
        // A button inside the dialog posts its command: the idle step of this pass runs it.
        (new XPostedCmd(&dialog, kDialogOK))->Post();
    });
    EXPECT_EQ(dialog.RunModal(), kDialogOK);
}

TEST_F(XPaneDialogTest, TimersGoOnWhileTheDialogRuns) {
    XPictDialog dialog(1, &top_, kPictureId, 0);
    // Nothing is scripted: the loop lets the clock run until the timer presses OK.
    struct Closer : XTimer {
        // Declared after the dialog, the timer is destroyed first, so its reference never outlives
        // what it points to.
        explicit Closer(XPaneDialog &d) : XTimer(300), dialog(d) {}
        void Fire() override { dialog.PressButton(kDialogOK); }
        XPaneDialog &dialog;
    } closer(dialog);
    const uint32_t before = host_.Now();
    EXPECT_EQ(dialog.RunModal(), kDialogOK);
    // The host's clock must have moved on by at least the timer's 300 ms, but by less than 400, so
    // the loop does not run far past the due time.
    EXPECT_GE(host_.Now() - before, 300U);
    EXPECT_LT(host_.Now() - before, 400U);
}

TEST_F(XPaneDialogTest, NestedDialogsStackAndEndInReverseOrder) {
    XPictDialog outerDialog(1, &top_, kPictureId, 0);
    XPictDialog innerDialog(2, &top_, kSmallSpriteId, 1);
    EXPECT_FALSE(innerDialog.IsOpaque());
    // The scripts are taken in the order queued. The outer loop takes this one, which starts the
    // inner run, and that nested loop takes the second. "inner answers" is logged after the inner
    // run has returned, hence last.
    host_.ScriptModal([&] {
        gLog.push_back("outer runs");
        gLog.push_back("inner answers " + std::to_string(innerDialog.RunModal() == kDialogCancel));
        EXPECT_EQ(XPaneDialog::GetTopModal(), &outerDialog);
        EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &outerDialog);
        // With the inner dialog gone, Enter reaches the outer one again and ends it with OK.
        window_.KeyDown(Key(13));
    });
    host_.ScriptModal([&] {
        gLog.push_back("inner runs");
        EXPECT_EQ(XPaneDialog::GetTopModal(), &innerDialog);
        EXPECT_EQ(innerDialog.GetNextModal(), &outerDialog);
        EXPECT_EQ(host_.GetModalDepth(), 2);
        window_.KeyDown(Key(27));
    });
    EXPECT_EQ(outerDialog.RunModal(), kDialogOK);
    EXPECT_EQ(gLog, (std::vector<std::string>{"outer runs", "inner runs", "inner answers 1"}));
    EXPECT_EQ(XPaneDialog::GetTopModal(), nullptr);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &outer_);
}

TEST_F(XPaneDialogTest, AnExceptionOrAStuckLoopEndsTheRunWithAbort) {
    XPictDialog thrower(1, &top_, kPictureId, 0);
    // The exception is caught inside RunModal and comes out as a result, and the target and
    // history are still restored.
    host_.ScriptModal([] { throw CFileException(CFileException::generic); });
    EXPECT_EQ(thrower.RunModal(), kDialogAborted);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &outer_);
    EXPECT_EQ(XCommandQueue::Get().GetUndoCount(), 1);

    XPictDialog stuck(2, &top_, kPictureId, 0);
    // With nothing scripted and no timer to press a button, the stall limit is what ends this run.
    host_.SetModalStallLimit(1000);
    EXPECT_EQ(stuck.RunModal(), kDialogAborted);
    EXPECT_EQ(XPaneDialog::GetTopModal(), nullptr);
}

TEST_F(XPaneDialogTest, TheModalDialogKeepsTheMouseToItself) {
    auto *behind = new LogPane("behind", &top_, {0, 0, 120, 80});
    (void)behind;
    XPictDialog dialog(1, &top_, kPictureId, 0);
    new LogPane("button", &dialog, {10, 10, 30, 20});
    // Opened without a loop of its own, the dialog still confines the mouse while it is shown.
    dialog.OpenModeless();

    window_.MouseDown(Press(2, 2));   // outside the dialog
    // The dialog starts at (12,8), so (25,20) becomes (13,12) inside it and, less the button's
    // corner (10,10), the logged 3,2.
    window_.MouseDown(Press(25, 20)); // the button, at (10, 10) in the dialog
    window_.MouseDown(Press(60, 60)); // the dialog's own face: nothing behind it hears
    EXPECT_EQ(gLog, (std::vector<std::string>{"button down 3,2"}));
    EXPECT_EQ(host_.GetBeeps(), 1);

    // Hidden, the dialog no longer confines the search.
    dialog.Hide();
    gLog.clear();
    window_.MouseDown(Press(2, 2));
    EXPECT_EQ(gLog, (std::vector<std::string>{"behind down 2,2"}));
    EXPECT_EQ(host_.GetBeeps(), 1);
    dialog.EndModal();
}

TEST_F(XPaneDialogTest, CloseDeletesAfterTheCurrentMessageAndDeletingEndsAnOpenDialog) {
    bool alive = false;
    auto *closed = new MortalDialog(&top_, &alive);
    closed->OpenModeless();
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), closed);
    // Close ends the dialog at once, so the target is already back with outer_, but deletion waits
    // for the posted callbacks. Until then the object still exists for code that is running on it.
    closed->Close();
    EXPECT_TRUE(alive);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &outer_);
    RunPostedCallbacks();
    EXPECT_FALSE(alive);

    auto *below = new MortalDialog(&top_, &alive);
    XPictDialog above(2, &top_, kPictureId, 0);
    below->OpenModeless();
    above.OpenModeless();
    // After this, the upper dialog must hold no link to the deleted one: its next modal is null,
    // and ending it returns the target to outer_, not to the dead dialog.
    delete below; // not on top: it leaves the middle of the stack
    EXPECT_EQ(XPaneDialog::GetTopModal(), &above);
    EXPECT_EQ(above.GetNextModal(), nullptr);
    above.EndModal();
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &outer_);

    // Deleted inside its own loop, the run ends with the result it had.
    auto *doomed = new MortalDialog(&top_, &alive);
    host_.ScriptModal([&] {
        // The result is recorded before the delete, and RunModal still has to return it after the
        // object is gone.
        doomed->PressButton(static_cast<int32_t>(MakeFourCharCode("Bye ")));
        delete doomed;
    });
    EXPECT_EQ(doomed->RunModal(), static_cast<int32_t>(MakeFourCharCode("Bye ")));
    EXPECT_FALSE(alive);
    EXPECT_EQ(XPaneDialog::GetTopModal(), nullptr);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &outer_);
}

TEST_F(XPaneDialogTest, APictureDialogStreamsUnderItsClassCode) {
    XPictDialog dialog(MakeFourCharCode("Dlog"), &top_, kSmallSpriteId, 1);
    // Set to 0, unlike the Escape default seen in the earlier tests, so reading back 0 shows that
    // the value travelled through the stream.
    dialog.SetCancelCommand(0);
    if (!XReanimator::Get().IsRegistered(kPictDialogClass)) {
        XReanimator::Get().RegisterClass(kPictDialogClass,
                                         std::make_unique<PictDlogClassCreatorFunctor>());
    }
    XOutHandleStream out;
    XReanimator::Get().WriteObject(out, dialog);
    XInHandleStream in(out.GetHandle());
    // No class code is passed in here, so it has to come from the stream where WriteObject put it.
    std::unique_ptr<XStreamable> object = XReanimator::Get().ReadObject(in);
    auto *copy = dynamic_cast<XPictDialog *>(object.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetID(), MakeFourCharCode("Dlog"));
    EXPECT_EQ(copy->GetBounds(), dialog.GetBounds());
    EXPECT_EQ(copy->GetPictureID(), kSmallSpriteId);
    EXPECT_EQ(copy->GetCopyMode(), 1);
    EXPECT_EQ(copy->GetDefaultCommand(), kDialogOK);
    EXPECT_EQ(copy->GetCancelCommand(), 0);
    EXPECT_FALSE(copy->IsVisible());

    // The constructor takes its size from the picture, so an ID without an image makes it throw.
    EXPECT_THROW(XPictDialog(1, &top_, 999, 0), CResourceException);
}

} // namespace
