/*
 * Prints one pixel map on a single page, drawn into the rectangle that GetDestRect works out.
 */
#include "activities/rebus/easel/PixMapPrinter.h"

#include "framework/media/XPixelMap.h"
#include "framework/media/XPrinterDrawer.h"

PixMapPrinter::PixMapPrinter(XPixelMap *map) : map_(map) {}

PixMapPrinter::~PixMapPrinter() = default;

bool PixMapPrinter::PrintContent(XPrinterDrawer &drawer, int32_t) {
    if (map_ != nullptr) {
        drawer.DrawPixelMap(GetDestRect(), *map_, map_->GetBounds(), nullptr, 0);
    }
    return false;
}

XRect PixMapPrinter::GetDestRect() {
    if (map_ == nullptr || map_->GetWidth() <= 0 || map_->GetHeight() <= 0) {
        return XRect();
    }
    const XRect area = GetPageRect();
    const int32_t w = map_->GetWidth();
    const int32_t h = map_->GetHeight();
    const double sx = static_cast<double>(area.Width()) / w;
    const double sy = static_cast<double>(area.Height()) / h;
    // The smaller ratio fits both sides: a 66 x 56 map on an area of 660 x 840 gives 10 and 15, so
    // the result is 660 x 560.
    const double s = sy < sx ? sy : sx;
    return XRect(0, 0, static_cast<int32_t>(w * s), static_cast<int32_t>(h * s));
}
