/*
 * Checks how the air show's animated dialogs open, close and sound, by recording what they do at
 * each step. A recording subclass notes rectangles, positions, content switches and sound ids
 * while the real animation code runs. Open only posts the animation, so the tests run the posted
 * callbacks before looking at the result. Dialogs that are opened are made with plain new: after
 * Close, the next run of the posted callbacks deletes them.
 */
#include "activities/airshow/dialogs/AAnimDialog.h"

#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/dialogs/ADragDropDialog.h"
#include "activities/airshow/dialogs/APopupDialog.h"
#include "activities/airshow/dialogs/ASlidingDialog.h"
#include "framework/core/XPostedCallback.h"
#include "framework/display/XCursorSaver.h"
#include "tests/activities/airshow/PlaneScene.h"

#include <memory>
#include <vector>

namespace {

using namespace planetest;

constexpr int32_t kFullFace = 5000;
constexpr int32_t kSquareFace = 5001;
constexpr uint8_t kFaceColour = 70;

// Keeps the home rectangle's height whenever the dialog draws, and the sounds it plays.
template <class Base> class Watched : public Base {
public:
    using Base::Base;
    void Draw(XDrawer &drawer, const XRect &clip) override {
        const XRect home = this->GetHomeRect();
        // Repeated draws at the same size add nothing, so the list holds one entry for each change
        // of the home rectangle.
        if (homes.empty() || homes.back() != home) {
            homes.push_back(home);
        }
        Base::Draw(drawer, clip);
    }
    void OffsetBy(int32_t dx, int32_t dy) override {
        Base::OffsetBy(dx, dy);
        // The position is read after the base has moved the dialog. Moves made while the dialog is
        // not clipping, outside the slide, are left out.
        if (this->IsClipping()) {
            places.push_back(this->GetPosition());
        }
    }
    // The base is not called: the tests look at the order of the switches, not at the contents.
    void ShowContents(bool show) override { contents.push_back(show); }
    std::vector<XRect> homes;
    std::vector<XPoint> places;
    std::vector<bool> contents;
    std::vector<int32_t> sounds;

protected:
    void PlayDialogSound(int32_t id) override { sounds.push_back(id); }
};

class AAnimDialogTest : public PlaneScene {
protected:
    void SetUp() override {
        PlaneScene::SetUp();
        // Faces of one flat colour let a single pixel tell whether the dialog or the backdrop is
        // on the screen.
        PutImage(kFullFace, kScreenWidth, kScreenHeight,
                 [](int32_t, int32_t) { return kFaceColour; });
        PutImage(kSquareFace, 300, 300, [](int32_t, int32_t) { return kFaceColour; });
    }
    std::vector<int32_t> Heights(const std::vector<XRect> &homes) {
        std::vector<int32_t> heights;
        for (const XRect &home : homes) {
            heights.push_back(home.Height());
        }
        return heights;
    }
};

TEST_F(AAnimDialogTest, APopupGrowsFromTheCentreAndShrinksAway) {
    auto *popup = new Watched<APopupDialog>(kFullFace, airPane_, XRect(0, 0, 640, 480), 10000,
                                            600014, 600015);
    EXPECT_EQ(popup->GetLayer(), layers_.animation);
    EXPECT_EQ(popup->GetOrder(), 10000);
    popup->Open();
    EXPECT_TRUE(popup->homes.empty()) << "the growth waits for the posted command";
    RunPostedCallbacks();
    std::vector<int32_t> grown;
    // The growth adds 40 pixels a step from 41, so the twelfth height is 481, one more than the
    // home's 480. A last change then sets the exact home rectangle, which makes thirteen entries.
    for (int32_t h = 41; h <= 481; h += 40) {
        grown.push_back(h);
    }
    grown.push_back(480);
    EXPECT_EQ(Heights(popup->homes), grown);
    // 299 to 340 and 219 to 260 are both 41 pixels, set around the middle of the 640 x 480 screen.
    EXPECT_EQ(popup->homes.front(), XRect(299, 219, 340, 260));
    EXPECT_EQ(popup->GetHomeRect(), XRect(0, 0, 640, 480));
    EXPECT_FALSE(popup->IsClipping());
    EXPECT_EQ(popup->contents, (std::vector<bool>{false, true}));
    EXPECT_EQ(popup->sounds, std::vector<int32_t>{600014});
    EXPECT_EQ(pixeltest::PixelAt(Screen(), 5, 5), kFaceColour);

    popup->homes.clear();
    popup->Close();
    std::vector<int32_t> shrunk;
    // Closing starts from 480, so the first height seen is 440 and the twelfth is 0.
    for (int32_t h = 440; h >= 0; h -= 40) {
        shrunk.push_back(h);
    }
    EXPECT_EQ(Heights(popup->homes), shrunk) << "twelve steps";
    EXPECT_EQ(popup->sounds, (std::vector<int32_t>{600014, 600015}));
    EXPECT_TRUE(popup->GetHomeRect().IsEmpty());
    // The area the popup uncovered has to be repainted before its pixel can be read.
    pane_->FlushDamage();
    EXPECT_EQ(pixeltest::PixelAt(Screen(), 320, 240), 40) << "the backdrop shows again";
    RunPostedCallbacks(); // the dialog deletes itself
}

TEST_F(AAnimDialogTest, SlidesStopWithinOneStepThenLandExactlyHome) {
    const XRect home(100, 50, 400, 350);
    struct Case {
        int32_t direction;
        XPoint start;
        XPoint lastStep;
        size_t steps;
    };
    // The dialog starts its own size, 300 pixels, away from home and moves 30 at a time. For
    // direction 1, nine steps take x from 400 to 130; the 30 pixels left are covered by the
    // landing at 100.
    for (const Case &c : {Case{1, {400, 50}, {130, 50}, 9}, Case{0, {-200, 50}, {70, 50}, 9},
                          Case{2, {100, 350}, {100, 80}, 9}, Case{3, {100, -250}, {100, 20}, 9}}) {
        SCOPED_TRACE(c.direction);
        auto *slide =
            new Watched<ASlidingDialog>(kSquareFace, airPane_, home, 10000, c.direction, 30, 0, 0);
        EXPECT_EQ(slide->GetPosition(), c.start);
        slide->Open();
        const uint32_t before = host_.Now();
        RunPostedCallbacks();
        // The landing is recorded as a move too, hence one entry more than there are steps. It
        // adds no wait: the clock advances by 9 x 50 = 450 ms.
        ASSERT_EQ(slide->places.size(), c.steps + 1);
        EXPECT_EQ(slide->places[c.steps - 1], c.lastStep);
        EXPECT_EQ(slide->places.back(), XPoint(100, 50));
        EXPECT_EQ(slide->GetPosition(), XPoint(100, 50));
        EXPECT_EQ(host_.Now() - before, 50u * c.steps) << "each step waits 50 ms on the clock";
        EXPECT_TRUE(slide->sounds.empty());
        EXPECT_EQ(slide->contents, (std::vector<bool>{false, true}));

        slide->places.clear();
        slide->Close();
        EXPECT_FALSE(slide->GetBoundsRect().Intersects(XRect(101, 51, 399, 349)))
            << "slid out of its home";
        EXPECT_EQ(slide->contents, (std::vector<bool>{false, true, false}));
        RunPostedCallbacks();
    }
}

TEST_F(AAnimDialogTest, DragAndDropSoundsAndTheOneDragCursorCell) {
    // These dialogs are never opened, so nothing deletes them and the test owns them. With no
    // media ids the sounds stay 0 and no cursor cell is made.
    auto silent = std::make_unique<Watched<ADragDropDialog>>(
        kSquareFace, airPane_, XRect(100, 50, 400, 350), 10000, 1, 30, nullptr);
    EXPECT_EQ(silent->GetOpenSound(), 0);
    EXPECT_EQ(silent->GetCloseSound(), 0);
    EXPECT_EQ(silent->GetDraggedSlot(), 0);
    EXPECT_EQ(silent->GetDragCursorCell(), nullptr);
    silent->PickUp();
    silent->Drop();
    EXPECT_TRUE(silent->sounds.empty());
    auto dialog = std::make_unique<Watched<ADragDropDialog>>(
        kSquareFace, airPane_, XRect(100, 50, 400, 350), 10000, 1, 30, &kAirShowMediaIds);
    EXPECT_EQ(dialog->GetOpenSound(), 600014);
    EXPECT_EQ(dialog->GetCloseSound(), 600015);
    dialog->PickUp();
    const XCursorID *cell = dialog->GetDragCursorCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->id, 1104u);
    EXPECT_EQ(GetCurrentCursor(), 1104u);
    dialog->Drop();
    EXPECT_EQ(GetCurrentCursor(), 32512u);
    dialog->PickUp();
    EXPECT_EQ(dialog->GetDragCursorCell(), cell) << "the cell is made once";
    EXPECT_EQ(dialog->sounds, (std::vector<int32_t>{600176, 600177, 600176}));
    // Id 0 stands for no sound, so the count stays at the three from picking up, dropping and
    // picking up again.
    dialog->PlaySoundIfSet(0);
    EXPECT_EQ(dialog->sounds.size(), 3u);
}

} // namespace
