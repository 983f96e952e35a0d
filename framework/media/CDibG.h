#pragma once
// The 8-bit off-screen buffer behind every pixel map.
//
// A CDibG owns the pixels of one 8-bit picture, knows their row layout, and puts them on a
// device context. Pixel values are indices into the display palette (an identity palette, so
// they are also system palette indices on the screen). Rows are whole 32-bit words long (the
// width raised to a multiple of 4), and a row table gives each row's offset from the first byte:
// rows run top-down once the display is set up (CDibG::InitDisplay) and bottom-up before, as the
// device-independent bitmaps of the resources do.
//
// A buffer with a header (the screen buffer is made with one) describes itself as a top-down
// DIB and is drawn with StretchDIBits; others keep plain memory until first drawn. On our palette
// display the header carries palette indices (DIB_PAL_COLORS), so drawing translates nothing.
// The process-wide part of the class keeps the colours of the last palette given to a buffer
// (the RGB header), which the colour searches use. The fast blitting library some systems offered
// is not used: our buffer is already the memory it would have given.
//
// The copies between buffers (straight, scaled, mirrored, transparent), the fills and the colour
// searches live in DibCopy.cpp. Every copy is clipped to both buffers: no rectangle, however it
// lies, reads or writes a byte outside either one.

#include "framework/core/XPoint.h"
#include "framework/core/XRGBColor.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "platform/DeviceContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CPalId;

class CDibG {
public:
    // Copy flags: source value 0 leaves the destination alone; read the source right to left;
    // read it bottom to top.
    static constexpr uint32_t kTransparent = 1;
    static constexpr uint32_t kMirror = 2;
    static constexpr uint32_t kFlip = 4;

    // Row orders.
    static constexpr int32_t kBottomUp = 1;
    static constexpr int32_t kTopDown = 2;

    // A non-zero flag gives the buffer a header at once.
    explicit CDibG(int32_t headerFlag = 0);
    virtual ~CDibG();
    CDibG(const CDibG &) = delete;
    CDibG &operator=(const CDibG &) = delete;

    // ---- Process-wide state ----
    // The display set-up, once at start-up: rows top-down from then on, palette indices in the
    // headers when the display is a palette device.
    static void InitDisplay(const char *message);
    // Back to the state before InitDisplay (bottom-up rows, RGB colours); for tests.
    static void ResetDisplay();
    static void FreeWinG() {}
    static bool UsesWinG() { return false; }
    static int32_t GetOrientation();
    static uint32_t GetColorUse();
    static void SetColorUse(uint32_t colorUse);
    // Reads the palette's colours into the RGB header and the indices 0-255 into the index
    // header.
    static void SetGlobalColors(CPalId *palette);
    static const platform::BitmapInfo &GetRgbHeader();

    // ---- Creation ----
    bool IsValid() const;
    bool IsOk() const { return IsValid(); }
    bool IsCreated() const { return created_; }
    // Creates the buffer (pixels not cleared); a created buffer ignores further calls. Throws
    // CMemoryException when the pixels cannot be had.
    void Create(int32_t width, int32_t height, CPalId *palette);
    void CreateOnDisplay(int32_t width, int32_t height, CPalId *palette);
    void CreateOnDisplay(const XSize &size, CPalId *palette);
    // Releases pixels, row table and header.
    void Free();
    void EnsureHeader();
    // A bitmap resource: a BITMAPINFOHEADER, 256 colour quads and bottom-up 8-bit rows. When
    // the palette has no colours yet it takes the bitmap's. Throws CResourceException for data
    // that is not such a bitmap.
    void LoadFromResource(const uint8_t *data, size_t size, CPalId *palette);
    // The program's bitmap resource "#id" or `name`; CResourceException when there is none.
    void LoadBitmap(int32_t id, CPalId *palette);
    void LoadBitmap(const char *name, CPalId *palette);
    // Copies a whole image of this size, rows in the given order.
    void SetBits(const uint8_t *source, int32_t sourceOrientation);
    void SetPalette(CPalId *palette);
    // New colours for the screen buffer: the display palette's.
    void SetColors(int32_t first, int32_t end, const platform::PaletteEntry *entries);

    // ---- Geometry and pixels ----
    // (0, 0, width - 1, height - 1) for a plain buffer.
    virtual XRect GetBounds() const;
    XSize GetSize() const { return XSize(width_, GetHeight()); }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return storedHeight_ < 0 ? -storedHeight_ : storedHeight_; }
    int32_t GetRowBytes() const { return rowBytes_; }
    uint8_t *GetBits() { return bits_.get(); }
    const uint8_t *GetBits() const { return bits_.get(); }
    const int32_t *GetRowTable() const { return rowTable_.get(); }
    int32_t GetImageSize() const { return rowBytes_ * GetHeight(); }
    CPalId *GetPalette() const { return palette_; }
    const platform::BitmapInfo *GetHeader() const { return header_.get(); }
    // 0 outside the buffer.
    uint8_t GetPixel(int32_t x, int32_t y) const;
    uint8_t GetPixel(const XPoint &p) const { return GetPixel(p.x, p.y); }
    uint8_t *GetPixelAddress(int32_t x, int32_t y) { return GetRowAddress(y) + x; }
    const uint8_t *GetPixelAddress(int32_t x, int32_t y) const { return GetRowAddress(y) + x; }
    uint8_t *GetPixelAddress(const XPoint &p) { return GetPixelAddress(p.x, p.y); }
    uint8_t *GetRowAddress(int32_t y) { return bits_.get() + GetRowOffset(y); }
    const uint8_t *GetRowAddress(int32_t y) const { return bits_.get() + GetRowOffset(y); }
    int32_t GetRowOffset(int32_t y) const;

    // ---- Copies, fills and colour searches (DibCopy.cpp) ----
    // Copies the source rectangle of `source` onto the destination rectangle of this buffer,
    // scaling when their sizes differ; the clip is in this buffer's coordinates. A clipped copy
    // shows inside the clip exactly what the unclipped copy would.
    void CopyBits(const CDibG &source, const XRect &dest, const XRect &src, const XRect *clip,
                  uint32_t flags);
    // Unscaled copy of the rectangle (sourcePoint, size), mirrored and/or flipped within it.
    void CopyMirrored(const CDibG &source, const XPoint &sourcePoint, const XPoint &destPoint,
                      const XSize &size, const XRect *clip, uint32_t flags);
    void ScaleCopy(const CDibG &source, const XRect &dest, const XRect &src, const XRect *clip);
    void ScaleCopyTransparent(const CDibG &source, const XRect &dest, const XRect &src,
                              const XRect *clip);
    void StraightCopy(const CDibG &source, const XPoint &sourcePoint, const XPoint &destPoint,
                      const XSize &size, const XRect *clip);
    void StraightCopyTransparent(const CDibG &source, const XPoint &sourcePoint,
                                 const XPoint &destPoint, const XSize &size, const XRect *clip);
    // Copies all of other (creating this buffer at its size first when needed), and its colour
    // table when asked. Nothing when the sizes differ; CMemoryException when either buffer is not
    // valid.
    void CopyFrom(const CDibG &other, bool withColors);
    // CopyFrom with colours, when the sizes are equal.
    void Assign(const CDibG &other);
    void Fill(uint8_t value);
    // Fills the rectangle within GetBounds (so never the last row and column of a plain buffer).
    void FillRect(const XRect &rect, uint8_t value);
    // Exact match among the display colours 1-255, else FindNearestColor.
    static uint8_t FindColor(const XRGBColor &color);
    // Nearest (sum of channel differences) among display colours 10-245; lowest index on ties.
    static uint8_t FindNearestColor(const XRGBColor &color);
    // The same among 1-255.
    static uint8_t FindNearestColorAll(const XRGBColor &color);

    // ---- Drawing on a device context ----
    // Each answers the rows drawn, 0 when nothing was. The clip is in destination coordinates
    // and cuts the whole draw without moving its pixels. A transparent draw leaves the context
    // alone where the buffer holds 0 (not on a printer, which takes the picture whole).
    int32_t Draw(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                 int32_t sx, int32_t sy, int32_t sw, int32_t sh, const XRect *clip,
                 bool transparent = false);
    int32_t DrawRect(platform::DeviceContext *dc, const XRect &dest, const XRect &src,
                     const XRect *clip);
    int32_t DrawAt(platform::DeviceContext *dc, int32_t x, int32_t y);
    int32_t DrawAt(platform::DeviceContext *dc, const XPoint &p) { return DrawAt(dc, p.x, p.y); }
    int32_t DoDraw(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh, const XRect *clip,
                   bool transparent = false);
    int32_t DrawForPrinter(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw,
                           int32_t dh, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                           const XRect *clip);
    int32_t DrawStretched(platform::DeviceContext *dc, const XRect &dest, const XRect *clip);
    int32_t DoDrawStretched(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw,
                            int32_t dh, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                            const XRect *clip);
    // The printer copy: the source rectangle as a bottom-up true-colour DIB.
    int32_t DrawRGB(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh);

    [[noreturn]] static void OnMemoryFailure();
    [[noreturn]] static void OnResourceFailure(const char *what = nullptr);

protected:
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void AllocateBits();
    void BuildRowTable();

private:
    void StraightCopyImpl(const CDibG &source, XPoint a, XPoint b, const XSize &size,
                          const XRect *clip, bool transparent);
    void ScaleCopyImpl(const CDibG &source, XRect d, XRect s, const XRect *clip, bool transparent);
    void MirroredScaleCopy(const CDibG &source, const XRect &dest, const XRect &src,
                           const XRect *clip, uint32_t flags);

    std::unique_ptr<platform::BitmapInfo> header_;
    int32_t rowBytes_ = 0;
    std::unique_ptr<uint8_t[]> bits_;
    std::unique_ptr<int32_t[]> rowTable_;
    bool created_ = false;
    CPalId *palette_ = nullptr;
    int32_t width_ = 0;
    int32_t storedHeight_ = 0;
};

// Copies width / 4 32-bit words per row (width a multiple of 4), then moves each pointer by its
// row step.
void CopyRectDwords(uint8_t *dest, const uint8_t *source, int32_t width, int32_t rows,
                    ptrdiff_t destStep, ptrdiff_t sourceStep);
// The same, writing only the source bytes that are not 0; any width.
void CopyRectTransparent(uint8_t *dest, const uint8_t *source, int32_t width, int32_t rows,
                         ptrdiff_t destStep, ptrdiff_t sourceStep);
