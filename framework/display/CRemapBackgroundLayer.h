#pragma once
// CRemapBackgroundLayer: a background layer that recolours parts of its picture. It keeps a
// list of remap entries, each a rectangle (in the picture's coordinates) with a source and a
// target colour index; every time the picture is unpacked into a map, each entry in turn
// replaces, inside its rectangle, every pixel of the source index by the target index, so a
// later entry sees what earlier ones wrote (11 -> 12 then 12 -> 13 makes 11 into 13 where the
// two overlap). The whole rectangle is recoloured each time, not only its damaged part, and a
// rectangle is cut to the map being recoloured.
//
// Changing the list damages exactly the rectangles concerned: they wait in the pending list
// until the next compose reports them, and a new picture (or the first compose) reports the
// whole picture instead. The Stadium tints the cells of its grid with it.

#include "framework/core/XRect.h"
#include "framework/display/XBackgroundLayer.h"

#include <cstdint>
#include <vector>

struct RemapEntry {
    int32_t fromIndex = 0;
    // Its low byte is written in place of each matching pixel.
    int32_t toIndex = 0;
    XRect rect;
};

class CRemapBackgroundLayer : public XBackgroundLayer {
public:
    // Takes over the caller's reference of the picture (none: black, nothing recoloured).
    explicit CRemapBackgroundLayer(XLayer *above, XImageResource *picture = nullptr);
    ~CRemapBackgroundLayer() override;

    void Compose(XDamage &damage) override;
    void SetPicture(XImageResource *picture) override;

    // Appends the entry; its rectangle is recomposed at the next tick.
    void AddRemap(const XRect &rect, int32_t fromIndex, int32_t toIndex);
    // Drops every entry; their rectangles are recomposed at the next tick.
    void ClearRemaps();

    const std::vector<RemapEntry> &GetRemaps() const { return remaps_; }
    const std::vector<XRect> &GetPendingRects() const { return pendingRects_; }

    // Applies the entries, in order, to the map whose pixel (0, 0) is the picture's `origin`.
    void Remap(XPixelMap &map, const XPoint &origin) const;

protected:
    void PictureUnpacked(XPixelMap &map, const XPoint &origin) override;

private:
    std::vector<RemapEntry> remaps_;
    std::vector<XRect> pendingRects_;
    int32_t fullRedraw_ = 1;
};
