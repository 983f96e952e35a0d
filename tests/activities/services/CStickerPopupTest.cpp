/*
 * Builds a pop-up of five rows over two flat-coloured images, then drives it by direct calls, by
 * pointer position and by clicks. The colour under a point tells whether the list or the highlight
 * image was drawn there, and a recorder standing in as owner collects the commands. Those commands
 * are posted rather than sent at once, so a test sees them only after running the posted
 * callbacks.
 */
#include "activities/services/pieces/CStickerPopup.h"

#include "activities/services/pieces/ClickCatcher.h"
#include "framework/core/XCmdTarget.h"
#include "framework/display/XAnimationLayer.h"
#include "tests/activities/services/RunnerScene.h"
#include "tests/support/CommandRecorder.h"
#include "tests/support/CurrentLayer.h"

#include <vector>

namespace {

using namespace runnertest;

constexpr int32_t kListImage = 7001;
constexpr int32_t kHighlightImage = 7002;
constexpr int32_t kChoice = 500219;
const XPoint kAt(100, 100);

// What the owner of the pop-up hears.
using Owner = testsupport::CommandRecorder;

// Two columns: three rows on the left, two on the right, a 10-pixel gap between them.
const std::vector<XRect> kRows = {
    {0, 0, 50, 10}, {0, 10, 50, 20}, {0, 20, 50, 30}, {60, 0, 110, 10}, {60, 10, 110, 20}};

class CStickerPopupTest : public RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        PutImage(kListImage, 110, 30, [](int32_t, int32_t) { return 50; });
        PutImage(kHighlightImage, 110, 30, [](int32_t, int32_t) { return 51; });
    }
    CStickerPopup *Make(int32_t command = kChoice, const std::vector<XRect> &rows = kRows) {
        // The new pop-up is built before the old one is destroyed, so both exist for a moment on a
        // second call, and the pointer returned earlier is then dead.
        popup_ =
            std::make_unique<CStickerPopup>(testsupport::CurrentLayer(), kAt, kListImage,
                                            kHighlightImage, rows, 0, command, &owner_, 2147482647);
        return popup_.get();
    }
    void TearDown() override {
        // The pop-up was built on a layer of the scene, so it goes before the base class takes the
        // scene down.
        popup_.reset();
        RunnerScene::TearDown();
    }
    std::vector<int32_t> Posted() {
        // Clearing first means the result holds just what this run of the callbacks delivers, so a
        // second command for one click would show up.
        owner_.commands.clear();
        RunPostedCallbacks();
        return owner_.commands;
    }

    // Declared before the pop-up, which is given its address, so it is also destroyed after it.
    Owner owner_;
    std::unique_ptr<CStickerPopup> popup_;
};

TEST_F(CStickerPopupTest, PointsOutsideEveryRowSelectTheLastRow) {
    CStickerPopup *popup = Make();
    struct Case {
        XPoint local;
        int32_t row;
    };
    // The 110 by 30 image bounds the answer: (300, 5) gives row 3, as the right edge at that
    // height would, and (-40, -40) gives row 0 like the top left corner. The gap at (55, 5) and
    // the blank under the right column at (70, 25) belong to no row and give the last one, 4.
    for (const Case &c : {Case{{10, 15}, 1}, Case{{55, 5}, 4}, Case{{70, 25}, 4},
                          Case{{-40, -40}, 0}, Case{{300, 5}, 3}}) {
        SCOPED_TRACE(testing::Message() << c.local.x << "," << c.local.y);
        popup->Select(0);
        popup->SelectAtPoint(kAt + c.local);
        EXPECT_EQ(popup->GetSelected(), c.row);
    }
    // RowAt has no such fallback and reports the gap as -1.
    EXPECT_EQ(popup->RowAt(kAt + XPoint(55, 5)), -1);
    EXPECT_EQ(popup->Select(99), 1); // clamped to the last row
    EXPECT_EQ(popup->GetSelected(), 4);
    // The return value tells whether the selection changed, and row 4 is already selected.
    EXPECT_EQ(popup->Select(4), 0);
}

TEST_F(CStickerPopupTest, TheHighlightFollowsThePointerAndStaysWhenItLeaves) {
    CStickerPopup *popup = Make();
    pane_->FlushDamage();
    EXPECT_EQ(pixeltest::PixelAt(Screen(), kAt.x + 5, kAt.y + 5), 51);
    EXPECT_EQ(pixeltest::PixelAt(Screen(), kAt.x + 5, kAt.y + 25), 50);
    host_.SetMousePosition(kAt.x + 5, kAt.y + 25);
    host_.Advance(20);
    EXPECT_EQ(popup->GetSelected(), 2);
    // SelectAtPoint would turn this same point into row 3; following the pointer instead leaves
    // row 2 alone.
    host_.SetMousePosition(kAt.x + 300, kAt.y + 5);
    host_.Advance(20);
    EXPECT_EQ(popup->GetSelected(), 2);
    pane_->FlushDamage();
    EXPECT_EQ(pixeltest::PixelAt(Screen(), kAt.x + 5, kAt.y + 25), 51);
    EXPECT_EQ(pixeltest::PixelAt(Screen(), kAt.x + 5, kAt.y + 5), 50);
}

TEST_F(CStickerPopupTest, AClickOutsidePostsOnceAndReachesNothingBehind) {
    CStickerPopup *popup = Make();
    XAnimationLayer *layer = layers_.animation;
    // The catcher stands directly behind the pop-up and covers the screen.
    ASSERT_EQ(layer->GetAnimationByIndex(0), popup);
    EXPECT_EQ(layer->GetAnimationByIndex(1), popup->GetClickCatcher());
    EXPECT_EQ(popup->GetClickCatcher()->GetBoundsRect(), XRect(0, 0, 640, 480));

    Click({600, 400});
    EXPECT_EQ(Posted(), std::vector<int32_t>{kChoice});
    Click(kAt + XPoint(5, 5));
    EXPECT_EQ(Posted(), std::vector<int32_t>{kChoice});
}

TEST_F(CStickerPopupTest, CommandMinusOnePostsNothingAndNoRowsKeepNoSelection) {
    Make(-1);
    Click({600, 400});
    Click(kAt + XPoint(5, 5));
    EXPECT_TRUE(Posted().empty());

    CStickerPopup *empty = Make(kChoice, {});
    EXPECT_EQ(empty->GetSelected(), -1);
    EXPECT_EQ(empty->SelectAtPoint(kAt), 0);
    EXPECT_EQ(empty->Select(0), 0);
    EXPECT_EQ(empty->GetSelected(), -1);
}

} // namespace
