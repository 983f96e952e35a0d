#include "framework/controls/CRepeaterAnimButton.h"
#include "framework/controls/XAnimButton.h"
#include "framework/controls/XAnimCheckbox.h"
#include "framework/controls/XAnimRadioButton.h"
#include "framework/controls/XImageGroup.h"
#include "framework/core/XException.h"
#include "framework/display/XTracker.h"
#include "tests/framework/controls/ControlTestSupport.h"

#include <memory>
#include <tuple>

namespace {

using namespace controltest;

// Counts the completed clicks it is told of.
template <class Base> class Counted : public Base {
public:
    using Base::Base;
    void Notify(int32_t code) override {
        if (code == kAnimControlClicked) {
            ++clicks;
        }
    }
    int clicks = 0;
};

using Button = Counted<XAnimButton>;
using Checkbox = Counted<XAnimCheckbox>;
using Radio = Counted<XAnimRadioButton>;
using Repeater = Counted<CRepeaterAnimButton>;

template <class T, class... Args> T *Place(XPoint at, Args &&...args) {
    auto *control = new T(std::forward<Args>(args)...);
    control->MoveTo(at);
    control->Invalidate(true);
    return control;
}

class XAnimControlTest : public ControlScene {};

TEST_F(XAnimControlTest, ImageGroupMeasuresFramesAndRefusesAnEmptyStrip) {
    XImageGroup group(3, kStripId(3));
    EXPECT_EQ(group.GetSize(), XSize(kFrameSize, kFrameSize));
    EXPECT_EQ(group.GetFrameRect(2), XRect(20, 0, 30, 10));
    EXPECT_TRUE(group.IsTransparentAt(1, {0, 0}));
    EXPECT_FALSE(group.IsTransparentAt(1, {1, 0}));
    EXPECT_TRUE(group.IsTransparentAt(1, {10, 5})); // outside the frame
    EXPECT_THROW(XImageGroup(0, kStripId(3)), XRangeException);
}

TEST_F(XAnimControlTest, ButtonShowsThePressWhileInsideAndNotifiesOnlyARelease) {
    auto *button = Place<Button>({20, 20}, kStripId(3), 3, XPoint(), layers_.animation);
    const uint32_t before = Now();
    Down({25, 25});
    EXPECT_EQ(Now() - before, 66u); // the pressed look is held through the host's wait
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->FrameIndex(), 1);
    Move({60, 60});
    EXPECT_EQ(button->FrameIndex(), 0);
    Move({25, 25});
    EXPECT_EQ(button->FrameIndex(), 1);
    Up({25, 25});
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(button->FrameIndex(), 0);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);

    Down({25, 25});
    Up({60, 60});
    EXPECT_EQ(button->clicks, 1);

    // A transparent pixel of the frame takes no press.
    Down({20, 20});
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
    Up({20, 20});
    EXPECT_EQ(button->clicks, 1);

    const uint32_t clickAt = Now();
    button->Click();
    EXPECT_EQ(Now() - clickAt, 133u);
    EXPECT_EQ(button->clicks, 2);
}

TEST_F(XAnimControlTest, FrameTablesFollowCountActivityValueAndHilite) {
    // count, active, value, hilite -> check box frame
    const std::tuple<int32_t, bool, int32_t, int32_t, int32_t> cases[] = {
        {2, true, 0, 0, 0},  {2, true, 1, 1, 1},  {2, false, 1, 0, 1}, {3, false, 1, 0, 2},
        {3, true, 1, 1, 1},  {4, true, 0, 1, 2},  {4, true, 1, 1, 3},  {4, false, 1, 0, 1},
        {6, false, 0, 0, 4}, {6, false, 1, 0, 5}, {6, true, 1, 1, 3},
    };
    for (const auto &[count, active, value, hilite, frame] : cases) {
        Checkbox box(kStripId(count), count, XPoint(), nullptr);
        box.SetValue(value);
        box.SetHilite(hilite);
        box.SetActive(active);
        EXPECT_EQ(box.FrameIndex(), frame)
            << count << " images, active " << active << ", value " << value;
    }
    Button three(kStripId(3), 3, XPoint(), nullptr);
    three.SetActive(false);
    EXPECT_EQ(three.FrameIndex(), 2);
    Button two(kStripId(2), 2, XPoint(), nullptr);
    two.SetHilite(1);
    two.SetActive(false);
    EXPECT_EQ(two.FrameIndex(), 1);

    // A null group changes nothing; a new one brings its count.
    two.SetImageGroup(nullptr);
    EXPECT_EQ(two.GetImageCount(), 2);
    two.SetImages(kStripId(6), 6);
    EXPECT_EQ(two.GetImageCount(), 6);
}

TEST_F(XAnimControlTest, CheckboxTogglesOnAReleaseInsideAndRestoresOutside) {
    auto *box = Place<Checkbox>({20, 20}, kStripId(2), 2, XPoint(), layers_.animation);
    Down({25, 25});
    EXPECT_EQ(box->GetValue(), 1); // two images: the toggled value shows while inside
    Move({60, 60});
    EXPECT_EQ(box->GetValue(), 0);
    Up({60, 60});
    EXPECT_EQ(box->GetValue(), 0);
    EXPECT_EQ(box->clicks, 0);

    Click({25, 25});
    EXPECT_EQ(box->GetValue(), 1);
    Click({25, 25});
    EXPECT_EQ(box->GetValue(), 0);
    EXPECT_EQ(box->clicks, 2);

    auto *pressed = Place<Checkbox>({40, 20}, kStripId(4), 4, XPoint(), layers_.animation);
    Down({45, 25});
    EXPECT_EQ(pressed->GetValue(), 0); // four images: the pressed look, not the value
    EXPECT_EQ(pressed->FrameIndex(), 2);
    Up({45, 25});
    EXPECT_EQ(pressed->GetValue(), 1);
    EXPECT_EQ(pressed->FrameIndex(), 1);
}

TEST_F(XAnimControlTest, RadioButtonsTurnOffTheirGroupOnlyAtTheRelease) {
    auto *a = Place<Radio>({10, 10}, kStripId(2), 2, XPoint(), 7, layers_.animation);
    auto *b = Place<Radio>({30, 10}, kStripId(2), 2, XPoint(), 7, layers_.animation);
    auto *other = Place<Radio>({50, 10}, kStripId(2), 2, XPoint(), 8, layers_.animation);
    EXPECT_EQ(XAnimRadioButton::GetFirst(), other);
    a->SetValue(1);
    other->SetValue(1);

    Down({35, 15});
    EXPECT_EQ(b->GetValue(), 1);
    EXPECT_EQ(a->GetValue(), 1); // left alone during the press
    Up({35, 15});
    EXPECT_EQ(b->GetValue(), 1);
    EXPECT_EQ(a->GetValue(), 0);
    EXPECT_EQ(other->GetValue(), 1);
    EXPECT_EQ(b->clicks, 1);

    // Already on: stays on and still reports the click.
    Click({35, 15});
    EXPECT_EQ(b->GetValue(), 1);
    EXPECT_EQ(b->clicks, 2);

    // A release outside puts the old value back.
    Down({15, 15});
    Up({80, 50});
    EXPECT_EQ(a->GetValue(), 0);
    EXPECT_EQ(b->GetValue(), 1);

    delete b;
    delete other;
    EXPECT_EQ(XAnimRadioButton::GetFirst(), a);
    EXPECT_EQ(a->GetNext(), nullptr);
}

TEST_F(XAnimControlTest, RepeaterNotifiesAtThePressThenAfterTheDelayAndEachInterval) {
    auto *arrow = Place<Repeater>({20, 20}, kStripId(3), 3, XPoint(), layers_.animation, 400, 400);
    const uint32_t start = Now();
    Down({25, 25});
    EXPECT_EQ(arrow->clicks, 1);
    XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
    ASSERT_NE(tracker, nullptr);
    ASSERT_TRUE(tracker->IsContinuous());
    // The tracker's events are in the layer pane's coordinates.
    auto At = [](XPoint p) {
        XEvent event;
        event.SetWhere(p);
        return event;
    };
    // Polls with the mouse standing still, every 50 ms from the press.
    auto pollUntil = [&](uint32_t ms) {
        while (Now() - start < ms) {
            host_.Wait(50 - (Now() - start) % 50);
            tracker->Continue(At({25, 25}));
        }
    };
    // The delay counts from the end of the press's 66 ms pressed look: due at 466 ms.
    pollUntil(450);
    EXPECT_EQ(arrow->clicks, 1);
    pollUntil(500);
    EXPECT_EQ(arrow->clicks, 2);
    // Then every interval from that repeat: due at 900 ms.
    pollUntil(850);
    EXPECT_EQ(arrow->clicks, 2);
    pollUntil(900);
    EXPECT_EQ(arrow->clicks, 3);
    // Outside nothing repeats; back inside after the due time it repeats at once.
    tracker->Continue(At({70, 50}));
    host_.Wait(500);
    tracker->Continue(At({70, 50}));
    EXPECT_EQ(arrow->clicks, 3);
    EXPECT_EQ(arrow->GetHilite(), 0);
    tracker->Continue(At({25, 25}));
    EXPECT_EQ(arrow->clicks, 4);
    Up({25, 25});
    EXPECT_EQ(arrow->clicks, 4);
    EXPECT_EQ(arrow->GetHilite(), 0);
}

} // namespace
