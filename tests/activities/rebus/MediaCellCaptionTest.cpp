#include "activities/rebus/MediaBlock.h"
#include "activities/rebus/MediaCell.h"

#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/text/TextModuleTestSupport.h"
#include "text/CTextBox.h"
#include "tools/imagelib/ImageWriter.h"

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
        auto *fetcher = new restest::MemoryFetcher();
        fetcher->Put(restest::Code("PAL "), 9,
                     Bytes(imagewriter::WritePal({{0, 0, 0}, {255, 255, 255}})));
        Put(*fetcher, MediaCell::kCaptionSprite, 70, 18, 70);
        Put(*fetcher, kPicture, 66, 56, 101);
        AddResourceFetcher(fetcher);
        layer_ = OpenModule()->GetAnimationLayer();
    }
    static std::string Bytes(const std::vector<uint8_t> &bytes) {
        return std::string(bytes.begin(), bytes.end());
    }
    static void Put(restest::MemoryFetcher &fetcher, int32_t id, int32_t w, int32_t h,
                    uint8_t value) {
        imagewriter::Picture picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, value)};
        fetcher.Put(restest::Code("IMG "), id, Bytes(imagewriter::WriteGcd(picture, 9, {})));
    }

    XAnimationLayer *layer_ = nullptr;
};

TEST_F(MediaCellCaptionTest, ACaptionSitsOnTopOfItsCellAndIsKeptInTheSnapshot) {
    auto block = std::make_unique<MediaBlock>(layer_, false);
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
