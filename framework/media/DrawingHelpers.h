#pragma once
// Drawing services that work on pixel maps directly, outside the drawer interface: lines and
// frames of one palette index (the text boxes' borders), the checkerboard mask of the drag
// image, and the translucent copy that lays one pixel map over another at an opacity.
//
// Every pixel map holds indices into the display palette, so blending two pixels means mixing
// two palette colours and finding the display index nearest the mix. The translucent copy
// keeps one 256 x 256 table of mixed indices (column: the source index, row: the destination
// index) for the current display colours and opacity, and rebuilds it only when either changes;
// a blended pixel then costs one table read. The table and its cache are program-wide and
// belong to the main thread.
//
// The lookup of a text box's embedded objects lives here too; the text engine supplies the
// boxes, texts and references through the small interfaces below.

#include "framework/core/XLockable.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>

class XPixelMap;

// A line of one index, both end points drawn, clipped to the map and to the clip rectangle
// when there is one. With `lock` the map is locked for the call; without it the caller must
// have locked it (an unlocked map is not drawn into).
void DrawLineInPixMap(XPixelMap &map, const XPoint &from, const XPoint &to, uint8_t index,
                      bool lock, const XRect *clip);
// A frame `thickness` pixels wide inside the rectangle, clipped as the lines are.
void DrawFrameInPixMap(XPixelMap &map, const XRect &rect, uint8_t index, int16_t thickness,
                       const XRect *clip);

// A sprite that owns a pixel map which may be written while the sprite is locked (the display
// layer's PixMapSprite).
class MPixMapSprite {
public:
    virtual ~MPixMapSprite() = default;
    virtual XLockable &GetSpriteLock() = 0;
    // Valid while the sprite is locked; null when it has no pixel map.
    virtual XPixelMap *GetSpritePixelMap() = 0;
};
// Locks the sprite, draws the frame into its pixel map and unlocks it.
void DrawFrameInSprite(MPixMapSprite &sprite, const XRect &rect, uint8_t index, int16_t thickness,
                       const XRect *clip);

// Sets every pixel (x, y) with x + y odd to 0, the transparent value.
void MaskCheckerboard(XPixelMap &map);

// Lays the source rectangle of `source` over the destination rectangle of `dest` at the
// opacity (1.0 copies plainly); both rectangles are cut to their maps first. The parts line up
// pixel for pixel from the rectangles' top-left corners.
void BlendPixMapRect(XPixelMap &source, const XRect &sourceRect, XPixelMap &dest,
                     const XRect &destRect, float opacity);
void BlendPixMapAt(XPixelMap &source, XPixelMap &dest, const XPoint &point, float opacity);
// Makes the blend table current for the maps' colours and the opacity; non-zero when it can be
// used. Nothing throws out of it.
int32_t FindBlendTable(XPixelMap &source, XPixelMap &dest, float opacity);
// The table's entry for a source and a destination index (after FindBlendTable), and how many
// times the table has been built, for those who check that it is reused.
uint8_t GetBlendTableEntry(uint8_t sourceIndex, uint8_t destIndex);
int32_t GetBlendTableBuildCount();

// ---- Embedded objects of the text engine ------------------------------------------------------

// A text of the text engine.
class MEmbeddedText {
public:
    virtual ~MEmbeddedText() = default;
    // 1 when the texts are equal: mode 1 compares exactly, other modes fold ASCII case.
    virtual int32_t Compare(const MEmbeddedText &other, int32_t mode) const = 0;
};

// One node of a text box's list of embedded objects.
struct XEmbeddedNode {
    void *object = nullptr; // none ends a walk
    const MEmbeddedText *text = nullptr;
    int32_t index = 0;
    const XEmbeddedNode *next = nullptr;
};

class MEmbeddedObjectBox {
public:
    virtual ~MEmbeddedObjectBox() = default;
    // The head of the box's list, or null when it has none.
    virtual const XEmbeddedNode *GetEmbeddedObjects() const = 0;
};

class MEmbeddedObjectRef {
public:
    virtual ~MEmbeddedObjectRef() = default;
    virtual void SetNode(const XEmbeddedNode *node) = 0;
};

// Finds the first embedded object whose text equals `text` exactly (index -1) or whose index is
// `index` (any other index), stores it into the reference and answers 1; 0 when there is none.
int32_t FindEmbeddedObject(const MEmbeddedObjectBox &box, MEmbeddedObjectRef &ref, int32_t index,
                           const MEmbeddedText *text);
int32_t FindEmbeddedObjectByIndex(const MEmbeddedObjectBox &box, MEmbeddedObjectRef &ref,
                                  int32_t index);
