/*
 * Checks text buttons with a picture, drawn from sprites or from an image group, from their looks
 * to the command they post. The fixture puts a button at a fixed point and sends presses through
 * the window, which makes a button tracker the current one. A release or a shortcut key then posts
 * a command that reaches the pane only when the host's clock is advanced, so tests advance it
 * before reading the posted list. The last test drives a tracker by hand to watch its repeat hook.
 */
#include "text/CTextSpriteButton.h"

#include "framework/controls/XImageGroup.h"
#include "framework/display/XBaseTracker.h"
#include "tests/text/WordSceneSupport.h"
#include "text/CTextBoxButtonTracker.h"

using namespace wordtest;

namespace {

constexpr int32_t kCommand = 4711;
constexpr XPoint kAt{20, 30};

class TextButtonTest : public WordScene {
protected:
    // Places the button at kAt with shortcut code 'G' and character 'g'. A command or sprite of 0
    // selects the special cases tested below.
    CTextSpriteButton *Button(int32_t command = kCommand, int32_t sprite = kButtonSprite) {
        return Own(
            new CTextSpriteButton(kAt.x, kAt.y, sprite, kClickSound, command, nullptr, 'G', 'g'));
    }
    // The screen's row of the button's picture, from its left edge.
    std::string Row(int32_t y, int32_t width) {
        // Repaints first, since the buffer would otherwise still show the look from before the
        // last state change.
        Flush();
        return fonttest::Row(*Pane().GetScreenBuffer(), y, kAt.x, kAt.x + width);
    }
    void Press(XPoint at) { window_.MouseDown(MouseAt(at)); }
    void Release(XPoint at) { window_.MouseUp(MouseAt(at, platform::WM_LBUTTONUP)); }
};

TEST_F(TextButtonTest, ASpriteButtonShowsItsThreeLooks) {
    // Has to be read before the button exists: column 0 of its picture is transparent, so the
    // expected row is this background pixel followed by seven of the button.
    const std::string below = Row(kAt.y, 1); // what the transparent column lets through
    CTextSpriteButton *button = Button();
    EXPECT_EQ(button->GetSpriteSize(), XPoint(8, 6));
    EXPECT_TRUE(button->IsNormal());
    const std::string normal = below + "#######";
    EXPECT_EQ(Row(kAt.y, 8), normal);
    EXPECT_EQ(fonttest::PixelAt(*Pane().GetScreenBuffer(), kAt.x + 3, kAt.y + 5), 61);
    // Returns 1 when the look changes and 0 when it is already showing.
    EXPECT_EQ(button->ShowPressed(), 1);
    EXPECT_EQ(button->ShowPressed(), 0) << "already shown";
    Flush();
    EXPECT_EQ(fonttest::PixelAt(*Pane().GetScreenBuffer(), kAt.x + 3, kAt.y + 2), 62);
    EXPECT_TRUE(button->IsPressed());
    button->ShowDisabled();
    Flush();
    EXPECT_EQ(fonttest::PixelAt(*Pane().GetScreenBuffer(), kAt.x + 7, kAt.y), 63);
    EXPECT_TRUE(button->IsDisabled());
    EXPECT_FALSE(button->IsNormal());
    button->Reset();
    EXPECT_TRUE(button->IsNormal());
    EXPECT_FALSE(button->HitTest(kAt)) << "the transparent column takes no press";
    EXPECT_TRUE(button->HitTest(kAt + XPoint(1, 0)));

    // A look of another size resizes the picture.
    button->SetState(kWideSprite);
    EXPECT_EQ(button->GetBoundsRect(), XRect(kAt, XSize(12, 3)));
    Flush();
    EXPECT_EQ(fonttest::PixelAt(*Pane().GetScreenBuffer(), kAt.x + 11, kAt.y + 2), 64);
}

TEST_F(TextButtonTest, AnImageGroupButtonShowsItsFrames) {
    // With an image group the states are frame numbers, here 0 to 2, rather than sprite ids.
    auto *button = Own(new CTextSpriteButton(kAt.x, kAt.y, new XImageGroup(3, kStrip), 0, 0,
                                             kCommand, nullptr, 0, 0));
    EXPECT_EQ(button->GetSpriteSize(), XPoint(5, 4));
    const std::vector<uint8_t> looks = {71, 72, 73};
    for (int32_t index = 0; index < 3; ++index) {
        button->SetState(index);
        Flush();
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                EXPECT_EQ(fonttest::PixelAt(*Pane().GetScreenBuffer(), kAt.x + x, kAt.y + y),
                          looks[static_cast<size_t>(index)])
                    << index << " at " << x << "," << y;
            }
        }
    }
    // The loop ended on frame 2, which is the disabled look.
    EXPECT_TRUE(button->IsDisabled());
    // Frame numbers outside 0 to 2 are refused with 0 and leave the current frame showing.
    EXPECT_EQ(button->SetState(3), 0);
    EXPECT_EQ(button->SetState(-1), 0);
    EXPECT_EQ(button->GetState(), 2);
}

TEST_F(TextButtonTest, SpriteZeroHidesTheButtonAtOnePixel) {
    CTextSpriteButton *button = Button(kCommand, 0);
    EXPECT_FALSE(button->IsVisible());
    // The size falls back to one pixel, yet the bounds are empty because the button is hidden.
    EXPECT_EQ(button->GetSpriteSize(), XPoint(1, 1));
    EXPECT_TRUE(button->GetBoundsRect().IsEmpty());
    // Ids 1 and 2 are no sprites here: the resource message, and the button stays as it was.
    EXPECT_EQ(button->ShowPressed(), 0);
    EXPECT_FALSE(button->IsVisible());
}

TEST_F(TextButtonTest, AMissingSpriteShowsTheResourceMessageAndKeepsThePane) {
    app_.Launch(); // the running application shows the message
    CTextSpriteButton *button = Button(kCommand, 799990);
    ASSERT_FALSE(host_.GetMessageBoxes().empty());
    EXPECT_NE(host_.GetMessageBoxes()[0].find("Unable to find or load a resource!"),
              std::string::npos);
    EXPECT_NE(host_.GetMessageBoxes()[0].find("799990"), std::string::npos);
    Flush();
    // Lets the host's timers run around a click at the button's place, to show that a button
    // without a picture survives both.
    host_.Advance(100);
    Press(kAt);
    Release(kAt);
    host_.Advance(100);
    // No look was ever taken on, so the state is still -1, and the click has not changed it.
    EXPECT_EQ(button->GetState(), -1);
}

TEST_F(TextButtonTest, AQuickClickHoldsThePressedLook133MsThenPosts) {
    CTextSpriteButton *button = Button();
    const uint32_t start = host_.Now();
    Press(kAt + XPoint(3, 3));
    ASSERT_NE(dynamic_cast<CTextBoxButtonTracker *>(XBaseTracker::GetCurrentTracker()), nullptr);
    EXPECT_TRUE(button->IsPressed());
    // Read without a flush, so the press itself must have repainted the pane.
    EXPECT_EQ(fonttest::PixelAt(*Pane().GetScreenBuffer(), kAt.x + 3, kAt.y + 3), 62)
        << "the pane was brought up to date at once";
    EXPECT_EQ(device_.plays.size(), 1u) << "the click sound";
    Release(kAt + XPoint(3, 3));
    // The release holds on until 133 ms have passed since the press; the test advances nothing
    // itself, so the clock moved inside the call.
    EXPECT_GE(host_.Now() - start, 133u);
    EXPECT_TRUE(button->IsNormal());
    EXPECT_TRUE(Pane().posted.empty()) << "posted, not sent";
    // Posted commands are delivered as the host's time runs, hence the short advance before the
    // list is read.
    host_.Advance(20);
    EXPECT_EQ(Pane().Commands(), std::vector<int32_t>{kCommand});
    EXPECT_EQ(button->GetActivation(), CTextButtonBase::kByMouse);
    EXPECT_EQ(button->GetReleaseEvent().message, platform::WM_LBUTTONUP);

    // A slow click waits no more.
    Press(kAt + XPoint(3, 3));
    // 300 ms is already past the 133 ms minimum, so the release must return with the clock
    // unmoved.
    host_.Advance(300);
    const uint32_t before = host_.Now();
    Release(kAt + XPoint(3, 3));
    EXPECT_EQ(host_.Now(), before);
}

TEST_F(TextButtonTest, ReleasingOutsidePosts999777AndComingBackPostsTheCommand) {
    CTextSpriteButton *button = Button();
    Press(kAt + XPoint(3, 3));
    // Leaving the button restores the normal look but does not end the tracking: the second half
    // of the test comes back in and is pressed again.
    window_.MouseMove(MouseAt(XPoint(100, 100), platform::WM_MOUSEMOVE));
    EXPECT_TRUE(button->IsNormal());
    Release(XPoint(100, 100));
    host_.Advance(20);
    EXPECT_EQ(Pane().Commands(), std::vector<int32_t>{CTextButtonBase::kOutsideCommand});

    Pane().posted.clear();
    Press(kAt + XPoint(3, 3));
    window_.MouseMove(MouseAt(XPoint(100, 100), platform::WM_MOUSEMOVE));
    window_.MouseMove(MouseAt(kAt + XPoint(2, 2), platform::WM_MOUSEMOVE));
    EXPECT_TRUE(button->IsPressed());
    Release(kAt + XPoint(2, 2));
    host_.Advance(20);
    EXPECT_EQ(Pane().Commands(), std::vector<int32_t>{kCommand});

    // Without a command a release inside posts 999777 too.
    Pane().posted.clear();
    // Removes the first button, which stands at the same point and could otherwise take the press
    // meant for the one without a command.
    owned_.clear();
    Button(0);
    Press(kAt + XPoint(3, 3));
    Release(kAt + XPoint(3, 3));
    host_.Advance(20);
    EXPECT_EQ(Pane().Commands(), std::vector<int32_t>{CTextButtonBase::kOutsideCommand});
}

TEST_F(TextButtonTest, TheShortcutClicksByCodeOrCharacter) {
    CTextSpriteButton *button = Button();
    struct KeyCase {
        uint32_t code;
        int32_t ch;
        int32_t taken;
    };
    // Either match is enough: the first row matches by key code alone, the second by character
    // alone. The zeros of the last row match neither.
    const KeyCase cases[] = {{'G', 0, 1}, {0, 'g', 1}, {'H', 'h', 0}, {0, 0, 0}};
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.code + c.ch);
        Pane().posted.clear();
        const uint32_t start = host_.Now();
        EXPECT_EQ(button->HandleKeyEvent(layouttest::Key(c.code, c.ch)), c.taken);
        host_.Advance(20);
        if (c.taken != 0) {
            // Measured at the time the command was posted, not after the advance, so the extra 20
            // ms cannot hide a hold that was too short.
            EXPECT_GE(Pane().posted.at(0).at - start, 133u);
            EXPECT_EQ(Pane().Commands(), std::vector<int32_t>{kCommand});
            EXPECT_EQ(button->GetActivation(), CTextButtonBase::kByKey);
        } else {
            EXPECT_TRUE(Pane().posted.empty());
        }
        EXPECT_TRUE(button->IsNormal());
    }
    EXPECT_TRUE(device_.plays.empty()) << "a shortcut plays no click sound";
}

TEST_F(TextButtonTest, ADisabledButtonSwallowsPressesSilently) {
    CTextSpriteButton *button = Button();
    button->ShowDisabled();
    // The press is reported as handled although no tracker starts, so it is not offered to
    // whatever lies beneath.
    EXPECT_TRUE(button->HandleMouseDown(MouseAt(kAt + XPoint(3, 3)).MouseForm()));
    EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr);
    EXPECT_TRUE(device_.plays.empty());
    Press(kAt + XPoint(3, 3));
    Release(kAt + XPoint(3, 3));
    host_.Advance(20);
    EXPECT_TRUE(Pane().posted.empty());
    EXPECT_TRUE(button->IsDisabled());
}

} // namespace

namespace {

// Replaces the repeat hook with a counter, leaving the timing and the inside test to the real
// tracker.
class CountingTracker : public CTextBoxButtonTracker {
public:
    using CTextBoxButtonTracker::CTextBoxButtonTracker;
    void Repeat(const XEvent &) override { ++repeats; }
    int repeats = 0;
};

TEST_F(TextButtonTest, TheRepeatHookRunsOnceTheHoldHasLastedInside) {
    CTextSpriteButton *button = Button();
    const XEvent press = MouseAt(kAt + XPoint(3, 3)).MouseForm();
    // Made, it is the current tracker, which the scene deletes.
    auto *tracker =
        new CountingTracker(press, button, CTextButtonBase::kRepeatMs, CTextButtonBase::kHoldMs);
    // No window press is involved, so the test begins the tracking itself; the repeat timer is
    // expected to exist from here on.
    tracker->TrackBegin(press);
    ASSERT_NE(tracker->GetRepeatTimer(), nullptr);
    // After 120 ms the hold has not lasted long enough, and after 220 ms it has, so the count
    // starts between the two.
    host_.Advance(120);
    EXPECT_EQ(tracker->repeats, 0);
    host_.Advance(100);
    EXPECT_GT(tracker->repeats, 0);
    // A move outside starts the hold again.
    tracker->TrackMove(MouseAt(XPoint(200, 150)).MouseForm());
    EXPECT_FALSE(tracker->GetInside());
    tracker->TrackMove(press);
    const int before = tracker->repeats;
    // If the time before the excursion still counted, repeats would come within these 100 ms. The
    // hold is measured afresh from the re-entry and is reached only within the next 100.
    host_.Advance(100);
    EXPECT_EQ(tracker->repeats, before);
    host_.Advance(100);
    EXPECT_GT(tracker->repeats, before);
}

} // namespace
