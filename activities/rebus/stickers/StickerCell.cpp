/*
 * Places a media player at its picker position and links it to the shelf: a click starts a drag
 * towards the shelf's drop target, and Clear passes the deletion back to the shelf.
 */
#include "activities/rebus/stickers/StickerCell.h"

#include "activities/rebus/media/MediaTracker.h"
#include "activities/rebus/stickers/MStickerShelf.h"

#include <array>

namespace {

constexpr std::array<XPoint, 5> kHomes = {{{9, 32}, {9, 93}, {9, 154}, {9, 215}, {641, 481}}};

} // namespace

XPoint StickerCell::CellHome(int32_t index) {
    // Any index outside 0 to 3, negative ones included, gets the off-screen home.
    return index >= 0 && index < 4 ? kHomes[static_cast<size_t>(index)] : kHomes[4];
}

StickerCell::StickerCell(XAnimationLayer *layer, MStickerShelf *picker, int32_t index,
                         MRebusPane *pane)
    : MediaPlayer(layer, CellHome(index).x, CellHome(index).y, true, pane), picker_(picker) {}

void StickerCell::ClickAction(const XEvent &event) {
    // The tracker runs itself until the release.
    new MediaTracker(this, event, picker_ != nullptr ? picker_->GetDropTarget() : nullptr);
}

void StickerCell::Clear() {
    if (picker_ != nullptr) {
        picker_->RemoveSticker(this);
    }
}
