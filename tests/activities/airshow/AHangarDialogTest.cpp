/*
 * Drives the hangar dialog through its timer and checks the turning plane in its viewing window. A
 * chosen plane first grows to full size, then turns in steps of 10 degrees; choosing another makes
 * the shown one turn on to 90 or 270 and fly out sideways before the new one appears. The fixture
 * opens the dialog on a pane, fires its timer by hand and looks at the screen after each tick.
 * Closing posts callbacks that delete the dialog, so a test that gets that far must clear its
 * pointer before the teardown reads it.
 */
#include "activities/airshow/dialogs/AHangarDialog.h"

#include "activities/airshow/dialogs/AHangarPlane.h"
#include "framework/core/XPostedCallback.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "tests/activities/airshow/PlaneScene.h"
#include "text/CTextBox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace planetest;

// A hangar whose sounds are kept.
class WatchedHangar : public AHangarDialog {
public:
    using AHangarDialog::AHangarDialog;
    // Counted in a static because the object is gone by the time the teardown asks whether it was
    // deleted once.
    ~WatchedHangar() override { ++destroyed; }
    std::vector<int32_t> sounds;
    static inline int32_t destroyed = 0;

protected:
    // Records the id without calling the base, while the background sound below is recorded and
    // then passed on to it.
    void PlayDialogSound(int32_t id) override { sounds.push_back(id); }
    void PlayBackgroundSound() override {
        sounds.push_back(kBackgroundSound);
        AHangarDialog::PlayBackgroundSound();
    }
};

std::string Text(const CTextBox &box) {
    const CTextBuffer &text = box.GetText();
    return std::string(text.GetChars(), static_cast<size_t>(text.GetLength()));
}

class AHangarDialogTest : public PlaneScene {
protected:
    void SetUp() override {
        PlaneScene::SetUp();
        PutHangar();
        // The counter outlives each test, so it starts from 0 before a new hangar is made.
        WatchedHangar::destroyed = 0;
        hangar_ = new WatchedHangar(airPane_);
        hangar_->Open();
        RunPostedCallbacks(); // the growth
    }
    void TearDown() override {
        // A test whose hangar has been deleted, or will be by the pane, sets the pointer to null
        // first; otherwise this would read a dead object.
        if (hangar_ != nullptr && hangar_->IsOpen()) {
            hangar_->Close();
        }
        PlaneScene::TearDown();
        // Can only be checked after the base teardown, which is where the pane and its layers
        // delete the hangar.
        if (paneTakesHangar_) {
            EXPECT_EQ(WatchedHangar::destroyed, 1) << "the pane's layers delete the hangar once";
        }
    }
    bool paneTakesHangar_ = false;
    // Fires the hangar's timer `count` times, checking each time that no pixel of the plane
    // shows outside the viewing window.
    void Fire(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            hangar_->Fire();
            pane_->FlushDamage();
            // Looks at every second pixel in both directions to keep the many ticks quick, so a
            // stray line one pixel wide could slip through. A failed ASSERT leaves this helper
            // only, not the test that called it.
            for (int32_t y = 0; y < kScreenHeight; y += 2) {
                for (int32_t x = 0; x < kScreenWidth; x += 2) {
                    if (!AHangarPlane::kWindow.Contains({x, y})) {
                        ASSERT_NE(pixeltest::PixelAt(Screen(), x, y), kHangarPlaneColour)
                            << "plane drawn at " << x << "," << y;
                    }
                }
            }
        }
    }
    // Grows plane 0 and turns it to the heading.
    void GrowAndTurnTo(int32_t heading) {
        // One tick more than the growth steps ends at full size and still at heading 0. The
        // heading then falls by 10 a tick, from 0 to 350 and on down, so 120 takes 24 more ticks.
        // The heading asked for must be a multiple of 10 or the loop never ends.
        Fire(AHangarDialog::kGrowSteps + 1);
        while (hangar_->GetAngle() != heading) {
            Fire();
        }
    }

    WatchedHangar *hangar_ = nullptr;
};

TEST_F(AHangarDialogTest, OpeningShowsPlaneZeroGrowingAtTheTopOfTheWindow) {
    EXPECT_EQ(hangar_->GetPicture()->GetSpriteID(), 600300);
    EXPECT_EQ(Text(*hangar_->GetNameBox()), "Plane 0");
    EXPECT_EQ(Text(*hangar_->GetDescriptionBox()), "What plane 0 does best.");
    EXPECT_EQ(hangar_->sounds, (std::vector<int32_t>{600300, 600014}));
    EXPECT_EQ(hangar_->GetPlaneButton(0)->GetState(), FWButton::kLatched);
    EXPECT_EQ(hangar_->GetPlaneButton(1)->GetPosition(), XPoint(154, 380));
    EXPECT_EQ(hangar_->GetOKButton()->GetPosition(), XPoint(521, 396));
    EXPECT_TRUE(hangar_->GetNameBox()->IsVisible());
    EXPECT_TRUE(hangar_->GetPlane()->IsVisible());
    EXPECT_EQ(hangar_->GetOrder(), 10000);

    host_.Advance(AHangarDialog::kTimerMs);
    EXPECT_EQ(hangar_->GetTick(), 1) << "the timer runs while the hangar is open";
    AHangarPlane *plane = hangar_->GetPlane();
    EXPECT_EQ(plane->GetSpriteID(), 649000);
    EXPECT_EQ(plane->GetXScale(), AHangarDialog::kGrowth);
    EXPECT_TRUE(hangar_->IsShown());
    const XRect small = plane->GetBoundsRect();
    // The plane grows downwards from the top edge at y 88 and stays centred between x 94 and 431.
    // Comparing left + right with 94 + 431 avoids halving, and the 1 allows for rounding of the
    // scaled width.
    EXPECT_EQ(small.top, 88);
    EXPECT_LE(std::abs((small.left + small.right) - (94 + 431)), 1) << "centred in the window";

    Fire(AHangarDialog::kGrowSteps - 1);
    // The scale has run slightly past full size here, and the next tick sets it to exactly one.
    EXPECT_NEAR(plane->GetXScale().ToFloat(), 1.03, 0.01);
    Fire();
    EXPECT_EQ(plane->GetXScale(), kFixedOne);
    EXPECT_EQ(plane->GetPosition(), XPoint(94, 88));
    Fire();
    EXPECT_EQ(hangar_->GetAngle(), 350);
    EXPECT_EQ(plane->GetSpriteID(), 649350);
}

TEST_F(AHangarDialogTest, AnotherPlaneWaitsForTheShownOneToTurnAndFlyOut) {
    GrowAndTurnTo(120);
    Click(AHangarDialog::PlaneButtonAt(3) + XPoint(10, 10));
    RunPostedCallbacks();
    EXPECT_EQ(hangar_->GetChosenPlane(), 3);
    EXPECT_EQ(hangar_->GetPicture()->GetSpriteID(), 600303);
    EXPECT_EQ(Text(*hangar_->GetNameBox()), "Plane 3");
    EXPECT_EQ(hangar_->GetPlaneButton(3)->GetState(), FWButton::kLatched);
    EXPECT_NE(hangar_->GetPlaneButton(0)->GetState(), FWButton::kLatched);

    AHangarPlane *plane = hangar_->GetPlane();
    std::vector<int32_t> angles;
    // From 120 the turn passes 90 before 270, so the plane leaves to the right after three ticks.
    for (int i = 0; i < 3; ++i) {
        Fire();
        angles.push_back(hangar_->GetAngle());
    }
    EXPECT_EQ(angles, (std::vector<int32_t>{110, 100, 90}));
    int32_t moves = 0;
    while (hangar_->IsShown()) {
        const int32_t x = plane->GetPosition().x;
        Fire();
        // The tick that hides the plane does not move it, so it is left out of the count. 17 moves
        // of 20 are 340 pixels, just more than the 337 from x 94 to 431.
        if (hangar_->IsShown()) {
            EXPECT_EQ(plane->GetPosition().x, x + 20);
            ++moves;
        }
        ASSERT_LT(moves, 40);
    }
    EXPECT_EQ(moves, 17) << "until its bounds leave the window";
    EXPECT_EQ(hangar_->GetAngle(), 90);
    // The new plane needs one more tick after the old one is hidden: its sprite base 659000
    // replaces 649000 and it starts at heading 0.
    Fire();
    EXPECT_EQ(plane->GetSpriteID(), 659000);
    EXPECT_EQ(hangar_->GetSpriteBase(), 659000);
    EXPECT_TRUE(hangar_->IsShown());
}

TEST_F(AHangarDialogTest, APlaneChosenMidGrowthTurnsFromNorthAndLeavesLeft) {
    Fire(12); // big enough to reach into the window from y 88
    hangar_->SendCommand(AHangarDialog::kChoosePlane + 2);
    std::vector<int32_t> angles;
    while (hangar_->GetAngle() != 270) {
        Fire();
        angles.push_back(hangar_->GetAngle());
        ASSERT_LT(angles.size(), 40u);
    }
    // The heading was still 0 while growing, so going down it meets 270 before 90: nine ticks,
    // then out to the left.
    EXPECT_EQ(angles, (std::vector<int32_t>{350, 340, 330, 320, 310, 300, 290, 280, 270}));
    const int32_t x = hangar_->GetPlane()->GetPosition().x;
    Fire();
    EXPECT_EQ(hangar_->GetPlane()->GetPosition().x, x - 20);
}

TEST_F(AHangarDialogTest, OKShrinksTheHangarAndTellsThePane) {
    const int32_t animations = layers_.animation->GetAnimationCount();
    Click(AHangarDialog::kOKAt + XPoint(5, 5));
    RunPostedCallbacks(); // the OK command closes, then the dialog deletes itself
    RunPostedCallbacks();
    hangar_ = nullptr;
    const std::vector<int32_t> &commands = airPane_->commands;
    EXPECT_NE(std::find(commands.begin(), commands.end(), AHangarDialog::kHangarClosed),
              commands.end());
    EXPECT_LT(layers_.animation->GetAnimationCount(), animations) << "gone with its controls";
    pane_->FlushDamage();
    EXPECT_EQ(pixeltest::PixelAt(Screen(), 320, 240), 40) << "the backdrop shows again";
}

TEST_F(AHangarDialogTest, APaneGoingAwayUnderAnOpenHangarTakesItAndItsControlsAlong) {
    Fire(3);
    ASSERT_TRUE(hangar_->IsOpen());
    hangar_ = nullptr; // the pane's layers delete it, each control once
    paneTakesHangar_ = true;
}

} // namespace
