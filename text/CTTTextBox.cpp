/*
 * Shows a tip in two steps: ShowTip sets the text and reflows the box at its fixed width, then
 * Place reads the resulting size and moves the box. The constructor only sets colours, frame and
 * order, with a wrap width of 0 that the first tip replaces.
 */
#include "text/CTTTextBox.h"

#include "framework/display/XAnimation.h"
#include "platform/Host.h"
#include "text/CTextCharMap.h"
#include "text/CTextFont.h"
#include "text/CTextLayerPane.h"
#include "text/CToolTipRecord.h"

CTTTextBox::CTTTextBox(int32_t fontId, uint8_t textColor, uint8_t backColor, uint8_t frameColor,
                       const XRect &insets)
    : CTextBox(XPoint(640, 0), 0, CTextBuffer(), fontId, kAlignment, insets) {
    SetVisible(false);
    CTextCharMap map;
    CTextFont::CopyCharMap(fontId, map, textColor);
    SetCharMap(map);
    SetBackColor(backColor);
    SetFrameWidth(1);
    SetFrameColor(frameColor);
    SetOrder(kOrder);
}

CTTTextBox::~CTTTextBox() = default;

void CTTTextBox::ShowTip(const CToolTipRecord &record) {
    const XRect target =
        record.animation != nullptr ? record.animation->GetBoundsRect() : record.area;
    // The middle of the target: edges 20 and 60 give 40. An offset in the record replaces it,
    // counted from the target's top left corner.
    XPoint anchor((target.left + target.right) >> 1, (target.top + target.bottom) >> 1);
    if (record.hasOffset != 0) {
        anchor = target.TopLeft() + record.offset;
    }
    text_.Assign(CTextBuffer(record.textId));
    // The height of 1 is provisional, as the reflow inside SetFrame grows the box to its lines.
    // The text must be set before it and the box placed after it.
    SetFrame(XRect(0, 0, kWidth, 1));
    Place(record, anchor);
}

void CTTTextBox::Place(const CToolTipRecord &, const XPoint &anchor) {
    CTextLayerPane *pane = GetCurrentPane();
    if (pane == nullptr) {
        return;
    }
    const XRect area = pane->GetLocalBounds();
    const int32_t width = bounds_.Width();
    const int32_t height = bounds_.Height();
    XRect box(anchor.x - width / 2, anchor.y - height / 2, anchor.x - width / 2 + width,
              anchor.y - height / 2 + height);
    // The host gives the cursor in the window; the box stands in the pane.
    XPoint cursor;
    if (platform::Host *host = platform::GetHost()) {
        host->GetMousePosition(&cursor.x, &cursor.y);
    }
    cursor = pane->WindowToLocal(cursor);
    const XRect cursorArea(cursor.x, cursor.y, cursor.x + kCursorSize, cursor.y + kCursorSize);
    if (box.Intersects(cursorArea)) {
        const XRect centred = box;
        box.Offset(XPoint(0, cursor.y - box.bottom - kCursorGap));
        // Only a lack of room above sends the box below; an overflow at the sides is left to the
        // shifts that follow.
        if (!area.Contains(box) && box.top < area.top) {
            box = centred;
            box.Offset(XPoint(0, cursor.y + kCursorSize + kCursorGap - box.top));
        }
    }
    if (box.left < 0) {
        box.Offset(XPoint(-box.left, 0));
    }
    if (box.top < 0) {
        box.Offset(XPoint(0, -box.top));
    }
    // The right and bottom edges come last and win: a box 100 wide in a pane 80 wide ends with its
    // left edge at -20.
    if (box.right > area.Width()) {
        box.Offset(XPoint(area.Width() - box.right, 0));
    }
    if (box.bottom > area.Height()) {
        box.Offset(XPoint(0, area.Height() - box.bottom));
    }
    MoveTo(box.TopLeft());
}
