#pragma once
// PixMapPrinter: a print job of one page that holds one pixel map, scaled up or down as far as
// the printable area allows without distortion and placed at the page's top-left corner.

#include "framework/core/XRect.h"
#include "framework/media/XPrinter.h"

class XPixelMap;

class PixMapPrinter : public XPrinter {
public:
    // The map must live until printing ends.
    explicit PixMapPrinter(XPixelMap *map);
    ~PixMapPrinter() override;

    // Draws the whole map into GetDestRect; false: there is no second page.
    bool PrintContent(XPrinterDrawer &drawer, int32_t page) override;
    // (0, 0, w x s, h x s) for the map's w x h and s the larger scale at which the map still
    // fits the printable area, each side truncated.
    virtual XRect GetDestRect();

private:
    XPixelMap *map_;
};
