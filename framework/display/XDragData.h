#pragma once
// XDragData: what travels in a drag (see MDragSource, MDragTarget and XDragTracker): the source,
// the press that began it, where the drag is now, how it ended, and the dragged items.
//
// Each item has a reference number chosen by the source, a rectangle in the drag pane's
// coordinates at the press, a picture when it has one, and typed flavors: a four-character type
// with a block of bytes. Copies of the data share the flavors' bytes (XMemHandle) and the
// prepared drag pictures, so the tracker's copy costs no byte copies.
//
// A flavor never holds a memory address: a source that wants to name one of its objects puts an
// index or a handle number in the bytes (the file dialogs' 'Thbn' flavor holds the index of a
// work in its source's list of dragged works), so the data reads the same whatever the pointer
// width.
//
// Readers that address an item or a flavor that is not there, or ask for more bytes than a
// flavor holds, throw XRangeException instead of reading past the data: targets ask HasFlavor
// first.

#include "framework/core/FourCharCode.h"
#include "framework/core/XEvent.h"
#include "framework/core/XMemHandle.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class MDragSource;
class MDragTarget;
class XPixelMap;

// The flavor of a dragged thumbnail of the file dialogs.
inline constexpr uint32_t kThumbnailFlavor = MakeFourCharCode("Thbn");
// The type of a flavor made without one.
inline constexpr uint32_t kUnknownFlavor = MakeFourCharCode("??? ");

struct SDragFlavor {
    uint32_t fType = kUnknownFlavor;
    XMemHandle fData;
};

struct SDragItem {
    int32_t fRef = 0;
    std::vector<SDragFlavor> fFlavors; // in the order they were added
    XPixelMap *fPixMap = nullptr;      // not owned
    std::shared_ptr<XPixelMap> fDragImage;
    XRect fBounds;
};

class XDragData {
public:
    XDragData(MDragSource *source, const XEvent &mouseDown);
    XDragData(const XDragData &other);
    XDragData &operator=(const XDragData &other);
    ~XDragData();

    // Builders of the first item, made with reference 0 when there is none yet.
    void AddFlavor(uint32_t type, const void *bytes, int32_t size);
    void SetItemBounds(const XRect &rect);
    void SetItemPixMap(XPixelMap *map, const XPoint &offset, int32_t prepareImage);
    // Builders of the item with the reference, appended when no item has it.
    void AddFlavor(int32_t itemRef, uint32_t type, const void *bytes, int32_t size);
    void SetItemBounds(int32_t itemRef, const XRect &rect);
    void SetItemPixMap(int32_t itemRef, XPixelMap *map, const XPoint &offset, int32_t prepareImage);

    int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    int32_t GetItemRef(int32_t index) const;
    // Where the item is now: its rectangle moved as far as the drag has moved from the press.
    XRect GetItemRect(int32_t itemRef) const;
    // The prepared picture, else the item's own, else none.
    XPixelMap *GetItemPixMap(int32_t itemRef) const;
    bool HasFlavor(int32_t itemRef, uint32_t type) const;
    // A handle sharing the flavor's bytes (the last flavor of the type).
    XMemHandle GetFlavorData(int32_t itemRef, uint32_t type) const;
    void GetFlavorBytes(int32_t itemRef, uint32_t type, void *dest, int32_t size) const;

    MDragSource *GetSource() const { return source_; }
    XEvent GetMouseDown() const { return mouseDown_; }
    const XPoint &GetWhere() const { return where_; }
    void SetWhere(const XPoint &where) { where_ = where; }
    MDragTarget *GetDropTarget() const { return dropTarget_; }
    bool HasEnded() const { return ended_ != 0; }
    // The tracker records the end once, at the release: the target (none when nothing took it).
    void SetDropResult(MDragTarget *target);

private:
    SDragItem *FindItem(int32_t itemRef);
    const SDragItem *FindItem(int32_t itemRef) const;
    const SDragItem &RequireItem(int32_t itemRef) const;
    const SDragFlavor &RequireFlavor(int32_t itemRef, uint32_t type) const;
    SDragItem &FirstItem();
    SDragItem &ItemWithRef(int32_t itemRef);
    static void AddFlavorTo(SDragItem &item, uint32_t type, const void *bytes, int32_t size);
    static void SetPixMapOf(SDragItem &item, XPixelMap *map, const XPoint &offset,
                            int32_t prepareImage);

    MDragSource *source_;
    XEvent mouseDown_;
    XPoint where_;
    MDragTarget *dropTarget_ = nullptr;
    int32_t ended_ = 0;
    std::vector<SDragItem> items_;
};
