/*
 * Drives push buttons, plain buttons, checkboxes and radio buttons with scripted presses, moves
 * and releases, then checks their value, frame and repainting. Each button under test is a child
 * of a recording panel, so a command sent by a release or by Click() ends up in the panel's lists.
 * The last tests write buttons to a stream and read them back through the shared registry, where
 * the classes have to be installed first, and then feed it damaged records.
 */
#include "framework/controls/XButton.h"
#include "framework/controls/XCheckbox.h"
#include "framework/controls/XImageGroup.h"
#include "framework/controls/XPushButton.h"
#include "framework/controls/XRadioButton.h"
#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/XTracker.h"
#include "tests/framework/controls/ControlTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace controltest;

// The buttons' parent: records the commands that climb to it.
class CommandPane : public XPane {
public:
    using XPane::XPane;
    // Commands and senders are appended together, so the same index in both lists belongs to one
    // command.
    int HandleCommand(int32_t command, XCmdTarget *sender) override {
        commands.push_back(command);
        senders.push_back(sender);
        return 1;
    }
    std::vector<int32_t> commands;
    std::vector<XCmdTarget *> senders;
};

// Serves as a button's id and, as the constructor copies the id into the command, as the command
// the panel is expected to record.
constexpr uint32_t kOk = MakeFourCharCode("OK  ");

class XButtonTest : public ControlScene {
protected:
    void SetUp() override {
        ControlScene::SetUp();
        // Over the layer pane, at the same place, so the scripted points are the same.
        panel_ = new CommandPane(MakeFourCharCode("panl"), &top_,
                                 XRect(kPaneAt, XSize(kPaneWidth, kPaneHeight)));
    }
    CommandPane *panel_ = nullptr;
};

TEST_F(XButtonTest, PushButtonSendsItsCommandOnceForAReleaseOverIt) {
    auto *button = new XPushButton(kOk, panel_, {20, 20}, kStripId(3), 3);
    // The button takes its size from one 10 x 10 frame of the strip, so a button at (20, 20) ends
    // at (30, 30).
    EXPECT_EQ(button->GetBounds(), XRect(20, 20, 30, 30));
    EXPECT_EQ(button->GetCommand(), static_cast<int32_t>(kOk));

    Down({25, 25});
    EXPECT_EQ(button->GetValue(), 1);
    // Leaving the button with the mouse down drops the value to 0 but does not end the press:
    // coming back arms it again, and the release still sends exactly one command.
    Move({60, 60});
    EXPECT_EQ(button->GetValue(), 0);
    Move({25, 25});
    Up({25, 25});
    EXPECT_EQ(panel_->commands, std::vector<int32_t>{static_cast<int32_t>(kOk)});
    EXPECT_EQ(panel_->senders[0], button);
    EXPECT_EQ(button->GetValue(), 0); // sprung back before the command ran
    EXPECT_FALSE(button->IsTracking());

    Down({25, 25});
    // A release outside gives the press up: the count stays at the 1 from the first press.
    Up({60, 60});
    EXPECT_EQ(panel_->commands.size(), 1u);
    EXPECT_EQ(button->FrameIndex(), 0);

    // A transparent pixel takes no press: the press falls through to the panel.
    Down({20, 20});
    // No tracker means that the button did not start a press at (20, 20), the transparent top-left
    // pixel of its frame.
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
    Up({20, 20});
    EXPECT_EQ(panel_->commands.size(), 1u);

    // Click() sends the command with no mouse event, which makes the count 2. Flash() only shows
    // the press: it lets 100 units of the host's clock pass, puts the value back to 0 and leaves
    // the count at 2.
    button->Click();
    EXPECT_EQ(panel_->commands.size(), 2u);
    const uint32_t before = Now();
    button->Flash(100);
    EXPECT_EQ(Now() - before, 100u);
    EXPECT_EQ(button->GetValue(), 0);
    EXPECT_EQ(panel_->commands.size(), 2u);
}

TEST_F(XButtonTest, PlainButtonKeepsItsPressedFrameThroughTheCommand) {
    // The last argument turns transparency off, which is what makes this button opaque and its
    // corner pixel a hit.
    auto *button = new XButton(7, panel_, {20, 20}, kStripId(3), 3, false);
    EXPECT_TRUE(button->IsOpaque());
    Click({20, 20}); // opaque: a transparent pixel still hits
    EXPECT_EQ(panel_->commands, std::vector<int32_t>{7});
    // Unlike a push button, a plain XButton does not spring back: the value is still 1 after the
    // command was sent.
    EXPECT_EQ(button->GetValue(), 1);
}

TEST_F(XButtonTest, DisabledButtonTakesThePressButShowsAndSendsNothing) {
    auto *button = new XPushButton(kOk, panel_, {20, 20}, kStripId(3), 3);
    button->SetEnabled(0, true);
    // Frame 2, the last of the three, is the disabled one.
    EXPECT_EQ(button->FrameIndex(), 2);
    // The press is handed straight to the button to see its return value: 1 says that the press
    // was taken, although no tracker starts and no command follows.
    XEvent press = Mouse(platform::WM_LBUTTONDOWN, {5, 5}).MouseForm();
    press.SetWhere({5, 5});
    EXPECT_EQ(button->DispatchMouseDown(press), 1);
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
    Click({25, 25});
    EXPECT_TRUE(panel_->commands.empty());
    button->SetValue(1, true);
    // Being disabled outranks the value when the frame is chosen, so a value of 1 still shows
    // frame 2.
    EXPECT_EQ(button->FrameIndex(), 2);
}

TEST_F(XButtonTest, UnchangedValueOrEnabledDoesNotRepaint) {
    auto *box = new XCheckbox(1, panel_, {20, 20}, kStripId(3), 3);
    // Invalidations left over from building the box are dropped, so the list holds only what the
    // calls below cause. A new box is off and enabled, so the first two calls change nothing.
    host_.ClearInvalidations();
    box->SetValue(0, true);
    box->SetEnabled(1, true);
    EXPECT_TRUE(host_.GetInvalidations().empty());
    box->SetValue(1, true);
    EXPECT_FALSE(host_.GetInvalidations().empty());
}

TEST_F(XButtonTest, CheckboxTogglesOnAReleaseInsideAndKeepsItOutside) {
    auto *box = new XCheckbox(MakeFourCharCode("chk "), panel_, {20, 20}, kStripId(3), 3);
    Down({25, 25});
    // The box shows the value it would get while the mouse is down over it, and goes back to the
    // old value as soon as the mouse leaves.
    EXPECT_EQ(box->GetValue(), 1);
    Move({60, 60});
    EXPECT_EQ(box->GetValue(), 0);
    Up({60, 60});
    EXPECT_EQ(box->GetValue(), 0);
    EXPECT_TRUE(panel_->commands.empty());

    Click({25, 25});
    EXPECT_EQ(box->GetValue(), 1);
    Click({25, 25});
    EXPECT_EQ(box->GetValue(), 0);
    box->Click();
    EXPECT_EQ(box->GetValue(), 1);
    // Three completed clicks, two by mouse and one by Click(), give three commands; the release
    // outside gave none.
    EXPECT_EQ(panel_->commands.size(), 3u);
}

TEST_F(XButtonTest, RadioGroupKeepsOneOnAndLeavesOtherGroupsAlone) {
    // The argument before the frame count is the group: a and b share group 5, while other is
    // alone in group 6.
    auto *a = new XRadioButton(1, panel_, {10, 10}, kStripId(3), 5, 3);
    auto *b = new XRadioButton(2, panel_, {30, 10}, kStripId(3), 5, 3);
    auto *other = new XRadioButton(3, panel_, {50, 10}, kStripId(3), 6, 3);
    // The count covers every live radio button in the process, so the test compares against this
    // baseline and not against a fixed number.
    const int32_t live = XRadioButton::CountRadioButtons();

    a->SetValue(1, true);
    other->SetValue(1, true);
    b->SetValue(1, true);
    EXPECT_EQ(a->GetValue(), 0);
    EXPECT_EQ(other->GetValue(), 1);
    // Turning the lit button off by hand leaves the group with none on; the rule is at most one
    // on, not exactly one.
    b->SetValue(0, true);
    EXPECT_EQ(a->GetValue(), 0); // nothing turns on

    a->SetValue(1, true);
    Down({35, 15});
    EXPECT_EQ(b->GetValue(), 1);
    // During the press two buttons of the group are on at once. The group is settled on the
    // release, so a press that is given up need not restore a neighbour.
    EXPECT_EQ(a->GetValue(), 1); // left alone during the press
    Up({35, 15});
    EXPECT_EQ(a->GetValue(), 0);
    EXPECT_EQ(b->GetValue(), 1);
    EXPECT_EQ(panel_->commands, std::vector<int32_t>{2});

    // Pressed while on: stays on through the press and sends again.
    Down({35, 15});
    Move({80, 50});
    EXPECT_EQ(b->GetValue(), 1);
    Up({35, 15});
    EXPECT_EQ(panel_->commands.size(), 2u);

    a->Click();
    EXPECT_EQ(b->GetValue(), 0);
    EXPECT_EQ(a->GetValue(), 1);
    delete b;
    EXPECT_EQ(XRadioButton::CountRadioButtons(), live - 1);
}

// Writes the object, reads it back through the registry.
std::unique_ptr<XStreamable> RoundTrip(const XStreamable &object) {
    XOutHandleStream out;
    XReanimator::Get().WriteObject(out, object);
    XInHandleStream in(out.GetHandle());
    std::unique_ptr<XStreamable> back = XReanimator::Get().ReadObject(in);
    // The reader must use up exactly what the writer wrote; a field added to one side only would
    // show here.
    EXPECT_TRUE(in.AtEnd());
    return back;
}

TEST_F(XButtonTest, ButtonsRoundTripThroughTheirStreamsAtOneFramesSize) {
    XButton::InstallStockClasses();
    XReanimator::Get().RegisterStandardClasses();

    auto *plain = new XButton(11, panel_, {1, 2}, kStripId(3), 3, false);
    // A command that differs from the id proves that the command is streamed by itself and not
    // rebuilt from the id.
    plain->SetCommand(99);
    auto *push = new XPushButton(12, panel_, {3, 4}, kStripId(3), 3);
    push->SetEnabled(0, false);
    // Built at 40 x 20 on purpose: the stream keeps the position, but the size read back is that
    // of a 10 x 10 frame.
    auto *box = new XCheckbox(13, panel_, {5, 6}, XSize(40, 20), kStripId(4), 4);
    box->SetValue(1, false);
    auto *radio = new XRadioButton(14, panel_, {7, 8}, kStripId(2), 0x1234, 2);

    for (XButton *button : std::vector<XButton *>{plain, push, box, radio}) {
        std::unique_ptr<XStreamable> object = RoundTrip(*button);
        auto *back = dynamic_cast<XButton *>(object.get());
        ASSERT_NE(back, nullptr);
        // The cast above accepts any kind of button, so the class code is what shows that the same
        // kind came back.
        EXPECT_EQ(back->GetClassCode(), button->GetClassCode());
        EXPECT_EQ(back->GetID(), button->GetID());
        EXPECT_EQ(back->GetCommand(), button->GetCommand());
        EXPECT_EQ(back->GetValue(), button->GetValue());
        EXPECT_EQ(back->IsEnabled(), button->IsEnabled());
        EXPECT_EQ(back->IsTransparent(), button->IsTransparent());
        EXPECT_EQ(back->IsOpaque(), !button->IsTransparent());
        EXPECT_EQ(back->GetImageID(), button->GetImageID());
        EXPECT_EQ(back->GetImageGroup()->GetCount(), button->GetImageGroup()->GetCount());
        // One frame's size, whatever the bounds were.
        EXPECT_EQ(back->GetBounds(), XRect(button->GetPosition(), XSize(10, 10)));
    }
    auto back = RoundTrip(*radio);
    EXPECT_EQ(dynamic_cast<XRadioButton *>(back.get())->GetGroup(), 0x1234);
    back = RoundTrip(*box);
    EXPECT_EQ(dynamic_cast<XCheckbox *>(back.get())->GetReserved(), 0);
}

TEST_F(XButtonTest, AStreamWithNoFramesIsRefusedAndAPartialOneYieldsNothing) {
    XButton::InstallStockClasses();
    XReanimator::Get().RegisterStandardClasses();
    // Builds a push button record by hand, in the order in which the reader takes the fields. With
    // complete false it stops after the frame count, so the reader runs out of data at the
    // command.
    auto record = [](int16_t frames, bool complete) {
        XOutHandleStream out;
        out.WriteULong(MakeFourCharCode("Pbtn"));
        out.WriteLong(1);              // version
        out.WriteULong(kOk);           // id
        out.WriteRect({0, 0, 50, 50}); // bounds
        out.WriteBool(true);           // visible
        out.WriteBool(false);          // opaque
        out.WriteLong(0);              // children
        out.WriteLong(0);              // value
        out.WriteBool(true);           // enabled
        out.WriteLong(kStripId(3));    // image id
        out.WriteShort(frames);        // frame count
        if (complete) {
            out.WriteULong(kOk);  // command
            out.WriteBool(true);  // transparent
            out.WriteBool(false); // tracking
            out.WriteLong(0);     // press value
            out.WriteBool(false); // hilite
        }
        return out.GetHandle();
    };
    {
        XInHandleStream in(record(3, true));
        std::unique_ptr<XStreamable> object = XReanimator::Get().ReadObject(in);
        auto *button = dynamic_cast<XPushButton *>(object.get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetBounds(), XRect(0, 0, 10, 10));
    }
    {
        // The stream constructor refuses it; the registry then counts the record as damaged.
        XInHandleStream direct(record(0, true));
        // Skips the class code, which the registry would have read; the stream constructor expects
        // to start at the version.
        direct.ReadULong();
        EXPECT_THROW(XPushButton button(&direct), XRangeException);
        // A fresh stream is needed, as the direct read has already moved through the first one.
        // Here the registry answers with null instead of letting the exception out.
        XInHandleStream in(record(0, true));
        EXPECT_EQ(XReanimator::Get().ReadObject(in), nullptr);
    }
    {
        XInHandleStream in(record(3, false));
        EXPECT_EQ(XReanimator::Get().ReadObject(in), nullptr);
    }
}

} // namespace
