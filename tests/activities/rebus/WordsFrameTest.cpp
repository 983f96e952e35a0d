// The word boxes and the sticker picker kept as PNG pictures for a person to look
// at, each over a plain pane: build/tests/activities/rebus/easel-frames/rebus-*.png, or in
// $HARROW_FRAMES_DIR.

#include "activities/rebus/MediaBlock.h"
#include "activities/rebus/StickerCell.h"
#include "tests/activities/rebus/StickerScene.h"
#include "tests/support/FrameSaver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace stickertest;

class WordsFrameTest : public StickerScene {
protected:
    void SetUp() override {
        StickerScene::SetUp();
        Put(MediaBlock::kFrameSprite, 76, 70, 62);
        Put(MediaBlock::kAnimationImage, 20, 14, 63);
        Put(MediaBlock::kSoundImage, 20, 14, 64);
        Put(MediaBlock::kPlusImage, 14, 14, 65);
        Put(MediaBlock::kMinusImage, 14, 14, 66);
    }

    std::vector<uint8_t> Frame(const char *name) {
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        const std::vector<uint8_t> screen = testsupport::SaveFrame(HARROW_FRAMES_DIR, name);
        std::filesystem::path file = testsupport::FramesFolder(HARROW_FRAMES_DIR) / name;
        file += ".png";
        EXPECT_TRUE(std::filesystem::exists(file));
        return screen;
    }
    static uint8_t At(const std::vector<uint8_t> &screen, XPoint p) {
        const int32_t width = platform::PaletteDisplay::Instance().GetSurface().width;
        return screen.at(static_cast<size_t>(p.y * width + p.x));
    }
};

TEST_F(WordsFrameTest, TwoWordBoxesWithTheCurrentOnesStrip) {
    WordBox *sun = Box("sun", 0);
    WordBox *hat = Box("hat", 1);
    for (WordBox *box : {sun, hat}) {
        box->GetMediaBlock()->GetCell(0)->SetItem(wordboxtest::kPicture, nullptr, true);
    }
    Type(*hat, "ha");
    board_.FocusBox(sun);
    Type(*sun, "su");
    const std::vector<uint8_t> screen = Frame("rebus-word-boxes");
    EXPECT_EQ(At(screen, XPoint(177, 59)), 41) << "the current box's frame";
    EXPECT_EQ(At(screen, XPoint(284, 59)), 40) << "the other box's frame";
}

TEST_F(WordsFrameTest, TheStickerPickerOnACategoryPage) {
    StickerPicker &picker = Open();
    const std::vector<uint8_t> screen = Frame("rebus-stickers");
    EXPECT_TRUE(picker.GetPageCell(0)->HasItems());
    const XPoint cell = StickerCell::CellHome(0);
    EXPECT_EQ(At(screen, cell + XPoint(10, 10)), 101) << "the first sticker's picture";
}

} // namespace
