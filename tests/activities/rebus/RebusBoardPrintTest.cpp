// The rebus board's printed page: the answer line centred at the top and the strips of the boxes
// with content in rows 86 pixels apart from 50, on white, printed as one page.

#include "tests/activities/rebus/RebusBoardScene.h"
#include "tests/activities/rebus/TestPrinter.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "text/ModulePalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace rebusboardtest;

// Checks the printed page on two levels: MakePrintPage gives the page as a pixel map that can be
// read point by point, and Print sends it through a test printer whose dialog and backend record
// what reached them. Each test builds a board and hands its boxes to a new RebusBoardPrinter for
// each page or print run. Pixels are compared as palette indexes, so SetUp must have filled white_
// before a test reads it.
class RebusBoardPrintTest : public RebusBoardScene {
protected:
    void SetUp() override {
        RebusBoardScene::SetUp();
        white_ = FindNearestPaletteIndex(255, 255, 255, 9, 247);
    }

    // The rows of the page that hold the colour.
    static std::set<int32_t> RowsWith(XPixelMap &page, uint8_t colour) {
        // A row counts once, however many of its pixels match: the scan leaves the row at the
        // first hit, and the set keeps the rows in ascending order.
        std::set<int32_t> rows;
        for (int32_t y = 0; y < page.GetHeight(); ++y) {
            for (int32_t x = 0; x < page.GetWidth(); ++x) {
                if (pixeltest::PixelAt(page, x, y) == colour) {
                    rows.insert(y);
                    break;
                }
            }
        }
        return rows;
    }

    // backend_ and dialog_ refer to parts of printer_, so printer_ has to stay declared before
    // them: members are initialised in declaration order.
    printtest::TestPrinter printer_;
    printtest::KeepingBackend &backend_ = printer_.backend;
    printtest::ConfirmingDialog &dialog_ = printer_.dialog;
    uint8_t white_ = 0;
};

TEST_F(RebusBoardPrintTest, EmptyBoardPrintsAWhitePage) {
    RebusBoard &board = Make(kRebusPlayMode);
    std::unique_ptr<XPixelMap> page = RebusBoardPrinter(board.GetBoxes()).MakePrintPage();
    // Five '+' signs (14 wide here), the margin and six cells.
    EXPECT_EQ(page->GetSize(), XSize(5 * 14 + 50 + 6 * 66, 708));

    RebusBoardPrinter(board.GetBoxes()).Print();
    EXPECT_EQ(dialog_.runs, 1);
    ASSERT_NE(backend_.Last(), nullptr);
    EXPECT_EQ(std::count(backend_.Last()->calls.begin(), backend_.Last()->calls.end(),
                         std::string("StartPage")),
              1);
    ASSERT_FALSE(backend_.Last()->pictures.empty());
    // The page may reach the backend as several pictures, so their pixels are summed; 516 * 708
    // makes 365328.
    int64_t printed = 0;
    for (const auto &picture : backend_.Last()->pictures) {
        printed += static_cast<int64_t>(picture.pixels.size());
        EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                [this](uint8_t p) { return p == white_; }));
    }
    EXPECT_EQ(printed, 516 * 708) << "the whole page";
}

TEST_F(RebusBoardPrintTest, BoxesWithContentPrintInRowsFromFiftyEightySixApart) {
    RebusBoard &board = Make(kRebusEditMode);
    board.StartNewBoard();
    board.GetAnswerLine()->SetText(CTextBuffer("sun"));
    board.GetAnswerLine()->Reflow(nullptr, false);
    // The filled boxes are not neighbours, which tells rows counted by filled box from rows
    // counted by slot: box 4 prints at 50 + 86 = 136, not at 50 + 4 * 86 = 394.
    for (int32_t i : {1, 4, 6}) {
        board.GetBoxAt(i)->GetMediaBlock()->GetCell(0)->SetItem(kPicture, nullptr, true);
    }
    std::unique_ptr<XPixelMap> page = RebusBoardPrinter(board.GetBoxes()).MakePrintPage();

    const std::set<int32_t> rows = RowsWith(*page, 101);
    ASSERT_FALSE(rows.empty());
    // The empty boxes between take no row.
    const int32_t tops[] = {50, 136, 222};
    for (int32_t top : tops) {
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [top](int32_t y) { return y >= top && y < top + 56; }))
            << "a strip in the row at " << top;
    }
    // The loop above finds a picture in each expected row, and this one finds none elsewhere: only
    // y 50 to 105, 136 to 191 and 222 to 277 may hold the colour.
    for (int32_t y : rows) {
        const bool inRow = std::any_of(std::begin(tops), std::end(tops),
                                       [y](int32_t top) { return y >= top && y < top + 56; });
        EXPECT_TRUE(inRow) << "picture outside its row at y " << y;
    }

    // The answer, 17 pixels wide in the test font, is centred in the top 20 rows.
    int32_t left = page->GetWidth();
    // These start values are crossed on purpose: if no pixel is printed, left stays 516 and right
    // -1, and the right > left check fails although both bounds hold.
    int32_t right = -1;
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < page->GetWidth(); ++x) {
            if (pixeltest::PixelAt(*page, x, y) != white_) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // The text starts at 258 - 8 = 250 and, being 17 wide, ends at 266; the upper bound of 267
    // leaves one pixel of slack.
    EXPECT_GE(left, 516 / 2 - 17 / 2);
    EXPECT_LE(right, 516 / 2 - 17 / 2 + 17);
    EXPECT_GT(right, left);

    dialog_.confirm = false;
    RebusBoardPrinter(board.GetBoxes()).Print();
    // The empty test comes first so that Last() is dereferenced only when a job exists.
    EXPECT_TRUE(backend_.jobs.empty() || backend_.Last()->pictures.empty())
        << "a cancelled dialog prints nothing";
}

} // namespace
