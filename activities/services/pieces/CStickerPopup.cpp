/*
 * Shows a list picture and lays a highlight picture over it, clipped to the selected row. Fire
 * polls the mouse and passes the point to SelectAtPoint, which finds a row and hands it to Select;
 * Select damages the old and the new row so that Draw repaints both. A press here or on the
 * ClickCatcher ends in PostChoice, which sends the command without the row, so the choice itself
 * has to be read through GetSelected.
 */
#include "activities/services/pieces/CStickerPopup.h"

#include "activities/services/pieces/ClickCatcher.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBasicPane.h"
#include "framework/display/XLayerPane.h"
#include "framework/media/XSpriteRef.h"
#include "framework/sound/XChannelSound.h"

#include <algorithm>

// Without rows the selection is -1, whatever was passed. Otherwise `selected` is taken unclamped,
// and Draw leaves out the highlight while it is out of range.
CStickerPopup::CStickerPopup(XAnimationLayer *layer, const XPoint &position, int32_t listImageId,
                             int32_t highlightImageId, const std::vector<XRect> &rows,
                             int32_t selected, int32_t command, XCmdTarget *target, int32_t order)
    : XAnimation(layer), XTimer(0), rows_(rows), listImage_(listImageId),
      highlightImage_(highlightImageId), selected_(rows.empty() ? -1 : selected), command_(command),
      target_(target) {
    for (const XRect &row : rows_) {
        rowBounds_ |= row;
    }
    listImage_.Preload();
    highlightImage_.Preload();
    position_ = position;
    SetOrder(order);
    catcher_ = std::make_unique<ClickCatcher>(layer_, this);
    catcher_->SetOrder(order);
    if (layer_ != nullptr) {
        // Both have the same order, so the order alone does not put the catcher behind the list.
        layer_->SendBehind(catcher_.get(), this);
    }
    Invalidate(true);
}

CStickerPopup::~CStickerPopup() {
    Invalidate(false);
    catcher_.reset();
}

void CStickerPopup::GetBounds(XRect &bounds) const {
    bounds = listImage_.GetRef()->GetBounds(position_, xScale_, yScale_);
}

void CStickerPopup::Draw(XDrawer &drawer, const XRect &clip) {
    listImage_.GetRef()->DrawScaled(position_.x, position_.y, drawer, &clip, 1, xScale_, yScale_);
    if (selected_ < 0 || selected_ >= GetRowCount()) {
        return;
    }
    // Rows are relative to the position. Clipping to the row keeps the highlight picture, which
    // covers the whole list, from lighting the other rows.
    XRect rowClip = rows_[static_cast<size_t>(selected_)] + position_;
    rowClip &= clip;
    if (rowClip.IsEmpty()) {
        return;
    }
    // The offset shifts the picture only; the clip stays on the row.
    const XPoint at = position_ + highlightOffset_;
    highlightImage_.GetRef()->DrawScaled(at.x, at.y, drawer, &rowClip, 1, xScale_, yScale_);
}

void CStickerPopup::Fire() {
    XLayerPane *pane = layer_ != nullptr ? layer_->GetPane() : nullptr;
    if (pane == nullptr) {
        return;
    }
    const XPoint mouse = XGetMouseLocation(pane);
    XRect bounds;
    GetBounds(bounds);
    // Without this test SelectAtPoint would clamp a pointer far from the list to some row and
    // change the selection.
    if (bounds.Contains(mouse)) {
        SelectAtPoint(mouse);
    }
}

bool CStickerPopup::HandleMouseDown(const XEvent &) {
    PostChoice();
    PlayChannelSound(kClickSound);
    return true;
}

void CStickerPopup::PostChoice() {
    if (command_ != -1 && target_ != nullptr) {
        PostCommand(target_, command_);
    }
}

int32_t CStickerPopup::RowAt(const XPoint &point) const {
    const XPoint local = point - position_;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Contains(local)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t CStickerPopup::SelectAtPoint(const XPoint &point) {
    if (rows_.empty()) {
        return 0;
    }
    XPoint local = point - position_;
    // The right and bottom edges lie outside a rectangle, hence the - 1: with rows spanning x from
    // 0 to 100, a pointer at 130 becomes 99.
    local.x = std::clamp(local.x, rowBounds_.left, rowBounds_.right - 1);
    local.y = std::clamp(local.y, rowBounds_.top, rowBounds_.bottom - 1);
    // RowAt subtracts the position itself, so it is added back first.
    int32_t index = RowAt(local + position_);
    if (index == -1) {
        index = GetRowCount() - 1;
    }
    return Select(index);
}

int32_t CStickerPopup::Select(int32_t index) {
    if (rows_.empty()) {
        // Nothing to select: the selection stays as it is.
        return 0;
    }
    index = std::clamp(index, 0, GetRowCount() - 1);
    if (index == selected_) {
        return 0;
    }
    // An old selection of -1 is passed over by RedrawRow.
    RedrawRow(selected_);
    selected_ = index;
    RedrawRow(selected_);
    return 1;
}

void CStickerPopup::RedrawRow(int32_t index) {
    if (layer_ != nullptr && index >= 0 && index < GetRowCount() && IsVisible()) {
        layer_->AddDamage(rows_[static_cast<size_t>(index)] + position_);
    }
}
