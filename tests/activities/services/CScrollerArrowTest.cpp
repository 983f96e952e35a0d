#include "activities/services/files/CScrollerArrow.h"

#include "tests/activities/services/FileDialogScene.h"

namespace {

using namespace filedialogtest;

class CScrollerArrowTest : public FileDialogScene {
protected:
    void SetUp() override {
        FileDialogScene::SetUp();
        PutWork("a.air", {0, 4}, "A"); // five rows: two below the view
        MakeTable();
        up_ = new CScrollerArrow(table_, kArrowSpriteId, kScrollUpCommand, 0, 0);
        down_ = new CScrollerArrow(table_, kArrowSpriteId, kScrollDownCommand, 0, 0);
        up_->MoveTo(kUpAt);
        down_->MoveTo(kDownAt);
        up_->Invalidate(true);
        down_->Invalidate(true);
    }
    void Click(XPoint at) {
        Down(at);
        Up(at);
    }
    int32_t Top() const { return table_->GetScrollOrigin().y; }

    const XPoint kUpAt{320, 100};
    const XPoint kDownAt{320, 140};
    CScrollerArrow *up_ = nullptr;
    CScrollerArrow *down_ = nullptr;
};

TEST_F(CScrollerArrowTest, ArrowsScrollARowAndFollowTheViewThroughTheTablesChain) {
    // Both arrows stand between the table and the dialog.
    EXPECT_EQ(table_->GetNextHandler(), down_);
    EXPECT_EQ(down_->GetNextHandler(), up_);
    EXPECT_EQ(up_->GetNextHandler(), &dialog_);

    EXPECT_FALSE(up_->IsActive());
    EXPECT_TRUE(down_->IsActive());
    EXPECT_EQ(ScreenAt(kUpAt + XPoint(2, 2)), 62); // the disabled frame

    Click(kDownAt + XPoint(5, 5));
    EXPECT_EQ(Top(), 85);
    EXPECT_TRUE(up_->IsActive());
    EXPECT_TRUE(down_->IsActive());
    EXPECT_EQ(ScreenAt(kUpAt + XPoint(2, 2)), 60);
    EXPECT_GE(dialog_.Count("ScrP"), 1); // the scroll went on to the dialog

    Click(kDownAt + XPoint(5, 5));
    EXPECT_EQ(Top(), 170);
    EXPECT_FALSE(down_->IsActive()); // the last row is in view
    Click(kDownAt + XPoint(5, 5));   // an inactive arrow takes no press
    EXPECT_EQ(Top(), 170);

    Click(kUpAt + XPoint(5, 5));
    Click(kUpAt + XPoint(5, 5));
    EXPECT_EQ(Top(), 0);
    EXPECT_FALSE(up_->IsActive());
    EXPECT_TRUE(down_->IsActive());

    // A work stored in a new last row makes the down arrow active again.
    Click(kDownAt + XPoint(5, 5));
    Click(kDownAt + XPoint(5, 5));
    EXPECT_FALSE(down_->IsActive());
    SFileInfo more;
    more.thumbnail = pixeltest::FilledMap(64, 64, 3);
    more.title = "more";
    table_->SetItemGrowing({0, 5}, more, true);
    EXPECT_TRUE(down_->IsActive());
}

TEST_F(CScrollerArrowTest, HeldDownItRepeatsEvery400Milliseconds) {
    Down(kDownAt + XPoint(5, 5));
    EXPECT_EQ(Top(), 85);
    host_.Advance(399);
    Move(kDownAt + XPoint(5, 6));
    EXPECT_EQ(Top(), 85);
    host_.Advance(1);
    Move(kDownAt + XPoint(5, 5));
    EXPECT_EQ(Top(), 170);
    Up(kDownAt + XPoint(5, 5));
}

TEST_F(CScrollerArrowTest, AnArrowLeavesTheChainWhenItGoes) {
    delete down_;
    EXPECT_EQ(table_->GetNextHandler(), up_);
    delete up_;
    EXPECT_EQ(table_->GetNextHandler(), &dialog_);
}

} // namespace
