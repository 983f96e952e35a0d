/*
 * Tags drag items with the index of an entry and, on the receiving side, turns the tag back into
 * the entry by asking the drag's source. GetItemEntry reads the bytes AddThumbnailFlavor wrote,
 * and CarriesOnlyThumbnails applies GetItemEntry to the items until one fails.
 */
#include "activities/services/files/MThumbnailSource.h"

#include "framework/display/MDragSource.h"
#include "framework/display/XDragData.h"

void MThumbnailSource::AddThumbnailFlavor(XDragData &data, int32_t itemRef, int32_t index) {
    data.AddFlavor(itemRef, kThumbnailFlavor, &index, sizeof index);
}

const SFileInfo *MThumbnailSource::GetItemEntry(const XDragData &data, int32_t itemRef) {
    const auto *source = dynamic_cast<const MThumbnailSource *>(data.GetSource());
    // A flavor shorter than 4 bytes counts as none, since it could not fill the index.
    if (source == nullptr || !data.HasFlavor(itemRef, kThumbnailFlavor) ||
        data.GetFlavorData(itemRef, kThumbnailFlavor).GetSize() < 4) {
        return nullptr;
    }
    int32_t index = 0;
    data.GetFlavorBytes(itemRef, kThumbnailFlavor, &index, sizeof index);
    return source->GetDraggedEntry(index);
}

bool MThumbnailSource::CarriesOnlyThumbnails(const XDragData &data) {
    if (data.GetItemCount() < 1) {
        return false;
    }
    for (int32_t i = 0; i < data.GetItemCount(); ++i) {
        if (GetItemEntry(data, data.GetItemRef(i)) == nullptr) {
            return false;
        }
    }
    return true;
}
