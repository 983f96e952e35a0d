/*
 * Holds what a drag carries: a list of items, each with a reference number, bounds, an optional
 * picture and flavors, which are typed blocks of bytes. A source fills it through the Add and Set
 * methods, which create the item they name when it does not exist yet. A target reads it through
 * the Get methods, which throw for an unknown item or flavor; HasFlavor asks without throwing.
 * Bounds are stored as they were at the mouse press and shifted to the present position when read.
 */
#include "framework/display/XDragData.h"

#include "framework/core/XException.h"
#include "framework/core/XLockable.h"
#include "framework/display/XProcessorClass.h"
#include "framework/media/Checkerboard.h"
#include "framework/media/XPixelMap.h"

#include <algorithm>
#include <cstring>

XDragData::XDragData(MDragSource *source, const XEvent &mouseDown)
    : source_(source), mouseDown_(mouseDown), where_(mouseDown.GetWhere()) {}

// Copies share the prepared drag image through its shared pointer and refer to the same source.
XDragData::XDragData(const XDragData &other) = default;

XDragData &XDragData::operator=(const XDragData &other) = default;

XDragData::~XDragData() = default;

void XDragData::AddFlavor(uint32_t type, const void *bytes, int32_t size) {
    AddFlavorTo(FirstItem(), type, bytes, size);
}

void XDragData::SetItemBounds(const XRect &rect) {
    FirstItem().fBounds = rect;
}

void XDragData::SetItemPixMap(XPixelMap *map, const XPoint &offset, int32_t prepareImage) {
    SetPixMapOf(FirstItem(), map, offset, prepareImage);
}

void XDragData::AddFlavor(int32_t itemRef, uint32_t type, const void *bytes, int32_t size) {
    AddFlavorTo(ItemWithRef(itemRef), type, bytes, size);
}

void XDragData::SetItemBounds(int32_t itemRef, const XRect &rect) {
    ItemWithRef(itemRef).fBounds = rect;
}

void XDragData::SetItemPixMap(int32_t itemRef, XPixelMap *map, const XPoint &offset,
                              int32_t prepareImage) {
    SetPixMapOf(ItemWithRef(itemRef), map, offset, prepareImage);
}

int32_t XDragData::GetItemRef(int32_t index) const {
    // An index is a place in the order the items were added, while the other methods take the
    // item's own reference.
    if (index < 0 || index >= GetItemCount()) {
        throw XRangeException("The drag holds no item at this index.");
    }
    return items_[static_cast<size_t>(index)].fRef;
}

XRect XDragData::GetItemRect(int32_t itemRef) const {
    // Moves the bounds by the distance from the press: pressed at (100, 50) with where_ now at
    // (112, 45), the rectangle shifts by (12, -5). Until where_ changes the shift is zero.
    return RequireItem(itemRef).fBounds + (where_ - mouseDown_.GetWhere());
}

XPixelMap *XDragData::GetItemPixMap(int32_t itemRef) const {
    const SDragItem &item = RequireItem(itemRef);
    // The checkerboard copy is preferred when SetPixMapOf made one; otherwise this is the source's
    // own map, which may be null.
    return item.fDragImage ? item.fDragImage.get() : item.fPixMap;
}

bool XDragData::HasFlavor(int32_t itemRef, uint32_t type) const {
    // An unknown item simply has no flavor, so a target can ask about any reference.
    const SDragItem *item = FindItem(itemRef);
    return item != nullptr &&
           std::any_of(item->fFlavors.begin(), item->fFlavors.end(),
                       [type](const SDragFlavor &flavor) { return flavor.fType == type; });
}

XMemHandle XDragData::GetFlavorData(int32_t itemRef, uint32_t type) const {
    return RequireFlavor(itemRef, type).fData;
}

void XDragData::GetFlavorBytes(int32_t itemRef, uint32_t type, void *dest, int32_t size) const {
    XMemHandle data = RequireFlavor(itemRef, type).fData;
    // Asking for less than the flavor holds is allowed: of 8 bytes, a size of 4 copies the first
    // four, and a size of 9 throws.
    if (size < 0 || size > data.GetSize()) {
        throw XRangeException("The dragged flavor holds fewer bytes than were asked for.");
    }
    // Nothing is locked or copied for zero bytes, so dest is not used.
    if (size == 0) {
        return;
    }
    XLocker lock(data);
    std::memcpy(dest, data.GetPtr(), static_cast<size_t>(size));
}

void XDragData::SetDropResult(MDragTarget *target) {
    dropTarget_ = target;
    // Set whichever target is given, so a null target also ends the drag.
    ended_ = 1;
}

SDragItem *XDragData::FindItem(int32_t itemRef) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [itemRef](const SDragItem &item) { return item.fRef == itemRef; });
    return it == items_.end() ? nullptr : &*it;
}

const SDragItem *XDragData::FindItem(int32_t itemRef) const {
    // The cast only lets both versions share one search; the list is not changed, and the result
    // is const again.
    return const_cast<XDragData *>(this)->FindItem(itemRef);
}

const SDragItem &XDragData::RequireItem(int32_t itemRef) const {
    const SDragItem *item = FindItem(itemRef);
    if (item == nullptr) {
        throw XRangeException("The drag holds no item of this reference.");
    }
    return *item;
}

const SDragFlavor &XDragData::RequireFlavor(int32_t itemRef, uint32_t type) const {
    const SDragItem &item = RequireItem(itemRef);
    // The last flavor of the type: a type added twice reads the later bytes.
    for (auto it = item.fFlavors.rbegin(); it != item.fFlavors.rend(); ++it) {
        if (it->fType == type) {
            return *it;
        }
    }
    throw XRangeException("The dragged item carries no flavor of this type.");
}

SDragItem &XDragData::FirstItem() {
    // The methods without a reference work on the first item, also when it was added under a
    // reference of its own. In an empty drag they create it.
    if (items_.empty()) {
        items_.emplace_back();
    }
    return items_.front();
}

SDragItem &XDragData::ItemWithRef(int32_t itemRef) {
    if (SDragItem *item = FindItem(itemRef)) {
        return *item;
    }
    // An unknown reference adds an item at the end, so flavors, bounds and pictures can be given
    // in any order.
    SDragItem &item = items_.emplace_back();
    item.fRef = itemRef;
    return item;
}

void XDragData::AddFlavorTo(SDragItem &item, uint32_t type, const void *bytes, int32_t size) {
    if (size < 0) {
        throw XRangeException("A dragged flavor cannot hold a negative number of bytes.");
    }
    SDragFlavor flavor;
    flavor.fType = type;
    // The flavor gets its own copy of the bytes, so the caller's buffer is not needed afterwards.
    // With size 0 bytes is not read, and the flavor still counts as present.
    flavor.fData = XMemHandle(size, 0);
    if (size > 0) {
        // Held only for the copy: the lock is released before the flavor is moved into the item.
        XLocker lock(flavor.fData);
        std::memcpy(flavor.fData.GetPtr(), bytes, static_cast<size_t>(size));
    }
    item.fFlavors.push_back(std::move(flavor));
}

void XDragData::SetPixMapOf(SDragItem &item, XPixelMap *map, const XPoint &offset,
                            int32_t prepareImage) {
    // Only the pointer is kept, so the map must live as long as the drag may show it.
    item.fPixMap = map;
    // Replaces any bounds set before, so a caller that wants others must call SetItemBounds after
    // this.
    item.fBounds = map != nullptr ? map->GetBounds() + offset : kEmptyRect;
    if (IsPentiumProcessor()) {
        return; // the tracker blends the picture itself
    }
    if (prepareImage != 0 && map != nullptr) {
        // Half the pixels made transparent reads as see-through when drawn plainly.
        std::shared_ptr<XPixelMap> image(map->Clone());
        // The mask is put on the clone, so the source's map keeps all its pixels.
        MaskCheckerboard(*image);
        item.fDragImage = std::move(image);
    } else {
        // Drops the copy made from an earlier map, which GetItemPixMap would otherwise still
        // prefer to the new one.
        item.fDragImage.reset();
    }
}
