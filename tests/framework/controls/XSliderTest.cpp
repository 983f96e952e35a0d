/*
 * Checks a horizontal slider and a repeating button, both driven by simulated mouse input and a
 * simulated clock. The slider turns a thumb position into a value and back, and during a drag it
 * lets the thumb follow the mouse by pixels until the release snaps it to its value. Commands from
 * both controls collect in the panel, where the tests count them. The last test writes both
 * controls to one stream and reads them back.
 */
#include "framework/controls/XSlider.h"
#include "framework/controls/XRepeaterButton.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/XTracker.h"
#include "tests/framework/controls/RangedControlTestSupport.h"

#include <memory>

namespace {

using namespace rangedtest;

// The slider sits at y 20 in the panel, so the presses at y 25 fall in the middle of its 10-pixel
// height.
class XSliderTest : public RangedScene {
protected:
    // 100 pixels wide with a 10-pixel thumb and values 0-9: ten pixels per value.
    XSlider *MakeSlider(bool live = false) {
        auto *slider = new XSlider(MakeFourCharCode("sldr"), panel_, {0, 20}, XSize(100, 10),
                                   kStripId(1), XPoint(0, 0), true);
        // The thumb's left edge can travel 100 - 10 = 90 pixels, and 9 steps make that 10 pixels a
        // step.
        slider->SetRange(0, 9, false);
        slider->SetLive(live);
        return slider;
    }
};

TEST_F(XSliderTest, RangeKeepsTheValueInside) {
    auto *slider = MakeSlider();
    slider->SetRange(0, 20, false);
    slider->SetValue(15, false);
    // Lowering the maximum below the current value pulls the value down with it, here from 15 to
    // 10.
    slider->SetRange(0, 10, false);
    EXPECT_EQ(slider->GetValue(), 10);
    slider->SetValue(2, false);
    // Raising the minimum works the same way from below: 2 becomes 5.
    slider->SetRange(5, 10, false);
    EXPECT_EQ(slider->GetValue(), 5);
    slider->SetValue(-3, false);
    EXPECT_EQ(slider->GetValue(), 5);
    host_.ClearInvalidations();
    // Setting the value it already has must not repaint, even though a redraw is asked for.
    slider->SetValue(5, true);
    EXPECT_TRUE(host_.GetInvalidations().empty());

    // A range of a single value leaves no steps to spread over the track, so the thumb rests at
    // the start and a point far along it still reads as 4.
    slider->SetRange(4, 4, false);
    EXPECT_EQ(slider->GetThumbRect().left, slider->GetTrackStart());
    EXPECT_EQ(slider->ValueAt({77, 5}), 4);
}

TEST_F(XSliderTest, TenPixelsPerValuePlaceTheThumbAndReadValuesBack) {
    auto *slider = MakeSlider();
    EXPECT_EQ(slider->GetTrackStart(), 0);
    // The track end is the last position of the thumb's left edge, not the slider's right edge.
    EXPECT_EQ(slider->GetTrackEnd(), 90);
    EXPECT_FLOAT_EQ(slider->GetPixelsPerUnit(), 10.0f);
    slider->SetValue(9, true);
    EXPECT_EQ(slider->GetThumbRect(), XRect(90, 0, 100, 10));
    // Forgets the damage from the first move, so that the loop below sees just the move from 9 to
    // 4.
    host_.ClearInvalidations();
    slider->SetValue(4, true);
    EXPECT_EQ(slider->GetThumbRect(), XRect(40, 0, 50, 10));
    // Only the old and the new thumb are damaged, not the whole slider.
    for (const platform::IntRect &damage : host_.GetInvalidations()) {
        EXPECT_LE(damage.right - damage.left, 10);
    }
    // Positions round to the nearest value: 44 is 4.4 steps and gives 4, 45 is 4.5 steps and gives
    // 5.
    EXPECT_EQ(slider->ValueAt({44, 0}), 4);
    EXPECT_EQ(slider->ValueAt({45, 0}), 5);
}

TEST_F(XSliderTest, DraggingTheThumbMovesThePixelsAndSnapsAtTheRelease) {
    auto *slider = MakeSlider();
    slider->SetValue(4, false);
    // The thumb spans 40 to 50, so the mouse holds it 5 pixels from its left edge, and that offset
    // is kept for the whole drag.
    Down({45, 25}); // on the thumb: only drags
    EXPECT_EQ(slider->GetValue(), 4);
    Move({49, 25});
    EXPECT_EQ(slider->GetThumbRect().left, 44);
    EXPECT_EQ(slider->GetValue(), 4);
    // The left edge is now at 45, or 4.5 steps, so the value turns to 5 while the thumb stays
    // between two values.
    Move({50, 25});
    EXPECT_EQ(slider->GetThumbRect().left, 45); // the thumb follows the mouse
    EXPECT_EQ(slider->GetValue(), 5);
    // Far outside the slider the thumb stays put.
    Move({90, 60});
    EXPECT_EQ(slider->GetThumbRect().left, 45);
    EXPECT_TRUE(panel_->commands.empty()); // not live
    // The release moves the thumb from 45 to 50 and sends the single command of this drag, which
    // carries the slider's ID.
    Up({50, 25});
    EXPECT_EQ(slider->GetThumbRect().left, 50); // snapped to value 5
    EXPECT_EQ(panel_->commands, std::vector<int32_t>{static_cast<int32_t>(slider->GetID())});
}

TEST_F(XSliderTest, PressOnTheTrackJumpsThenDragsAndLiveSlidersReportEachChange) {
    auto *slider = MakeSlider(true);
    // With the middle of the 10-pixel thumb put at 47 its left edge would be 42, which gives value
    // 4.
    Down({47, 25});
    EXPECT_EQ(slider->GetValue(), 4);
    Move({67, 25});
    EXPECT_EQ(slider->GetValue(), 6);
    Up({67, 25});
    // The jump at the press, from 0 to 4, adds no command of its own even on a live slider.
    EXPECT_EQ(panel_->commands.size(), 2u); // one change while dragging, then the release
    Down({39, 25});
    Up({39, 25});
    EXPECT_EQ(slider->GetValue(), 3);

    // A disabled slider must not start a tracker, so the press and the release leave the value at
    // 3.
    slider->SetEnabled(0, false);
    Down({85, 25});
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
    Up({85, 25});
    EXPECT_EQ(slider->GetValue(), 3);
}

TEST_F(XSliderTest, RepeaterIssuesAtThePressAfterTheDelayAndEachInterval) {
    // The interval is 100 ms and the delay 300 ms. The first repeat comes after both, at 400 ms,
    // and later ones follow 100 ms apart.
    auto *arrow = new XRepeaterButton(7, panel_, {20, 20}, kStripId(3), 3, false, 100, 300);
    Down({25, 25});
    EXPECT_EQ(panel_->commands.size(), 1u);
    HoldAt({25, 25}, 390);
    EXPECT_EQ(panel_->commands.size(), 1u);
    HoldAt({25, 25}, 10);
    EXPECT_EQ(panel_->commands.size(), 2u);
    HoldAt({25, 25}, 90);
    EXPECT_EQ(panel_->commands.size(), 2u);
    HoldAt({25, 25}, 10);
    EXPECT_EQ(panel_->commands.size(), 3u);
    // Outside it pauses; back inside it resumes on the same timing.
    HoldAt({60, 60}, 200);
    EXPECT_EQ(panel_->commands.size(), 3u);
    EXPECT_EQ(arrow->GetValue(), 0);
    // The interval ran out while the mouse was outside, so one command is due on return without
    // further waiting; the 200 ms missed are not made up with two.
    HoldAt({25, 25}, 0);
    EXPECT_EQ(panel_->commands.size(), 4u);
    Up({25, 25});
    EXPECT_EQ(panel_->commands.size(), 4u);
    EXPECT_EQ(arrow->GetValue(), 0);
    EXPECT_FALSE(arrow->IsTracking());
}

TEST_F(XSliderTest, SliderAndRepeaterRoundTripThroughTheirStreams) {
    XSlider::InstallStockClasses();
    XRepeaterButton::InstallStockClasses();
    XReanimator::Get().RegisterStandardClasses();
    auto *slider = MakeSlider(true);
    slider->SetValue(6, false);
    auto *arrow = new XRepeaterButton(7, panel_, {20, 20}, kStripId(3), 3, true, 100, 300);

    XOutHandleStream out;
    XReanimator::Get().WriteObject(out, *slider);
    XReanimator::Get().WriteObject(out, *arrow);
    // The stream holds the two records one after the other, so they must be read in the order they
    // were written.
    XInHandleStream in(out.GetHandle());
    auto first = XReanimator::Get().ReadObject(in);
    auto second = XReanimator::Get().ReadObject(in);
    // The results of ReadObject own the controls; these pointers are just typed views and stay
    // valid as long as first and second do.
    auto *sliderBack = dynamic_cast<XSlider *>(first.get());
    auto *arrowBack = dynamic_cast<XRepeaterButton *>(second.get());
    ASSERT_NE(sliderBack, nullptr);
    ASSERT_NE(arrowBack, nullptr);
    EXPECT_EQ(sliderBack->GetValue(), 6);
    EXPECT_EQ(sliderBack->GetMaximum(), 9);
    EXPECT_TRUE(sliderBack->IsLive());
    EXPECT_TRUE(sliderBack->IsHorizontal());
    // Value 6 at 10 pixels a step puts the thumb at 60, so range, size and value agree again after
    // reading.
    EXPECT_EQ(sliderBack->GetThumbRect(), XRect(60, 0, 70, 10));
    EXPECT_EQ(arrowBack->GetInterval(), 100);
    EXPECT_EQ(arrowBack->GetDelay(), 300);
    EXPECT_FALSE(arrowBack->IsTransparent());
    EXPECT_FALSE(arrowBack->IsOpaque()); // the pane keeps what the stream's flag said
}

} // namespace
