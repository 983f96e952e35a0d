// A rebus board in play mode and its printed page kept as PNG pictures for a person to look at:
// build/tests/activities/rebus/easel-frames/rebus-board-*.png, or in $HARROW_FRAMES_DIR.

#include "platform/PaletteDisplay.h"
#include "tests/activities/rebus/RebusBoardScene.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/support/FrameSaver.h"
#include "text/ModulePalette.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace rebusboardtest;

class RebusBoardFrameTest : public RebusBoardScene {
protected:
    std::vector<uint8_t> Frame(const char *name) {
        Pane()->Update();
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        const std::vector<uint8_t> screen = testsupport::SaveFrame(HARROW_FRAMES_DIR, name);
        EXPECT_TRUE(std::filesystem::exists(testsupport::FramesFolder(HARROW_FRAMES_DIR) /
                                            (std::string(name) + ".png")));
        return screen;
    }
    static uint8_t At(const std::vector<uint8_t> &screen, XPoint p) {
        const int32_t width = platform::PaletteDisplay::Instance().GetSurface().width;
        return screen.at(static_cast<size_t>(p.y * width + p.x));
    }
    // The page as a PNG picture on the display's palette.
    static void SavePage(XPixelMap &page, const char *name) {
        const platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
        orbexport::ExportedImage image;
        image.width = page.GetWidth();
        image.height = page.GetHeight();
        for (int32_t y = 0; y < image.height; ++y) {
            for (int32_t x = 0; x < image.width; ++x) {
                image.pixels.push_back(pixeltest::PixelAt(page, x, y));
            }
        }
        for (size_t i = 0; i < image.colors.size(); ++i) {
            const platform::PaletteEntry &entry = display.SystemPalette()[i];
            image.colors[i] = {entry.red, entry.green, entry.blue};
        }
        const std::filesystem::path folder = testsupport::FramesFolder(HARROW_FRAMES_DIR);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (std::string(name) + ".png");
        orbexport::WritePng(image, file.string());
        EXPECT_TRUE(std::filesystem::exists(file));
    }
};

TEST_F(RebusBoardFrameTest, PlayBoardAndItsPrintedPage) {
    RebusBoard &board = Board(kRebusPlayMode, {"sun", "hat", "cat"}, "The sun hat cat");
    board.GetBoxAt(1)->SetWordText(CTextBuffer("ha"));
    // The first box is current; its strip shows as it does once its fade has ended.
    board.FocusBoxAt(1);
    board.FocusBoxAt(0);
    board.GetBoxAt(0)->GetMediaBlock()->ShowCells();
    const std::vector<uint8_t> screen = Frame("rebus-board-play");
    EXPECT_EQ(At(screen, WordBox::SlotPoint(0) + XPoint(1, 1)), 41) << "the current box's frame";
    EXPECT_EQ(At(screen, WordBox::SlotPoint(1) + XPoint(1, 1)), 40) << "another box's frame";
    EXPECT_EQ(At(screen, WordBox::SlotPoint(3) + XPoint(1, 1)), 0) << "no fourth box";
    const XPoint cell = MediaBlock::CellPlace(0);
    EXPECT_EQ(At(screen, cell + XPoint(10, 10)), 101) << "the current strip's picture";

    std::unique_ptr<XPixelMap> page = RebusBoardPrinter(board.GetBoxes()).MakePrintPage();
    SavePage(*page, "rebus-board-page");
    EXPECT_EQ(pixeltest::PixelAt(*page, 0, 0), FindNearestPaletteIndex(255, 255, 255, 9, 247));
}

// Opening and closing the word list leaves the current box's strip on the screen, with its
// picture, whether the list was closed by OK or by Cancel.
TEST_F(RebusBoardFrameTest, TheCurrentStripStaysOnTheScreenAfterTheWordList) {
    PutWordList();
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        RebusBoard &board = Make(kRebusEditMode);
        board.StartNewBoard();
        board.GetBoxAt(1)->SetWordText(CTextBuffer("sun"));
        MediaBlock *strip = board.GetBoxAt(1)->GetMediaBlock();
        strip->GetCell(0)->SetItem(kPicture, nullptr, true);
        board.FocusBoxAt(1);
        strip->ShowCells();
        const XPoint cell = MediaBlock::CellPlace(0) + XPoint(10, 10);
        ASSERT_EQ(At(Frame("rebus-board-before-list"), cell), 101);

        board.OpenWordList();
        Frame("rebus-board-list");
        board.CloseWordList(ok);
        EXPECT_EQ(board.GetCurrentBox(), board.GetBoxAt(1));
        EXPECT_TRUE(strip->IsVisible());
        // As the damage left the screen, and drawn whole.
        Pane()->Update();
        window_.Update();
        EXPECT_EQ(At(testsupport::ScreenPixels(), cell), 101) << "the strip's picture, redrawn";
        EXPECT_EQ(At(Frame("rebus-board-after-list"), cell), 101) << "the strip's picture";
    }
}

// The easel paints its white as 0, which lets the cell's frame show through on the screen: the
// printed page shows the painting in the colours the screen shows, its white not black.
TEST_F(RebusBoardFrameTest, APaintingPrintsInTheColoursTheScreenShows) {
    RebusBoard &board = Make(kRebusEditMode);
    board.StartNewBoard();
    const XSize size(MediaPlayer::kCellWidth, MediaPlayer::kCellHeight);
    XPixelMap painting(size);
    {
        XLocker lock(painting);
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                const double dx = (x - size.width / 2.0) / (size.width / 3.0);
                const double dy = (y - size.height / 2.0) / (size.height / 3.0);
                *painting.GetPixelAddress(x, y) = dx * dx + dy * dy <= 1.0 ? 0 : 120;
            }
        }
    }
    MediaBlock *strip = board.GetBoxAt(0)->GetMediaBlock();
    strip->GetCell(0)->SetItem(MediaPlayer::kPlaceholderId, &painting, true);
    board.FocusBoxAt(0);
    strip->ShowCells();
    const std::vector<uint8_t> screen = Frame("rebus-board-painting");
    std::unique_ptr<XPixelMap> page = RebusBoardPrinter(board.GetBoxes()).MakePrintPage();
    SavePage(*page, "rebus-board-painting-page");

    // One filled cell: centred in the first row, 50 from the top.
    const XPoint printed((page->GetWidth() - size.width) / 2, 50);
    const XPoint shown = MediaBlock::CellPlace(0);
    int32_t white = 0;
    int32_t wrong = 0;
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x) {
            const uint8_t onScreen = At(screen, shown + XPoint(x, y));
            white += pixeltest::PixelAt(painting, x, y) == 0 ? 1 : 0;
            wrong += pixeltest::PixelAt(*page, printed.x + x, printed.y + y) != onScreen ? 1 : 0;
        }
    }
    EXPECT_GT(white, 0);
    EXPECT_EQ(wrong, 0) << "pixels printed otherwise than shown";
    EXPECT_EQ(At(screen, shown + XPoint(size.width / 2, size.height / 2)), 62)
        << "the frame under the painting's white";
}

} // namespace
