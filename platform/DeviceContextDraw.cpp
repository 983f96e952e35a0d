// The drawing half of the device contexts: clip regions, saved states, lines, region fills and
// frames, and text.

#include "platform/DeviceContext.h"

#include "platform/Print.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Adds in 64 bits and clamps, so a rectangle near the ends of the range is pinned there instead of
// wrapping: a right edge of 2147483647 moved by 10 stays 2147483647.
IntRect Moved(const IntRect &r, int32_t dx, int32_t dy) {
    auto add = [](int32_t a, int32_t b) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
    };
    return {add(r.left, dx), add(r.top, dy), add(r.right, dx), add(r.bottom, dy)};
}

// Picks one to four bytes by the size of the code point, six bits to each trailing byte: U+00E9
// gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
std::string Utf8(const std::u32string &text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

FontHandle SystemFont() {
    LogFont lf;
    lf.faceName = "System";
    lf.height = 16;
    lf.weight = FW_BOLD;
    return CreateFontIndirect(lf);
}

} // namespace

// t0 and t1 are the fractions of the line where it enters and leaves the enlarged surface. On a
// surface 640 wide, a level line from x = -100000 to 100000 gets t0 = 0.499995 and t1 = 0.5032,
// and so shrinks to -1 up to 640.
bool DeviceContext::ClipLongLine(int64_t &x0, int64_t &y0, int64_t &x1, int64_t &y1) const {
    // Liang-Barsky against the surface and a pixel around it: the part that can show stays,
    // its ends rounded to whole pixels (the cut end lies off the surface, so leaving it undrawn
    // changes nothing).
    const double dx = static_cast<double>(x1 - x0);
    const double dy = static_cast<double>(y1 - y0);
    double t0 = 0.0;
    double t1 = 1.0;
    // A negative p means the line comes in across this edge and can only raise t0; a positive p
    // means it goes out and can only lower t1. With p zero the line runs along the edge, and q
    // alone tells which side it is on.
    auto cut = [&](double p, double q) {
        if (p == 0.0) {
            return q >= 0.0;
        }
        const double t = q / p;
        if (p < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        return t0 <= t1;
    };
    const double sx = static_cast<double>(x0);
    const double sy = static_cast<double>(y0);
    if (!cut(-dx, sx + 1.0) || !cut(dx, surface_.width - sx) || !cut(-dy, sy + 1.0) ||
        !cut(dy, surface_.height - sy)) {
        return false;
    }
    // Both ends are worked out from the copies sx, sy, dx and dy, so overwriting the arguments
    // here cannot disturb the later lines.
    x1 = std::llround(sx + t1 * dx);
    y1 = std::llround(sy + t1 * dy);
    x0 = std::llround(sx + t0 * dx);
    y0 = std::llround(sy + t0 * dy);
    return true;
}

uint8_t DeviceContext::SolidIndex(uint32_t colorRef) const {
    // A COLORREF holds red in its lowest byte, then green, then blue: 0x000000FF is pure red.
    const auto red = static_cast<uint8_t>(colorRef);
    const auto green = static_cast<uint8_t>(colorRef >> 8);
    const auto blue = static_cast<uint8_t>(colorRef >> 16);
    return display_ ? PaletteDisplay::Instance().NearestStaticIndex(red, green, blue)
                    : SurfaceIndexOfColor(red, green, blue);
}

Region DeviceContext::ClipOrSurface() const {
    return clip_ ? *clip_ : Region::FromRect({0, 0, surface_.width, surface_.height});
}

void DeviceContext::PaintRegion(const Region &region, uint8_t value) {
    if (surface_.bits == nullptr) {
        return;
    }
    for (const Region::Band &band : region.Bands()) {
        // Cutting the band to the surface's rows first keeps the row pointer inside the pixels and
        // spares walking rows that cannot show.
        const int32_t y0 = std::max(band.top, 0);
        const int32_t y1 = std::min(band.bottom, surface_.height);
        for (int32_t y = y0; y < y1; ++y) {
            uint8_t *row = surface_.bits + static_cast<ptrdiff_t>(y) * surface_.pitch;
            for (const Region::Span &span : band.spans) {
                ForVisibleSpans(y, span.left, span.right, [&](int64_t a, int64_t b) {
                    std::memset(row + a, value, static_cast<size_t>(b - a));
                });
            }
        }
    }
}

int32_t DeviceContext::SelectClipRgn(const Region *region) {
    if (region == nullptr) {
        // With no clip, ForVisibleSpans limits drawing by the surface's bounds alone.
        clip_.reset();
        return SIMPLEREGION;
    }
    clip_ = *region;
    return clip_->Complexity();
}

int32_t DeviceContext::GetClipRgn(Region &out) const {
    if (!clip_) {
        return 0;
    }
    out = *clip_;
    return 1;
}

// The rectangle is fixed in device coordinates at once, so moving the origin later does not move
// the clip. With origin x = 10, excluding columns 0 to 20 takes out device columns 10 to 29.
// Afterwards a clip is set even if it is empty; an empty clip shows nothing, while no clip shows
// the whole surface.
int32_t DeviceContext::ExcludeClipRect(const IntRect &rect) {
    clip_ = Region::Combine(ClipOrSurface(), Region::FromRect(Moved(rect, originX_, originY_)),
                            RGN_DIFF);
    return clip_->Complexity();
}

int32_t DeviceContext::IntersectClipRect(const IntRect &rect) {
    clip_ = Region::Combine(ClipOrSurface(), Region::FromRect(Moved(rect, originX_, originY_)),
                            RGN_AND);
    return clip_->Complexity();
}

bool DeviceContext::RectVisible(const IntRect &rect) const {
    const IntRect r = Moved(rect, originX_, originY_);
    // Cut to the surface first, because a clip set by SelectClipRgn may reach beyond it. An empty
    // rectangle fails the next test and counts as not visible.
    const IntRect s{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, surface_.width),
                    std::min(r.bottom, surface_.height)};
    if (s.left >= s.right || s.top >= s.bottom) {
        return false;
    }
    return !clip_ || clip_->Intersects(s);
}

bool DeviceContext::PtVisible(int32_t x, int32_t y) const {
    // The sums are taken in 64 bits so that a large coordinate plus the origin cannot wrap into
    // view; after the bounds test the casts below lose nothing.
    const int64_t dx = int64_t{x} + originX_;
    const int64_t dy = int64_t{y} + originY_;
    if (dx < 0 || dy < 0 || dx >= surface_.width || dy >= surface_.height) {
        return false;
    }
    return !clip_ || clip_->Contains(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
}

int32_t DeviceContext::SaveDC() {
    // The values are matched to SavedState's fields by position, so the two orders must change
    // together. The surface, the printing flag and the print job are not saved.
    saved_.push_back(SavedState{clip_, originX_, originY_, palette_, background_, font_, textColor_,
                                penColor_, penX_, penY_});
    return static_cast<int32_t>(saved_.size());
}

bool DeviceContext::RestoreDC(int32_t level) {
    const int64_t depth = static_cast<int64_t>(saved_.size());
    // Levels count from 1. With three states saved, -1 means level 3 and -3 means level 1, while
    // -4 gives 0 and is refused.
    const int64_t target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth) {
        return false;
    }
    // Taken out before the resize destroys it. The resize drops this state and those above it, so
    // going back to level 1 leaves the stack empty.
    SavedState state = std::move(saved_[static_cast<size_t>(target - 1)]);
    saved_.resize(static_cast<size_t>(target - 1));
    clip_ = std::move(state.clip);
    originX_ = state.originX;
    originY_ = state.originY;
    palette_ = std::move(state.palette);
    background_ = state.background;
    font_ = std::move(state.font);
    textColor_ = state.textColor;
    penColor_ = state.penColor;
    penX_ = state.penX;
    penY_ = state.penY;
    return true;
}

uint32_t DeviceContext::SetPenColor(uint32_t colorRef) {
    const uint32_t previous = penColor_;
    // Kept as a COLORREF and turned into a surface value by each LineTo, so a palette selected in
    // between counts for the next line.
    penColor_ = colorRef;
    return previous;
}

void DeviceContext::MoveTo(int32_t x, int32_t y) {
    penX_ = x;
    penY_ = y;
}

void DeviceContext::LineTo(int32_t x, int32_t y) {
    int64_t x0 = int64_t{penX_} + originX_;
    int64_t y0 = int64_t{penY_} + originY_;
    int64_t x1 = int64_t{x} + originX_;
    int64_t y1 = int64_t{y} + originY_;
    // The pen moves before the early returns below, so the next line starts at this point even
    // when nothing of this one is drawn.
    penX_ = x;
    penY_ = y;
    if (surface_.bits == nullptr) {
        return;
    }
    // The walk below takes a step for each pixel, on or off the surface, so a very long line is
    // cut first to bound the loop.
    if (std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)) > kLongLine &&
        !ClipLongLine(x0, y0, x1, y1)) {
        return;
    }
    const uint8_t value = SolidIndex(penColor_);
    const int64_t dx = std::llabs(x1 - x0);
    const int64_t dy = -std::llabs(y1 - y0);
    const int64_t sx = x0 < x1 ? 1 : -1;
    const int64_t sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term, with dy held negative. From (0,0) to (3,1), dx = 3, dy = -1 and err
    // = 2: the loop draws (0,0), (1,0) and (2,1), then stops on reaching (3,1).
    int64_t err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        // Each pixel is tested by itself: a hidden one is skipped but the walk goes on, so
        // clipping does not change the line's shape.
        ForVisibleSpans(y0, x0, x0 + 1, [&](int64_t a, int64_t) {
            surface_.bits[y0 * surface_.pitch + a] = value;
        });
        // Taken once before either step, so both tests judge the same error and one pass may move
        // diagonally.
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void DeviceContext::FillRgn(const Region &region, uint32_t colorRef) {
    // A copy is shifted to device coordinates; the caller's region stays as it was.
    Region device = region;
    device.Offset(originX_, originY_);
    PaintRegion(device, SolidIndex(colorRef));
}

void DeviceContext::FrameRgn(const Region &region, uint32_t colorRef, int32_t width,
                             int32_t height) {
    Region device = region;
    device.Offset(originX_, originY_);
    // What stays inside the region when it is moved by the frame's width and height each way
    // is its interior; the rest is the frame.
    const int32_t w = static_cast<int32_t>(std::min<int64_t>(std::llabs(width), INT32_MAX));
    // The absolute value is taken in 64 bits and capped, so INT32_MIN becomes INT32_MAX and can be
    // negated below.
    const int32_t h = static_cast<int32_t>(std::min<int64_t>(std::llabs(height), INT32_MAX));
    // Each pass can only shrink this. For columns 0 to 10 and w = 2, the moves right and left
    // leave 2 to 8, so the frame is columns 0, 1, 8 and 9. A width of 0 leaves no frame at the
    // sides.
    Region inner = device;
    const int32_t moves[4][2] = {{w, 0}, {-w, 0}, {0, h}, {0, -h}};
    for (const auto &m : moves) {
        Region moved = device;
        moved.Offset(m[0], m[1]);
        inner = Region::Combine(inner, moved, RGN_AND);
    }
    PaintRegion(Region::Combine(device, inner, RGN_DIFF), SolidIndex(colorRef));
}

void DeviceContext::SetPrintJob(PrintJob *job) {
    // Only the pointer is kept, so the job must outlive its use here or be replaced by null first.
    printJob_ = job;
    printing_ = job != nullptr;
}

void DeviceContext::PrintLines(Font &font, const TextLayout &layout, const IntRect &rect,
                               bool clipToRect) {
    const TextMetrics &tm = font.GetTextMetrics();
    PrintFont printFont;
    printFont.face = font.GetFamilyName();
    printFont.height = font.GetPixelSize();
    printFont.weight = font.GetLogFont().weight;
    printFont.italic = font.GetLogFont().italic != 0;
    const auto red = static_cast<uint8_t>(textColor_);
    const auto green = static_cast<uint8_t>(textColor_ >> 8);
    const auto blue = static_cast<uint8_t>(textColor_ >> 16);
    // Swaps the byte order from the COLORREF's to the job's, with red on top: 0x0000FF becomes
    // 0xFF0000.
    const PrintColor color = (PrintColor{red} << 16) | (PrintColor{green} << 8) | blue;
    for (const TextLine &line : layout.lines) {
        if (line.text.empty()) {
            continue;
        }
        // Lines and rectangle are both still in logical coordinates here; the origin is added only
        // when a line is handed over.
        if (clipToRect && (line.top >= rect.bottom || line.top + tm.height <= rect.top)) {
            continue;
        }
        printJob_->DrawText(line.x + originX_, line.top + originY_, Utf8(line.text), printFont,
                            color);
    }
}

FontHandle DeviceContext::SelectFont(FontHandle font) {
    FontHandle previous = std::move(font_);
    font_ = std::move(font);
    return previous;
}

uint32_t DeviceContext::SetTextColor(uint32_t colorRef) {
    const uint32_t previous = textColor_;
    textColor_ = colorRef;
    return previous;
}

int32_t DeviceContext::DrawText(std::string_view text, IntRect &rect, uint32_t format) {
    if (text.empty()) {
        return 0;
    }
    // The fallback serves this call alone and is not stored, so SelectFont still answers null as
    // the previous font.
    FontHandle font = font_ ? font_ : SystemFont();
    if (!font) {
        return 0;
    }
    const TextLayout layout = LayoutText(*font, text, rect, format);
    // Measuring comes before the printer and surface checks, so it works in a context without
    // pixels. The left and top edges are left alone.
    if (format & DT_CALCRECT) {
        rect.right = layout.bounds.right;
        rect.bottom = layout.bounds.bottom;
        return layout.height;
    }
    const bool clipToRect = (format & DT_NOCLIP) == 0;
    // Must come before the test for missing pixels, since a printer's context has none and would
    // otherwise print nothing.
    if (printJob_ != nullptr) {
        PrintLines(*font, layout, rect, clipToRect);
        return layout.height;
    }
    if (surface_.bits == nullptr) {
        return layout.height;
    }
    const uint8_t value = SolidIndex(textColor_);
    RenderText(*font, layout, [&](int32_t x, int32_t y, int32_t length) {
        int64_t a = x;
        int64_t b = int64_t{x} + length;
        // Runs arrive in logical coordinates and are cut to the rectangle before the origin is
        // added. A run wholly to one side ends with a >= b, which ForVisibleSpans drops.
        if (clipToRect) {
            if (y < rect.top || y >= rect.bottom) {
                return;
            }
            a = std::max<int64_t>(a, rect.left);
            b = std::min<int64_t>(b, rect.right);
        }
        const int64_t dy = int64_t{y} + originY_;
        ForVisibleSpans(dy, a + originX_, b + originX_, [&](int64_t from, int64_t to) {
            std::memset(surface_.bits + dy * surface_.pitch + from, value,
                        static_cast<size_t>(to - from));
        });
    });
    return layout.height;
}

} // namespace platform
