/*
 * Reduces the two pixel map helpers to CopyPixMap, which each concrete drawer supplies, and puts
 * text through a clip or a bare device context. Both helpers give source and destination the same
 * size, so neither of them asks for stretching.
 */
#include "framework/media/XDrawer.h"

#include "framework/media/CRegion.h"
#include "framework/media/XFontSpec.h"
#include "platform/DeviceContext.h"

#include "framework/media/XPixelMap.h"

void XDrawer::DrawPixelMapAt(const XPoint &point, const XPixelMap &map, const XRect *clip,
                             uint32_t flags) {
    CopyPixMap(map, map.GetBounds(), XRect(point, map.GetSize()), clip, flags);
}

void XDrawer::DrawPixelMapPart(const XPoint &point, const XPixelMap &map,
                               const XPoint &sourceTopLeft, const XSize &size, const XRect *clip,
                               uint32_t flags) {
    CopyPixMap(map, XRect(sourceTopLeft, size), XRect(point, size), clip, flags);
}

void XDrawer::DrawClippedText(const char *text, const XRect &rect, const XTextSpec &style,
                              const XRect &clip) {
    CRegion saved;
    GetClip(saved);
    // Intersecting, rather than setting the rectangle, keeps the clip already in force: the text
    // shows only where both allow it.
    IntersectClipRect(clip);
    DrawText(text, rect, style);
    SetClipRgn(saved);
}

uint32_t XDrawer::TextFormat(int32_t styleFormat) {
    uint32_t format =
        static_cast<uint32_t>(styleFormat) | platform::DT_NOPREFIX | platform::DT_EXPANDTABS;
    // The platform's DrawText honours vertical centring and bottom alignment only for single-line
    // text.
    if (format & (platform::DT_VCENTER | platform::DT_BOTTOM)) {
        format |= platform::DT_SINGLELINE;
    }
    return format;
}

int32_t XDrawer::DrawTextInDC(platform::DeviceContext *dc, const XRect &rect, const char *text,
                              const XTextSpec &style) {
    if (dc == nullptr || text == nullptr) {
        return 0;
    }
    platform::LogFont logFont;
    style.GetFont().GetLogFont(logFont);
    platform::FontHandle font = platform::CreateFontIndirect(logFont);
    if (!font) {
        return 0;
    }
    // The old font goes back into the context before the local handle to the new one ends, so the
    // context is not left using it.
    platform::FontHandle previous = dc->SelectFont(font);
    platform::IntRect r = ToIntRect(rect);
    const int32_t height = dc->DrawText(text, r, TextFormat(style.GetFormat()));
    dc->SelectFont(previous);
    return height;
}
