/*
 * Drives a two-way stick with hover, press, move and release events and checks the picture,
 * cursor, sounds and commands that come out. The fixture puts three equally sized pictures in
 * place before it builds the stick, since the stick's bounds and the split between its halves
 * follow the picture it shows. Pressing picks a half, moving may change it, and the release turns
 * the final half into a command or into none. The last test works on the zone tracker directly,
 * without any events.
 */
#include "game/NavStick.h"
#include "framework/display/XBaseTracker.h"
#include "framework/display/XCursorSaver.h"
#include "game/MultiZoneAnimTracker.h"
#include "tests/game/IslandTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace islandtest;
using Ids = std::vector<int32_t>;

// The stick: 21 x 10 pictures with transparent top corners, so the middle column is 10.
constexpr int32_t kRest = 51;
constexpr int32_t kLeft = 52;
constexpr int32_t kRight = 53;
constexpr int32_t kLeftCommand = 20010;
constexpr int32_t kRightCommand = 20020;
const XPoint kStickAt(30, 20);
// With the stick at (30, 20), this point is column 3 and kRightHalf is column 15, on either side
// of the split at column 10. kOff lies outside the bounds, which end at x 51 and y 30.
const XPoint kLeftHalf(33, 25);
const XPoint kRightHalf(45, 25);
const XPoint kOff(80, 55);

class NavStickTest : public IslandScene {
protected:
    void SetUp() override {
        IslandScene::SetUp();
        uint8_t colour = 160;
        for (int32_t id : {kRest, kLeft, kRight}) {
            PutImage(id, 21, 10, [colour](int32_t x, int32_t y) {
                // Value 0 makes the two top corners transparent, which the corner test relies on
                // when it presses at kStickAt.
                return y == 0 && (x == 0 || x == 20) ? 0 : colour;
            });
            colour = static_cast<uint8_t>(colour + 10);
        }
        stick_ = new NavStick(layers_.animation, kRest, kLeft, kRight, kLeftCommand, kRightCommand,
                              &target_, kPressSound, kRestSound);
        // The order matters to the hit test floor: a floor of 10 shuts out a stick at 5.
        stick_->SetOrder(5);
        stick_->MoveTo(kStickAt);
    }

    NavStick *stick_ = nullptr;
};

TEST_F(NavStickTest, TheMiddleColumnBelongsToTheRightHalf) {
    const XRect b = stick_->GetBoundsRect();
    ASSERT_EQ(b.Width(), 21);
    // 21 / 2 rounds down to 10, so columns 0 to 9 are left and 10 to 20 are right, one more than
    // on the left.
    const int32_t middle = b.left + 10;
    EXPECT_EQ(stick_->ZoneAt({b.left, b.top}), 1);
    EXPECT_EQ(stick_->ZoneAt({middle - 1, b.top}), 1);
    EXPECT_EQ(stick_->ZoneAt({middle, b.top}), 2);
    EXPECT_EQ(stick_->ZoneAt({b.right - 1, b.bottom - 1}), 2);
    // The right and bottom edges are exclusive: x 51 is already outside, while x 50 above still
    // counts as the right half.
    EXPECT_EQ(stick_->ZoneAt({b.right, b.top}), 0);
    EXPECT_EQ(stick_->ZoneAt({b.left, b.bottom}), 0);

    // A width of 101: 50 columns on the left, 51 on the right.
    PutImage(54, 101, 4, [](int32_t, int32_t) { return 150; });
    // The split has to follow the new picture's width, not the one the stick was built with: 101 /
    // 2 gives 50, so x 30 to 79 is left and 80 to 130 is right.
    stick_->SetSpriteID(54);
    int left = 0;
    int right = 0;
    for (int32_t x = kStickAt.x; x < kStickAt.x + 101; ++x) {
        const int16_t zone = stick_->ZoneAt({x, kStickAt.y});
        left += zone == 1;
        right += zone == 2;
    }
    EXPECT_EQ(left, 50);
    EXPECT_EQ(right, 51);
}

TEST_F(NavStickTest, HoveringPointsTheHandToTheHalfAndLeavingRestoresTheArrow) {
    stick_->RollOver(At(kLeftHalf));
    EXPECT_EQ(GetCurrentCursor(), NavStick::kLeftHandCursor);
    stick_->RollOver(At(kRightHalf)); // the stick asks for moves
    EXPECT_EQ(GetCurrentCursor(), NavStick::kRightHandCursor);
    stick_->RollOver(At(kLeftHalf));
    // The bare number pins the cursor's value, so changing the constant alone fails here though
    // the check by name still passes.
    EXPECT_EQ(GetCurrentCursor(), 1133u);
    MRollover::ClearCurrent();
    EXPECT_EQ(GetCurrentCursor(), kArrowCursor);
}

TEST_F(NavStickTest, PressAndReleaseOnTheLeftPushesLeftThenRestsAndTurns) {
    const uint32_t before = host_.Now();
    Down(kLeftHalf);
    EXPECT_EQ(GetCurrentCursor(), NavStick::kGripCursor);
    EXPECT_EQ(stick_->GetSpriteID(), kLeft);
    // Played() hands back the sounds since the last call, which is why the check after the release
    // sees the rest sound alone.
    EXPECT_EQ(Played(), Ids{kPressSound});
    EXPECT_GE(host_.Now() - before, 66u); // the pushed look is held
    Up(kLeftHalf);
    EXPECT_EQ(stick_->GetSpriteID(), kRest);
    EXPECT_EQ(Played(), Ids{kRestSound});
    EXPECT_EQ(target_.commands, Ids{kLeftCommand});       // sent, not posted
    EXPECT_EQ(GetCurrentCursor(), NavStick::kGripCursor); // nothing restores it
}

TEST_F(NavStickTest, DraggingAcrossPushesTheOtherWayAndTheReleaseDecides) {
    Down(kLeftHalf);
    Move(kRightHalf);
    EXPECT_EQ(stick_->GetSpriteID(), kRight);
    Move({kRightHalf.x + 1, kRightHalf.y}); // within the half: nothing
    // Two press sounds are expected, one for the press and one for crossing over. The step from x
    // 45 to 46 adds none, and the left half where the press began sends nothing.
    Up(kRightHalf);
    EXPECT_EQ(Played(), (Ids{kPressSound, kPressSound, kRestSound}));
    EXPECT_EQ(Commands(), Ids{kRightCommand});
}

TEST_F(NavStickTest, ReleasedOffTheStickItRestsOnceAndTurnsNowhere) {
    Down(kRightHalf);
    // Leaving the stick already rests it and plays the rest sound, so the release that follows
    // must not play it again.
    Move(kOff);
    EXPECT_EQ(stick_->GetSpriteID(), kRest);
    Up(kOff);
    EXPECT_EQ(Played(), (Ids{kPressSound, kRestSound}));
    EXPECT_EQ(Commands(), Ids{});
}

TEST_F(NavStickTest, ATransparentCornerIsStillTheStick) {
    // The hit test goes by the bounds and not by the pixels; this point is the transparent pixel
    // at column 0, row 0.
    EXPECT_TRUE(stick_->HitTest(kStickAt));
    EXPECT_EQ(layers_.animation->FindAnimationAt(kStickAt), stick_);
    Down(kStickAt);
    EXPECT_EQ(stick_->GetSpriteID(), kLeft);
    Up(kStickAt);
    EXPECT_EQ(target_.commands, Ids{kLeftCommand});
    stick_->SetVisible(false);
    EXPECT_FALSE(stick_->HitTest(kLeftHalf));
}

TEST_F(NavStickTest, AHitTestFloorAboveTheStickKeepsPressesAway) {
    layers_.animation->SetHitTestFloor(10);
    Down(kLeftHalf);
    Up(kLeftHalf);
    EXPECT_EQ(stick_->GetSpriteID(), kRest);
    EXPECT_EQ(Played(), Ids{});
    EXPECT_EQ(target_.commands, Ids{});
}

TEST_F(NavStickTest, ATrackerZoneSearchTakesTheFirstZoneAndRestsOutsideAll) {
    MultiZoneAnimTracker tracker(stick_, nullptr, kRest, kRestSound);
    // The zones overlap from x 5 to 9. A point at x 7 is in both and goes to the one added first,
    // while x 10 is past this zone's exclusive right edge and falls to the second.
    tracker.AddZone({0, 0, 10, 10}, kLeft, 1, 0);
    tracker.AddZone({5, 0, 20, 10}, kRight, 2, kPressSound);
    EXPECT_EQ(tracker.ZoneAt({7, 3}).spriteId, kLeft);
    EXPECT_EQ(tracker.ZoneAt({10, 3}).command, 2);
    // x 20 is past both zones, so the answer is built from the rest picture and rest sound given
    // to the constructor, with empty bounds and command 0.
    const AnimZone rest = tracker.ZoneAt({20, 3});
    EXPECT_TRUE(rest.bounds.IsEmpty());
    EXPECT_EQ(rest.spriteId, kRest);
    EXPECT_EQ(rest.command, 0);
    EXPECT_EQ(rest.sound, kRestSound);
    // No target: the release sends nothing and does not fail.
    XEvent release;
    tracker.TrackEnd(release);
}

} // namespace
