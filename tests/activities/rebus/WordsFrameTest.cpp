// The word boxes, the word list and the sticker picker kept as PNG pictures for a person to look
// at, each over a plain pane: build/tests/activities/rebus/easel-frames/rebus-*.png, or in
// $HARROW_FRAMES_DIR.

#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/stickers/StickerCell.h"
#include "activities/rebus/words/WordListBox.h"
#include "game/FWSharedIds.h"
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
        // What the layers drew since the last pass of the loop reaches the pane's screen, as
        // the loop's idle pass does; then the window is painted whole.
        Pane()->Update();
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
    // The pixels of the colour inside the rectangle.
    static int32_t Count(const std::vector<uint8_t> &screen, const XRect &rect, uint8_t colour) {
        int32_t n = 0;
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            for (int32_t x = rect.left; x < rect.right; ++x) {
                n += At(screen, XPoint(x, y)) == colour ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(WordsFrameTest, TwoWordBoxesWithTheCurrentOnesStrip) {
    WordBox *sun = Box("sun", 0);
    WordBox *hat = Box("hat", 1);
    for (WordBox *box : {sun, hat}) {
        box->GetMediaBlock()->GetCell(0)->SetItem(wordboxtest::kPicture, nullptr, true);
    }
    board_.FocusBox(hat);
    Type(*hat, "ha");
    board_.FocusBox(sun);
    Type(*sun, "su");
    const std::vector<uint8_t> screen = Frame("rebus-word-boxes");
    EXPECT_EQ(At(screen, XPoint(177, 59)), 41) << "the current box's frame";
    // Both frames are drawn whole, 100 pixels wide, up to the next slot.
    for (const auto &[x, colour] : std::vector<std::pair<int32_t, uint8_t>>{
             {176, 41}, {275, 41}, {276, 0}, {283, 40}, {382, 40}, {383, 0}}) {
        EXPECT_EQ(At(screen, XPoint(x, 59)), colour) << "x " << x;
    }
}

TEST_F(WordsFrameTest, TheWordListOnLetterB) {
    PutWordList();
    // Where the board opens it.
    const XPoint at(134, 212);
    WordListBox list(layer_, at, nullptr, Pane()->GetFontList(), 'B', 13, fw::kDefaultFont);
    list.Open();
    PressWord(list, 0);        // "bat" is chosen
    PressWord(list, 2, false); // "bus" is lit
    const std::vector<uint8_t> screen = Frame("rebus-word-list");
    EXPECT_EQ(At(screen, at + XPoint(2, 2)), kListColour) << "the list's picture";
    EXPECT_EQ(At(screen, at + WordListBox::kFirstTab + XPoint(WordListBox::kTabStep + 2, 2)),
              kTabColour)
        << "the tab of 'B'";
    EXPECT_EQ(At(screen, at + WordListBox::kFirstTab + XPoint(2, 2)), kListColour)
        << "no tab of 'A'";
    const XRect words = list.GetLines().GetLine(0)->displayRect + at;
    EXPECT_GT(Count(screen, words, list.GetTextColour()), 20) << "the words in black";
    EXPECT_GT(Count(screen, list.GetHiliteRect() + at, list.GetHighlightColour()), 10)
        << "the lit word in red";
    EXPECT_GT(Count(screen, WordListBox::kChosenRect + at, list.GetTextColour()), 10)
        << "the chosen word";
    EXPECT_EQ(At(screen, at + WordListBox::kOkPlace + XPoint(2, 2)), kTabColour) << "OK";
    EXPECT_EQ(At(screen, at + WordListBox::kCancelPlace + XPoint(2, 2)), kTabColour) << "Cancel";
}

TEST_F(WordsFrameTest, TheStickerPickerOnACategoryPage) {
    StickerPicker &picker = Open();
    const std::vector<uint8_t> screen = Frame("rebus-stickers");
    EXPECT_TRUE(picker.GetPageCell(0)->HasItems());
    const XPoint cell = StickerCell::CellHome(0);
    EXPECT_EQ(At(screen, cell + XPoint(10, 10)), 101) << "the first sticker's picture";
    // The scene's palette is grey i at entry i: light yellow comes nearest at 200.
    EXPECT_GT(Count(screen, picker.GetLabel()->GetBoxBounds(), 200), 20)
        << "the category's name in yellow";
}

} // namespace
