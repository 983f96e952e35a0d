#pragma once
// Device contexts, reduced to what the framework's drawing code asks of them: an 8-bit target
// surface, a selected palette, a viewport origin, a clip rectangle, the device's capabilities,
// and the blits (StretchDIBits, FillSolidRect).
//
// A DC on the display draws into the screen surface of platform::PaletteDisplay, whose pixels
// are system palette indices: a DIB's pixel values go through the selected palette's
// realisation to system entries. A DC on any other 8-bit surface (a memory DC) takes the
// selected palette's indices as its pixel values.
//
// Coordinates: drawing calls take logical coordinates; the viewport origin is added to give
// device coordinates; the clip region is in device coordinates. Nothing is ever written
// outside the surface or the clip, and nothing is read outside the source bits.
//
// The pens, brushes and text of the drawing operations (DeviceContextDraw.cpp) take plain RGB
// colours (COLORREF); like the blits' colours, they land on the nearest static colour on the
// display and on the selected palette's nearest entry elsewhere. Text is always drawn without
// a background, the one way the framework draws it.

#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/PaletteDisplay.h"
#include "platform/Region.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

class PrintJob;

// BITMAPINFOHEADER, the 40-byte header of a device-independent bitmap.
struct BitmapInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0; // negative: rows top-down; positive: bottom-up
    uint16_t planes = 1;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

// One DIB colour entry: blue, green, red, 0.
struct RgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;

    friend bool operator==(const RgbQuad &, const RgbQuad &) = default;
};

// BITMAPINFO with 256 colour entries (1,064 bytes in the file form). The colour entries are kept
// as their 1,024 raw bytes because they hold either RGB quads (DIB_RGB_COLORS) or 16-bit palette
// indices, two to an entry (DIB_PAL_COLORS).
struct BitmapInfo {
    BitmapInfoHeader header;
    std::array<uint8_t, 1024> colors{};

    RgbQuad Quad(uint32_t i) const;
    void SetQuad(uint32_t i, RgbQuad quad);
    uint16_t PaletteIndex(uint32_t i) const;
    void SetPaletteIndex(uint32_t i, uint16_t index);
};

inline constexpr uint32_t DIB_RGB_COLORS = 0;
inline constexpr uint32_t DIB_PAL_COLORS = 1;
inline constexpr uint32_t SRCCOPY = 0x00CC0020;

// GetDeviceCaps indices and bits.
inline constexpr int HORZSIZE = 4; // millimetres, at 96 dots per inch
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int RASTERCAPS = 38;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;
inline constexpr int32_t RC_PALETTE = 0x100;

class DeviceContext {
public:
    // A DC on the screen: the main window's client area is the whole display surface.
    DeviceContext();
    // A memory DC on the given pixels, which must outlive it.
    explicit DeviceContext(Surface8 surface);

    bool IsDisplay() const { return display_; }
    // The printing flag of a printer DC; the DIB code takes its printer path for such a DC.
    bool IsPrinting() const { return printing_; }
    void SetPrinting(bool printing) { printing_ = printing; }
    // A printer's context: its text goes to the job (the job's own fonts, in device units), its
    // size is the job's printable area, and it has no pixels of its own. Null ends printing.
    void SetPrintJob(PrintJob *job);
    PrintJob *GetPrintJob() const { return printJob_; }

    int32_t GetDeviceCaps(int index) const;

    // Selects a palette (null: the default palette of static colours) and answers the previous.
    PaletteHandle SelectPalette(PaletteHandle palette, bool forceBackground);
    PaletteHandle GetCurrentPalette() const { return palette_; }
    // Realises the selected palette; on the display this may change the system palette.
    // Answers the number of system entries changed.
    uint32_t RealizePalette();

    void SetViewportOrg(int32_t x, int32_t y) {
        originX_ = x;
        originY_ = y;
    }
    int32_t GetViewportOrgX() const { return originX_; }
    int32_t GetViewportOrgY() const { return originY_; }

    // The clip rectangle in device coordinates; null removes it.
    void SelectClipRect(const IntRect *clip);
    // The clip intersected with the surface, in device coordinates.
    IntRect GetClipBox() const;

    // ---- Clip regions and saved states (DeviceContextDraw.cpp) ----
    // The clip becomes a copy of the region (device coordinates); null removes it. Answers the
    // new clip's complexity (SIMPLEREGION for none).
    int32_t SelectClipRgn(const Region *region);
    // 1 with the clip copied into `out`, 0 when there is no clip (out is left alone).
    int32_t GetClipRgn(Region &out) const;
    // The clip (the whole surface when there is none) less, or cut to, the rectangle given in
    // logical coordinates; answers the new clip's complexity.
    int32_t ExcludeClipRect(const IntRect &rect);
    int32_t IntersectClipRect(const IntRect &rect);
    // Whether some of the rectangle, or the point, in logical coordinates, can be drawn.
    bool RectVisible(const IntRect &rect) const;
    bool PtVisible(int32_t x, int32_t y) const;
    // Saves origin, clip, palette, font, colours and pen position; answers the new depth.
    int32_t SaveDC();
    // Back to the state of depth `level` (negative: that many from the top); false when there
    // is no such state.
    bool RestoreDC(int32_t level);

    // ---- Drawing in colours (DeviceContextDraw.cpp); logical coordinates ----
    // The pen's colour, answering the previous one; the pen is always solid and one pixel wide.
    uint32_t SetPenColor(uint32_t colorRef);
    void MoveTo(int32_t x, int32_t y);
    // A line from the pen position to the point, the point itself not drawn; the point becomes
    // the pen position.
    void LineTo(int32_t x, int32_t y);
    void FillRgn(const Region &region, uint32_t colorRef);
    // The pixels of the region within `width` columns of its left and right edges and `height`
    // rows of its top and bottom edges.
    void FrameRgn(const Region &region, uint32_t colorRef, int32_t width, int32_t height);
    // Selects a font (null: the system font) and answers the previous one.
    FontHandle SelectFont(FontHandle font);
    uint32_t SetTextColor(uint32_t colorRef);
    uint32_t GetTextColor() const { return textColor_; }
    // DrawText: lays the text out in the rectangle with the format flags (platform/Fonts.h) and
    // draws it in the text colour, cut to the rectangle unless DT_NOCLIP. With DT_CALCRECT it
    // draws nothing and sets the rectangle's right and bottom to the text's. Answers the height.
    // On a printer each line goes to the job whole, and only lines wholly outside the rectangle
    // are left out.
    int32_t DrawText(std::string_view text, IntRect &rect, uint32_t format);

    // Stretches the source rectangle of a DIB onto the destination rectangle (nearest pixel).
    // The source y counts from the bottom edge of the picture, whatever the row order of the
    // bits: the source rectangle's top row is height - ySrc - srcHeight. Only SRCCOPY and
    // positive sizes are drawn; answers the number of rows drawn, 0 when nothing was.
    int32_t StretchDIBits(int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight,
                          int32_t xSrc, int32_t ySrc, int32_t srcWidth, int32_t srcHeight,
                          const uint8_t *bits, const BitmapInfo &info, uint32_t usage,
                          uint32_t rop);
    // The same copy, leaving the surface as it was wherever the DIB's pixel value is 0 (the
    // value pictures leave transparent), whatever the colour table makes of it.
    int32_t TransparentDIBits(int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight,
                              int32_t xSrc, int32_t ySrc, int32_t srcWidth, int32_t srcHeight,
                              const uint8_t *bits, const BitmapInfo &info, uint32_t usage);

    // Fills a rectangle (logical coordinates) with a COLORREF; on a palette device a plain RGB
    // colour paints with the nearest static colour.
    void FillSolidRect(const IntRect &rect, uint32_t colorRef);

    Surface8 GetSurface() const { return surface_; }

private:
    // The body of both DIB copies; `skipZero` leaves source value 0 out.
    int32_t CopyDIBits(int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight,
                       int32_t xSrc, int32_t ySrc, int32_t srcWidth, int32_t srcHeight,
                       const uint8_t *bits, const BitmapInfo &info, uint32_t usage, bool skipZero);
    // The surface value for each of a DIB's 256 pixel values.
    std::array<uint8_t, 256> TranslationFor(const BitmapInfo &info, uint32_t usage) const;
    // The surface value of entry `index` of the selected palette.
    uint8_t SurfaceIndexOfPaletteEntry(uint32_t index) const;
    // The surface value nearest an RGB colour, through the selected palette.
    uint8_t SurfaceIndexOfColor(uint8_t red, uint8_t green, uint8_t blue) const;
    // Lines longer than this are cut to the surface before they are walked.
    static constexpr int64_t kLongLine = int64_t{1} << 16;
    // Cuts a long line to what can show; false when none of it can.
    bool ClipLongLine(int64_t &x0, int64_t &y0, int64_t &x1, int64_t &y1) const;
    // The surface value a pen, brush or text of a COLORREF paints with.
    uint8_t SolidIndex(uint32_t colorRef) const;
    // Calls fn (left, right) for each visible part of row y's columns [x0, x1), in device
    // coordinates: within the surface and the clip.
    template <class F> void ForVisibleSpans(int64_t y, int64_t x0, int64_t x1, F &&fn) const {
        if (y < 0 || y >= surface_.height) {
            return;
        }
        x0 = std::max<int64_t>(x0, 0);
        x1 = std::min<int64_t>(x1, surface_.width);
        if (x0 >= x1) {
            return;
        }
        if (!clip_) {
            fn(x0, x1);
            return;
        }
        const Region::Band *band = clip_->BandAt(static_cast<int32_t>(y));
        if (band == nullptr) {
            return;
        }
        for (const Region::Span &span : band->spans) {
            const int64_t a = std::max<int64_t>(x0, span.left);
            const int64_t b = std::min<int64_t>(x1, span.right);
            if (a < b) {
                fn(a, b);
            }
        }
    }
    // Hands the laid-out lines to the print job.
    void PrintLines(Font &font, const TextLayout &layout, const IntRect &rect, bool clipToRect);
    // Paints the region (device coordinates) with a surface value, within the clip.
    void PaintRegion(const Region &region, uint8_t value);
    // The clip as a region; the whole surface when there is none.
    Region ClipOrSurface() const;

    struct SavedState {
        std::optional<Region> clip;
        int32_t originX;
        int32_t originY;
        PaletteHandle palette;
        bool background;
        FontHandle font;
        uint32_t textColor;
        uint32_t penColor;
        int32_t penX;
        int32_t penY;
    };

    Surface8 surface_;
    bool display_ = false;
    bool printing_ = false;
    PrintJob *printJob_ = nullptr;
    PaletteHandle palette_;
    bool background_ = false;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    std::optional<Region> clip_;
    FontHandle font_;
    uint32_t textColor_ = 0;
    uint32_t penColor_ = 0;
    int32_t penX_ = 0;
    int32_t penY_ = 0;
    std::vector<SavedState> saved_;
};

} // namespace platform
