#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/media/MediaCell.h"

#include "tests/framework/display/LayerTestSupport.h"
#include "tests/text/TextModuleTestSupport.h"
#include "text/CTextBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kPicture = 530001;

// Captions are text boxes: a text module of the sample archive, with the caption's back and a
// picture in memory.
class MediaCellCaptionTest : public textmodtest::TextModuleScene {
protected:
    void SetUp() override {
        TextModuleScene::SetUp();
        restest::MemoryFetcher *fetcher = layertest::StartImageArchive();
        layertest::PutImage(*fetcher, MediaCell::kCaptionSprite, 70, 18,
                            [](int32_t, int32_t) { return 70; });
        layertest::PutImage(*fetcher, kPicture, 66, 56, [](int32_t, int32_t) { return 101; });
        layer_ = OpenModule()->GetAnimationLayer();
    }
    XAnimationLayer *layer_ = nullptr;
};

TEST_F(MediaCellCaptionTest, ACaptionSitsOnTopOfItsCellAndIsKeptInTheSnapshot) {
    auto block = std::make_unique<MediaBlock>(layer_, false, nullptr);
    block->AddEmptyCell();
    block->AddEmptyCell();
    MediaCell &first = *block->GetCell(0);
    MediaCell &second = *block->GetCell(1);
    first.SetItem(kPicture, nullptr, true);
    second.SetItem(kPicture, nullptr, true);
    second.SetCaption("sun");

    // The first cell has no caption text: the next caption shown is the second's.
    EXPECT_EQ(block->ShowNextCaption(), 1);
    EXPECT_EQ(first.GetCaptionBox(), nullptr);
    ASSERT_NE(second.GetCaptionBox(), nullptr);
    EXPECT_EQ(second.GetCaptionBox()->GetBoundsRect(), XRect(209, 150 - 18, 209 + 70, 150));
    EXPECT_EQ(block->ShowNextCaption(), 0) << "nothing left to show";

    std::vector<int32_t> state;
    block->SaveState(state);
    EXPECT_EQ(state, (std::vector<int32_t>{0, 1}));

    second.HideCaption();
    state.push_back(7); // the next block's value stays in the list
    block->RestoreState(state);
    EXPECT_NE(second.GetCaptionBox(), nullptr);
    EXPECT_FALSE(second.IsVisible()) << "restored hidden";
    EXPECT_EQ(state, std::vector<int32_t>{7});
    block.reset();
}

} // namespace
