#pragma once
// RebusBoardPrinter: the pictures made of a rebus board: the printed page (the answer line
// centred at the top, then the strips of the boxes that have content) and the 64 x 64 thumbnail
// that heads a saved board file. It keeps nothing between calls.

#include <cstdint>
#include <memory>

class BoardBoxes;
class XPixelMap;

class RebusBoardPrinter {
public:
    static constexpr int32_t kThumbnailSize = 64;
    static constexpr int32_t kThumbnailStrip = 8;
    // The picture cell, the '+' sign sprite, the margin and the row step of the page.
    static constexpr int32_t kCellWidth = 66;
    static constexpr int32_t kCellHeight = 56;
    static constexpr int32_t kPlusSprite = 500248;
    static constexpr int32_t kPrintMargin = 50;
    static constexpr int32_t kPrintRowStep = 86;
    static constexpr int32_t kPrintHeight = 708;

    // The board's boxes and answer line (RebusBoard::GetBoxes).
    explicit RebusBoardPrinter(const BoardBoxes &boxes) : boxes_(boxes) {}

    // Prints the page (MakePrintPage) through the print dialog, one page. Printing failures
    // (CException) go to the caller.
    void Print();
    // The printed page: the answer line centred at the top, the strips of the boxes with content
    // in rows 86 apart from 50, on white.
    std::unique_ptr<XPixelMap> MakePrintPage();
    // The 64 x 64 thumbnail of a saved board: box i's strip in (0, 8i, 64, 8i + 8), on white.
    std::unique_ptr<XPixelMap> MakeThumbnail();

private:
    const BoardBoxes &boxes_;
};
