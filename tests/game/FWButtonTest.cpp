/*
 * Drives the game's buttons with simulated mouse events and checks their pictures, sounds and
 * posted commands. The plain button comes first, then the latching, radio, single-state and hot
 * variants, which change what a press, a release or a rollover does. Down, Move, Up and Click feed
 * the events in. Played() and Commands() return what has gathered since the last call and so also
 * clear the ground for the next check. State numbers such as FWButton::kNormal are distinct from
 * the sprite ids with the same short names.
 */
#include "game/FWButton.h"
#include "framework/display/XBaseTracker.h"
#include "framework/display/XCursorSaver.h"
#include "game/FWLatchButton.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "game/FWSingleStateButton.h"
#include "game/HotButton.h"
#include "tests/game/IslandTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace islandtest;
using Ids = std::vector<int32_t>;

constexpr int32_t kCommand = 4242;
const XPoint kAt(20, 20);
// Five in from the corner at kAt on both axes, so it hits a button placed there; kOutside misses
// it.
const XPoint kInside(25, 25);
const XPoint kOutside(60, 50);
// The order is normal, pressed, dimmed, alternate, latched. A 0 in a place means that the button
// has no such picture.
const FWButtonImages kAll{kNormal, kPressed, kDimmed, kAlternate, kLatched};
const FWButtonSounds kSounds{kPressSound, kClickSound};

class FWButtonTest : public IslandScene {
protected:
    // Serves the classes that share this constructor. Radio buttons also need a group, and hot
    // buttons an extra id and a mode, so those are built separately.
    template <class Button> Button *Make(const FWButtonImages &images = kAll) {
        return new Button(kCommand, &target_, layers_.animation, kAt, images, &kSounds);
    }
    FWRadioButton *Radio(FWRadioGroup &group, XPoint at) {
        return new FWRadioButton(&group, kCommand, &target_, layers_.animation, at, kAll, &kSounds);
    }
};

TEST_F(FWButtonTest, AClickPlaysBothSoundsAndPostsTheCommandAfterTheMouseHandling) {
    auto *button = Make<FWButton>();
    EXPECT_EQ(button->GetSpriteID(), kNormal);
    EXPECT_EQ(button->GetPosition(), kAt);

    Down(kInside);
    EXPECT_EQ(button->GetSpriteID(), kPressed);
    EXPECT_EQ(Played(), Ids{kPressSound});
    Up(kInside);
    // Read directly, before Commands() is called, to show that the release has not yet delivered
    // anything.
    EXPECT_EQ(target_.commands, Ids{}); // posted, not sent
    EXPECT_EQ(Commands(), Ids{kCommand});
    EXPECT_EQ(Played(), Ids{kClickSound});
    EXPECT_EQ(button->GetSpriteID(), kNormal);
    EXPECT_EQ(button->GetState(), FWButton::kNormal);
}

TEST_F(FWButtonTest, ReleasedOutsideItShowsTheUpPictureAndDoesNothing) {
    auto *button = Make<FWButton>();
    Down(kInside);
    Move(kOutside);
    // Leaving with the mouse held puts the normal picture back, and returning presses the button
    // again, so the press stays alive until the release.
    EXPECT_EQ(button->GetSpriteID(), kNormal);
    Move(kInside);
    EXPECT_EQ(button->GetSpriteID(), kPressed);
    Up(kOutside); // the release's own point counts
    EXPECT_EQ(button->GetSpriteID(), kNormal);
    EXPECT_EQ(Commands(), Ids{});
    EXPECT_EQ(Played(), Ids{kPressSound});
}

TEST_F(FWButtonTest, OutsideStateThreeAPressIsTakenAndIgnored) {
    // What lies beneath must not see the press.
    auto *beneath =
        new layertest::LoggingSprite("b", layers_.animation, layertest::kSmallSpriteId, kAt, -1);
    (void)beneath;
    // State 3 is the normal one and the only one in which this button reacts. The three tried here
    // must swallow the press without a sound, a command or a change of picture.
    for (int32_t state : {FWButton::kDimmed, FWButton::kAlternate, FWButton::kPressed}) {
        auto *button = Make<FWButton>();
        button->SetState(state, false);
        const int32_t picture = button->GetSpriteID();
        // Called directly to see the answer true, which means the press was taken. The Click after
        // it goes the usual way through the scene.
        EXPECT_TRUE(button->HandleMouseDown(Mouse(platform::WM_LBUTTONDOWN, kInside)));
        Click(kInside);
        EXPECT_EQ(button->GetSpriteID(), picture) << state;
        EXPECT_EQ(Commands(), Ids{}) << state;
        EXPECT_EQ(Played(), Ids{}) << state;
        // Removed so that the next pass does not put its button on top of this one.
        delete button;
    }
}

TEST_F(FWButtonTest, StatesShowTheirPicturesAndMissingOnesKeepThePictureShown) {
    auto *button = Make<FWButton>();
    struct Case {
        int32_t state;
        int32_t picture;
        bool visible;
    };
    // The order matters, because states 4 and 0 keep whatever picture was up before them. Both
    // follow state 5 and so still show kPressed, and state 0 also hides the button until state 3
    // brings it back.
    for (const Case &c : {Case{1, kDimmed, true}, Case{2, kAlternate, true},
                          Case{5, kPressed, true}, Case{4, kPressed, true}, // base: no change
                          Case{0, kPressed, false}, Case{3, kNormal, true}}) {
        button->SetState(c.state, false);
        EXPECT_EQ(button->GetState(), c.state);
        EXPECT_EQ(button->GetSpriteID(), c.picture) << c.state;
        EXPECT_EQ(button->IsVisible(), c.visible) << c.state;
    }
    auto *bare = Make<FWButton>({kNormal, kPressed, 0, 0, 0});
    bare->SetState(FWButton::kAlternate, false);
    // The state changes even when there is no picture for it; only the sprite stays as it was.
    EXPECT_EQ(bare->GetState(), FWButton::kAlternate);
    EXPECT_EQ(bare->GetSpriteID(), kNormal);
    bare->SetState(FWButton::kDimmed, false);
    EXPECT_EQ(bare->GetSpriteID(), kNormal);
}

// The second toggle goes back to the state held before the first, here dimmed, and not simply to
// normal.
TEST_F(FWButtonTest, ToggleAlternateReturnsToTheSavedState) {
    auto *button = Make<FWButton>();
    button->SetState(FWButton::kDimmed, false);
    button->ToggleAlternate();
    EXPECT_EQ(button->GetState(), FWButton::kAlternate);
    EXPECT_EQ(button->GetSpriteID(), kAlternate);
    button->ToggleAlternate();
    EXPECT_EQ(button->GetState(), FWButton::kDimmed);
    EXPECT_EQ(button->GetSpriteID(), kDimmed);
}

TEST_F(FWButtonTest, WithoutSoundsItStaysSilent) {
    auto *button = new FWButton(kCommand, &target_, layers_.animation, kAt, kAll, nullptr);
    Click(kInside);
    EXPECT_EQ(Played(), Ids{});
    EXPECT_EQ(Commands(), Ids{kCommand});
    EXPECT_EQ(button->GetState(), FWButton::kNormal);
}

TEST_F(FWButtonTest, ALatchingButtonClickedTwiceGoesDownAndUpPostingTwice) {
    auto *button = Make<FWLatchButton>();
    Click(kInside);
    EXPECT_TRUE(button->IsLatched());
    EXPECT_EQ(button->GetSpriteID(), kLatched);
    // A latched button shows the pressed picture while held, and the release then lets it up
    // instead of latching it again.
    Down(kInside);
    EXPECT_EQ(button->GetSpriteID(), kPressed);
    Move(kOutside); // the up picture of a latched button is its latched one
    EXPECT_EQ(button->GetSpriteID(), kLatched);
    Move(kInside);
    Up(kInside);
    EXPECT_EQ(button->GetState(), FWButton::kNormal);
    EXPECT_EQ(button->GetSpriteID(), kNormal);
    EXPECT_EQ(Commands(), (Ids{kCommand, kCommand}));
    EXPECT_EQ(Played(), (Ids{kPressSound, kClickSound, kPressSound, kClickSound}));

    // Without a latched picture the button falls back to the pressed one, unlike the plain button,
    // which leaves its picture alone.
    auto *noLatchedPicture = Make<FWLatchButton>({kNormal, kPressed, kDimmed, 0, 0});
    noLatchedPicture->SetState(FWButton::kLatched, false);
    EXPECT_EQ(noLatchedPicture->GetSpriteID(), kPressed);
}

TEST_F(FWButtonTest, SelectingARadioButtonReleasesTheOtherAndASecondPressDoesNothing) {
    FWRadioGroup group;
    auto *a = Radio(group, {0, 0});
    auto *b = Radio(group, {40, 0});
    // Passing the group to the constructor does not make the button a member; AddAndSelect does
    // that.
    group.AddAndSelect(a);
    group.AddAndSelect(b); // the last added is selected
    EXPECT_EQ(group.GetSelected(), b);
    EXPECT_EQ(a->GetState(), FWButton::kNormal);

    Click({5, 5});
    EXPECT_EQ(group.GetSelected(), a);
    EXPECT_EQ(b->GetState(), FWButton::kNormal);
    EXPECT_EQ(b->GetSpriteID(), kNormal);
    EXPECT_EQ(a->GetSpriteID(), kLatched);
    EXPECT_EQ(Commands(), Ids{kCommand});
    // Throws away the first click's sounds, so that the check after the second click sees only its
    // own.
    Played();

    Click({5, 5});
    EXPECT_EQ(a->GetState(), FWButton::kLatched);
    EXPECT_EQ(Commands(), Ids{});
    EXPECT_EQ(Played(), Ids{});

    FWRadioGroup other;
    auto *stranger = Radio(other, {0, 40});
    // This button was never added to the group, so selecting it changes neither the button nor the
    // group's choice.
    group.Select(stranger, false);
    EXPECT_EQ(stranger->GetState(), FWButton::kNormal);
    EXPECT_EQ(group.GetSelected(), a);
}

TEST_F(FWButtonTest, DisableAllThenEnableAllRestoresTheSelection) {
    FWRadioGroup group;
    auto *a = Radio(group, {0, 0});
    auto *b = Radio(group, {40, 0});
    group.AddAndSelect(a);
    group.AddAndSelect(b);
    // Selects the first button although the second was added last, so that EnableAll has to
    // restore the real choice and not just the latest member.
    group.Select(a, false);
    group.DisableAll(true);
    EXPECT_EQ(a->GetState(), FWButton::kDimmed);
    EXPECT_EQ(b->GetState(), FWButton::kDimmed);
    // While disabled the group reports no selection, yet it remembers which button to bring back.
    EXPECT_EQ(group.GetSelected(), nullptr);
    group.EnableAll(true);
    EXPECT_EQ(group.GetSelected(), a);
    EXPECT_EQ(b->GetState(), FWButton::kNormal);

    FWRadioGroup empty;
    empty.DisableAll(true); // nothing to redraw through
    empty.EnableAll(true);
    EXPECT_EQ(empty.GetSelected(), nullptr);
}

TEST_F(FWButtonTest, ASingleStateButtonActsOnThePress) {
    auto *button = Make<FWSingleStateButton>();
    Down(kInside);
    // No tracker is running after the press, so nothing waits for the release, which accordingly
    // adds no command and no sound.
    EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr);
    EXPECT_EQ(Commands(), Ids{kCommand});
    EXPECT_EQ(Played(), Ids{kPressSound});
    Up(kInside);
    EXPECT_EQ(Commands(), Ids{});
    EXPECT_EQ(Played(), Ids{});
    button->SetState(FWButton::kDimmed, false);
    Click(kInside);
    EXPECT_EQ(Commands(), Ids{});
}

TEST_F(FWButtonTest, AHotButtonInCursorModeShowsItsCursorOnlyInStateThree) {
    // The id after the images is read according to the mode: a cursor here, a sprite in image
    // mode.
    auto *button = new HotButton(kCommand, &target_, layers_.animation, kAt, kAll, 1135,
                                 HotButton::kCursorMode, &kSounds);
    // Sets a known cursor first, so that both the change and the return can be seen.
    SetCursorById(XCursorID(kArrowCursor));
    button->RollOver(At(kInside));
    EXPECT_EQ(GetCurrentCursor(), 1135u);
    // Ends the rollover as if the pointer had left the button.
    MRollover::ClearCurrent();
    EXPECT_EQ(GetCurrentCursor(), kArrowCursor);

    button->SetState(FWButton::kDimmed, false);
    button->RollOver(At(kInside));
    EXPECT_EQ(GetCurrentCursor(), kArrowCursor);
    MRollover::ClearCurrent();

    // Dimmed while the pointer is over it: leaving still puts the arrow back.
    button->SetState(FWButton::kNormal, false);
    button->RollOver(At(kInside));
    button->SetState(FWButton::kDimmed, false);
    MRollover::ClearCurrent();
    EXPECT_EQ(GetCurrentCursor(), kArrowCursor);
    EXPECT_EQ(button->GetSpriteID(), kDimmed);
}

TEST_F(FWButtonTest, AHotButtonInImageModeShowsTheHotPictureAndPutsTheStatesBack) {
    auto *button = new HotButton(kCommand, &target_, layers_.animation, kAt, kAll, kHot,
                                 HotButton::kImageMode, &kSounds);
    button->RollOver(At(kInside));
    EXPECT_EQ(button->GetSpriteID(), kHot);
    button->RollOver(At(kInside)); // no owner: no move calls, nothing changes
    EXPECT_EQ(button->GetSpriteID(), kHot);
    MRollover::ClearCurrent();
    EXPECT_EQ(button->GetSpriteID(), kNormal);

    button->RollOver(At(kInside));
    button->SetState(FWButton::kDimmed, false);
    // The state changed during the rollover, so leaving must show the picture of the present
    // state, dimmed, and not the normal one that was up when the pointer came in.
    button->SetSpriteID(kHot); // as if the hot picture were still up
    MRollover::ClearCurrent();
    EXPECT_EQ(button->GetSpriteID(), kDimmed);

    // With 0 for the hot picture there is nothing to show, so rolling over leaves the normal one.
    auto *plain = new HotButton(kCommand, &target_, layers_.animation, {40, 0}, kAll, 0,
                                HotButton::kImageMode, nullptr);
    plain->RollOver(At({45, 5}));
    EXPECT_EQ(plain->GetSpriteID(), kNormal);
}

} // namespace
