#pragma once
// What the two run-length image kinds share: the decoder (XPcxBits) and the drawing through it.
// A subclass reads its header, makes the decoder and says which colour translation to draw
// with.

#include "framework/media/XImageResource.h"
#include "framework/media/XPcxBits.h"

#include <memory>

class XPcxBaseResource : public XImageResource {
public:
    explicit XPcxBaseResource(std::unique_ptr<XResource> resource);
    ~XPcxBaseResource() override;

    void DrawClipped(XPixelMap &map, const XRect &source, const XRect &destination) override;
    void DrawInto(XPixelMap &map, const XPoint &point) override;
    int64_t MemorySize() override;
    // The translation to draw into the map with.
    virtual const uint8_t *GetTranslationFor(XPixelMap &map) = 0;

    XPcxBits *GetData() const { return data_.get(); }

protected:
    // Copies the decoder's size and bits per pixel into the image.
    void TakeSizeFrom(const XPcxBits &data, const XPoint &origin);

    std::unique_ptr<XPcxBits> data_;

private:
    // Both draws: the map and the resource are locked while the rows are decoded.
    void Draw(XPixelMap &map, const XRect &source, const XRect &destination);
};
