#pragma once
// MThumbnailSource: what the file dialogs' drag sources (the thumbnail table, the work's own
// thumbnail, the trash can) add to MDragSource, so that a drop target can find the works a drag
// carries. Each dragged thumbnail is an item with a 'Thbn' flavor of 4 bytes: the index of the
// entry in its source's list of dragged entries, which stays valid until the drag has ended. An
// index rather than an address keeps the drag data the same on every pointer width.

#include "activities/services/files/SFileInfo.h"

#include <cstdint>

class XDragData;

class MThumbnailSource {
public:
    virtual ~MThumbnailSource() = default;
    // The entry of the index, or null when the source has none of that index.
    virtual const SFileInfo *GetDraggedEntry(int32_t index) const = 0;

    // Adds the 'Thbn' flavor naming `index` to the item `itemRef`.
    static void AddThumbnailFlavor(XDragData &data, int32_t itemRef, int32_t index);
    // The entry the item names, or null when the item has no 'Thbn' flavor, its source is no
    // thumbnail source, or the index names nothing.
    static const SFileInfo *GetItemEntry(const XDragData &data, int32_t itemRef);
    // Whether the drag has items and every one of them names an entry.
    static bool CarriesOnlyThumbnails(const XDragData &data);
};
