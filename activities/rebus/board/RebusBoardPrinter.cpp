/*
 * Draws the board's pictures on new white pixel maps that the caller owns, with each box's media
 * block painting its strip into the rectangle it is given. The thumbnail places a strip by the
 * box's index, while the printed page passes over boxes without content and leaves no gap for
 * them.
 */
#include "activities/rebus/board/RebusBoardPrinter.h"

#include "activities/rebus/board/BoardBoxes.h"
#include "activities/rebus/board/RestrainedTextBox.h"
#include "activities/rebus/easel/PaintCanvas.h"
#include "activities/rebus/easel/PixMapPrinter.h"
#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/words/WordBox.h"
#include "framework/display/XBusyCursor.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "game/FWSharedIds.h"
#include "text/CTextFont.h"
#include "text/ModulePalette.h"

namespace {

uint8_t White() {
    return FindNearestPaletteIndex(255, 255, 255, 9, 247);
}

} // namespace

std::unique_ptr<XPixelMap> RebusBoardPrinter::MakeThumbnail() {
    auto thumbnail = std::make_unique<XPixelMap>(XSize(kThumbnailSize, kThumbnailSize));
    PaintCanvas(thumbnail.get()).Clear(White());
    for (int32_t i = 0; i < boxes_.GetBoxCount(); ++i) {
        // Box 3 gets rows 24 to 32. Eight strips of 8 fill the 64 rows, so a ninth box would start
        // below the edge.
        const int32_t top = kThumbnailStrip * i;
        boxes_.GetBoxAt(i)->GetMediaBlock()->DrawInto(
            *thumbnail, XRect(0, top, kThumbnailSize, top + kThumbnailStrip), false);
    }
    return thumbnail;
}

std::unique_ptr<XPixelMap> RebusBoardPrinter::MakePrintPage() {
    XBusyCursor busy(fw::kWaitCursor);
    XSprite plus(kPlusSprite);
    // Six cells of 66 and the margin of 50 make 446; plus signs 20 wide, for example, would add
    // 100 and give 546.
    const int32_t width = 5 * plus.GetSize().width + kPrintMargin + 6 * kCellWidth;
    auto page = std::make_unique<XPixelMap>(XSize(width, kPrintHeight));
    PaintCanvas(page.get()).Clear(White());
    RestrainedTextBox &answerLine = *boxes_.GetAnswerLine();
    const CTextBuffer &answer = answerLine.GetText();
    if (answer.GetLength() != 0 && answerLine.GetFont() != nullptr) {
        const int32_t w = answerLine.GetFont()->MeasureText(answer, nullptr);
        XPixelMap *picture = answerLine.GetPixelMap();
        if (picture != nullptr) {
            const XRect source = picture->GetBounds();
            // The measured text is centred, not the whole picture: on a page 546 wide, a text of
            // 100 puts the picture's left edge at 273 - 50 = 223.
            const XPoint at(width / 2 - w / 2, 0);
            const XRect clip = page->GetBounds();
            // As the line shows on the screen: its transparent background leaves the page white.
            picture->CopyBits(source, *page, XRect(at, XSize(source.Width(), source.Height())),
                              &clip, 1);
        }
    }
    XRect row(0, kPrintMargin, width, kPrintMargin + kCellHeight);
    for (int32_t i = 0; i < boxes_.GetBoxCount(); ++i) {
        WordBox *box = boxes_.GetBoxAt(i);
        if (!box->HasContent()) {
            continue;
        }
        box->GetMediaBlock()->DrawInto(*page, row, true);
        // Only a drawn box moves the row on. The rows start at 50, 136, 222 and so on; the eighth
        // runs from 652 to 708, exactly the page's height.
        row.Offset(XPoint(0, kPrintRowStep));
    }
    return page;
}

void RebusBoardPrinter::Print() {
    // Declared before the printer, which gets its raw pointer, so the page is destroyed after it.
    std::unique_ptr<XPixelMap> page = MakePrintPage();
    PixMapPrinter printer(page.get());
    if (printer.ChoosePrinter()) {
        printer.Print();
    }
}
