/*
 * Drives a problem pane and its stepper, a small panel that holds a number, with key and mouse
 * events made by hand. Keys go either to the pane, which opens and closes the stepper, or straight
 * to the stepper, which changes its number and posts commands. A posted command reaches the pane
 * only when RunPostedCallbacks runs, so the tests call it before they read the recorded list. The
 * last test works a ButtonBox through its tracker, with no stepper open.
 */
#include "activities/services/problems/ProblemStepper.h"
#include "activities/services/pieces/ButtonBox.h"
#include "activities/services/pieces/ButtonBoxTracker.h"
#include "activities/services/problems/ProblemPane.h"
#include "activities/services/problems/ProblemSetParser.h"
#include "activities/services/problems/StepperBox.h"
#include "framework/core/XEvent.h"
#include "framework/core/XPostedCallback.h"
#include "platform/Messages.h"
#include "tests/text/TextModuleTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frame 1, panel 2, value box 3, buttons 4; held buttons 5.
constexpr uint32_t kColours = 0x04030201u;
// The four bytes of kColours, counted from the low one, are 1, 2, 3 and 4, so a button at rest
// shows 4 and a held one this 5.
constexpr uint8_t kPressed = 5;

// A problem pane that writes down the commands it is sent.
class RecordingPane : public ProblemPane {
public:
    RecordingPane(XPane *parent, int32_t flags)
        : ProblemPane(parent, 1, ProblemStepper::kBuiltInGrid, kColours, kPressed, flags) {}
    // The command is not passed on to ProblemPane, so what else the tests see happen, such as the
    // stepper closing, is not the work of the base class's handler.
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<int32_t> commands;
};

XEvent Key(uint32_t vk, int32_t ch = 0, bool control = false) {
    XEvent event;
    event.message = platform::WM_KEYDOWN;
    event.wParam = vk;
    event.charCode = ch;
    event.controlState = control ? 1 : 0;
    return event.KeyForm();
}

XEvent Mouse(XPoint at) {
    XEvent event;
    event.message = platform::WM_LBUTTONDOWN;
    event.lParam = platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
    return event.MouseForm();
}

class ProblemStepperTest : public textmodtest::TextModuleScene {
protected:
    void SetUp() override {
        TextModuleScene::SetUp();
        OpenModule();
    }
    // The stepper's panel lies on the module's layer: it closes before the module does.
    void TearDown() override {
        // Some of these panes never opened a stepper, so CloseStepper has to accept having none.
        for (RecordingPane *pane : panes_) {
            pane->CloseStepper();
        }
        TextModuleScene::TearDown();
    }
    // A problem pane over the module's pane, current as an activity pane is.
    RecordingPane *MakePane(int32_t flags) {
        // The new pane uses the module pane's layers instead of building its own, so the module
        // must be open by now. panes_ remembers the pane for TearDown but does not delete it.
        CTextLayerPane *modulePane = Pane();
        auto *pane = new RecordingPane(modulePane, flags);
        pane->SetTextLayers(modulePane->GetBackgroundLayer(), modulePane->GetStaticLayer(),
                            modulePane->GetTextAnimationLayer(), nullptr);
        SetCurrentPane(pane);
        panes_.push_back(pane);
        return pane;
    }
    int Press(RecordingPane *pane, uint32_t vk, int32_t ch = 0, bool control = false) {
        XEvent event = Key(vk, ch, control);
        return pane->HandleKeyDown(&event);
    }

    std::vector<RecordingPane *> panes_;
};

TEST_F(ProblemStepperTest, DeveloperKeysOpenAndCloseTheStepperOnlyWithTheFlag) {
    RecordingPane *plain = MakePane(0);
    Press(plain, ProblemPane::kStepperKey);
    EXPECT_EQ(plain->GetStepper(), nullptr);

    RecordingPane *pane = MakePane(ProblemPane::kDeveloperKeys);
    EXPECT_EQ(Press(pane, ProblemPane::kStepperKey), 1);
    ProblemStepper *stepper = pane->GetStepper();
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->GetRowCount(), 1);
    EXPECT_EQ(stepper->GetRowValue(0), 1);
    // 180 by 77, centred on the middle of the screen.
    EXPECT_EQ(stepper->GetPanel()->GetBoundsRect(), XRect(230, 202, 410, 279));

    // Closed, its place is where the next one opens.
    stepper->GetPanel()->MoveTo(XPoint(20, 30));
    Press(pane, ProblemPane::kStepperKey);
    EXPECT_EQ(pane->GetStepper(), nullptr);
    EXPECT_EQ(pane->GetStepperPosition(), XPoint(20, 30));
    Press(pane, ProblemPane::kStepperKey);
    ASSERT_NE(pane->GetStepper(), nullptr);
    EXPECT_EQ(pane->GetStepper()->GetPanel()->GetBoundsRect().TopLeft(), XPoint(20, 30));

    // Without a parser F8 does nothing, and it is still the pane's key.
    EXPECT_EQ(Press(pane, ProblemPane::kImportKey), 1);
}

TEST_F(ProblemStepperTest, StepperKeysStepTheNumberAndPostToThePane) {
    RecordingPane *pane = MakePane(ProblemPane::kDeveloperKeys);
    Press(pane, ProblemPane::kStepperKey);
    ProblemStepper *stepper = pane->GetStepper();
    ASSERT_NE(stepper, nullptr);
    struct Step {
        int32_t ch;
        int32_t value;
    };
    // From 1, two pluses give 3 and two minuses lead back to 1. The fifth press finds the number
    // at its lowest and leaves it there, yet still counts as handled.
    for (const Step &step :
         {Step{'+', 2}, Step{'+', 3}, Step{'-', 2}, Step{'-', 1}, Step{'-', 1}}) {
        XEvent event = Key(0, step.ch);
        EXPECT_EQ(stepper->HandleKeyDown(&event), 1);
        EXPECT_EQ(stepper->GetRowValue(0), step.value) << static_cast<char>(step.ch);
    }
    XEvent other = Key(0, 'x');
    EXPECT_EQ(stepper->HandleKeyDown(&other), 0);
    // Enter posts kLoad instead of sending it at once, so the pane's list is read after the
    // callbacks have run.
    XEvent enter = Key(13, 13);
    EXPECT_EQ(stepper->HandleKeyDown(&enter), 1);
    RunPostedCallbacks();
    EXPECT_EQ(pane->commands, std::vector<int32_t>{ProblemStepper::kLoad});

    // Its table has no row for the value.
    EXPECT_EQ(stepper->LookUpValue(), -1);

    // The close command reaches the pane and closes the stepper.
    EXPECT_EQ(stepper->HandleCommand(ProblemStepper::kClose, nullptr), 1);
    // The stepper is gone before the posted callbacks run; the pane's record of kClose is checked
    // after them.
    EXPECT_EQ(pane->GetStepper(), nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(pane->commands,
              (std::vector<int32_t>{ProblemStepper::kLoad, ProblemStepper::kClose}));
}

TEST_F(ProblemStepperTest, AButtonPostsItsCommandOnlyWhenReleasedInside) {
    RecordingPane *pane = MakePane(0);
    ButtonBox button(XRect(100, 100, 150, 120), CTextBuffer("Load"), kColours, kPressed, pane, pane,
                     ProblemStepper::kLoad);
    EXPECT_EQ(button.GetBackColor(), 4);
    struct Case {
        XPoint release;
        size_t posted;
    };
    // The button spans (100, 100) to (150, 120), so the first release is inside and the second
    // outside. In both rounds the last move was inside, which shows that the point of release
    // decides, not the look the button had just before.
    for (const Case &c : {Case{XPoint(110, 110), 1}, Case{XPoint(10, 10), 0}}) {
        pane->commands.clear();
        const XEvent press = Mouse(XPoint(120, 105));
        ButtonBoxTracker tracker(&button, pane, press);
        tracker.TrackBegin(press);
        EXPECT_EQ(button.GetBackColor(), kPressed);
        tracker.TrackMove(Mouse(XPoint(10, 10)));
        EXPECT_EQ(button.GetBackColor(), 4) << "outside: the normal look";
        tracker.TrackMove(Mouse(XPoint(120, 105)));
        EXPECT_EQ(button.GetBackColor(), kPressed);
        tracker.TrackEnd(Mouse(c.release));
        EXPECT_EQ(button.GetBackColor(), 4);
        RunPostedCallbacks();
        EXPECT_EQ(pane->commands.size(), c.posted);
    }
}

} // namespace
