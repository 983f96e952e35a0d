#pragma once
// EmbedObj: the base of the objects a text carries in its flow (pictures, fractions, links,
// animations, text boxes). Each sits on one marker character 255 of a CTextBuffer and is shared
// by every text that holds a copy of it, through one EmbedCount holder.
//
// The base knows its kind (a four-character code), reads and writes the tag of its markup and
// reports no size; the kinds add their fields and drawing.

#include "framework/core/FourCharCode.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>

class CTextBuffer;
class CTextCharMap;
class XAnimation;
class XPixelMap;
struct XEvent;

class EmbedObj {
public:
    // An object made empty for the markup reader: kind "none", kind number -1, not ready.
    EmbedObj();
    // An object made complete in code.
    EmbedObj(uint32_t kind, int16_t horizontalOffset, int16_t descent);
    virtual ~EmbedObj() = default;
    EmbedObj(const EmbedObj &) = delete;
    EmbedObj &operator=(const EmbedObj &) = delete;

    // Reads the markup content from the position: the base reads the tag (up to its blank)
    // into the kind and marks the object ready.
    virtual void Read(const CTextBuffer &content, int32_t &position);
    // Appends the markup content: the base writes the tag and one blank.
    virtual void Write(CTextBuffer &out) const;
    // A query no part of the engine gives meaning to: 0.
    virtual int32_t Query() const { return 0; }
    // Width and height in pixels.
    virtual void GetSize(XPoint &size) const;
    // A press with its point relative to the object's top-left; no kind takes one this way.
    virtual int32_t HandleMouseDown(const XEvent &) { return 0; }
    // Draws the object with its top-left at the point of the target (whose own top-left lies at
    // the origin in the layer), within the clip (target coordinates).
    virtual void Draw(const XPoint &, const XPoint &, XPixelMap &, const XRect *) {}
    // The colours for the characters that follow the object (hyperlinks), or none.
    virtual const CTextCharMap *GetCharMap() const { return nullptr; }
    // The animation that lives in the layer, or none.
    virtual XAnimation *GetLayerObject() const { return nullptr; }
    // Raise, order and show the layer object; nothing without one.
    virtual void BringToFront();
    virtual void SetOrder(int32_t order);
    virtual void SetVisible(bool visible);
    // 1 when the object is an animation of the layer rather than pixels drawn into the text.
    virtual int32_t LivesInLayer() const { return 0; }

    uint32_t GetKind() const { return kind_; }
    int16_t GetKindNumber() const { return kindNumber_; }
    void SetKindNumber(int16_t number) { kindNumber_ = number; }
    int16_t GetHorizontalOffset() const { return horizontalOffset_; }
    int16_t GetDescent() const { return descent_; }
    int32_t GetCharCount() const { return charCount_; }
    void SetCharCount(int32_t count) { charCount_ = count; }
    bool IsReady() const { return ready_ != 0; }
    int32_t UsesOffset() const { return usesOffset_; }
    int32_t TakesWidth() const { return takesWidth_; }

protected:
    void SetKind(uint32_t kind) { kind_ = kind; }
    void SetReady(int32_t ready) { ready_ = ready; }
    void SetHorizontalOffset(int16_t offset) { horizontalOffset_ = offset; }
    void SetDescent(int16_t descent) { descent_ = descent; }

private:
    uint32_t kind_ = MakeFourCharCode("none");
    int16_t kindNumber_ = -1;
    int16_t horizontalOffset_ = 0;
    int16_t descent_ = 0;
    int32_t charCount_ = 0;
    int32_t ready_ = 0;
    int32_t usesOffset_ = 1;
    int32_t unusedFlagA_ = 1;
    int32_t unusedFlagB_ = 1;
    int32_t takesWidth_ = 1;
};
