/*
 * Keeps 8-bit off-screen pictures and draws them through device contexts. Creating one, empty or
 * from a bitmap resource, fixes its size, allocates its padded rows and builds the table that
 * turns a picture row into a byte offset. Drawing uses the picture's own header, while the printer
 * and stretched paths use headers shared by the whole process. Row order, colour mode and those
 * shared headers live in one static state, so InitDisplay belongs before the first picture. Failed
 * creation or loading throws; a draw that cannot go ahead answers 0.
 */
#include "framework/media/CDibG.h"

#include "framework/core/MProgramResources.h"
#include "framework/media/CPalId.h"
#include "framework/media/CRegion.h"
#include "framework/media/XColorTable.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using platform::BitmapInfo;

namespace {

// The process-wide state of the DIB layer.
struct DisplayState {
    uint32_t colorUse = platform::DIB_RGB_COLORS;
    int32_t orientation = CDibG::kBottomUp;
    BitmapInfo rgbHeader;   // the colours of the last palette given to a buffer
    BitmapInfo indexHeader; // the palette indices 0-255
};

// Built on the first call, so the defaults (bottom-up rows, RGB colours) hold until InitDisplay
// replaces them.
DisplayState &State() {
    static DisplayState state;
    return state;
}

// Clears only the size and format fields; the colour table after them keeps its contents.
void ResetHeader(BitmapInfo &info) {
    info.header = platform::BitmapInfoHeader{};
}

// DIB rows are padded to a multiple of 4 bytes: a width of 5 gives (40 + 31) / 32 = 2 units of 4,
// so 8 bytes. The sum is done in 64 bits because width * 8 may not fit in 32.
int32_t RowBytesFor(int32_t width) {
    return static_cast<int32_t>(((static_cast<int64_t>(width) * 8 + 31) / 32) * 4);
}

// Put together byte by byte, so the data needs no alignment and the byte order of the machine does
// not matter.
uint32_t ReadLe32(const uint8_t *p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint16_t ReadLe16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

// ---- Process-wide state -----------------------------------------------------------------------

void CDibG::InitDisplay(const char * /*message*/) {
    // The message was shown by the blitting library's loader, which this build does not use.
    DisplayState &state = State();
    ResetHeader(state.rgbHeader);
    ResetHeader(state.indexHeader);
    // A row table is built with the orientation in force at creation and is not rebuilt when this
    // changes, so the value has to be settled before buffers exist.
    state.orientation = kTopDown;
    platform::DeviceContext info;
    // On a palette device the colour tables hold palette indices, on others real colours.
    // SetPalette and the draw calls must go by the same mode, which is why it is kept in one
    // place.
    state.colorUse = (info.GetDeviceCaps(platform::RASTERCAPS) & platform::RC_PALETTE) != 0
                         ? platform::DIB_PAL_COLORS
                         : platform::DIB_RGB_COLORS;
}

void CDibG::ResetDisplay() {
    DisplayState &state = State();
    state = DisplayState{};
}

int32_t CDibG::GetOrientation() {
    return State().orientation;
}

uint32_t CDibG::GetColorUse() {
    return State().colorUse;
}

void CDibG::SetColorUse(uint32_t colorUse) {
    State().colorUse = colorUse;
}

// A null or uncreated palette leaves the earlier RGB colours standing, and so do the entries past
// n when the palette has fewer than 256. The index header gets the same 0 to 255 in either case.
void CDibG::SetGlobalColors(CPalId *palette) {
    DisplayState &state = State();
    if (palette != nullptr && palette->IsCreated()) {
        platform::PaletteEntry entries[256];
        const uint32_t n = palette->GetPaletteEntries(0, 256, entries);
        for (uint32_t i = 0; i < n; ++i) {
            state.rgbHeader.SetQuad(
                i, platform::RgbQuad{entries[i].blue, entries[i].green, entries[i].red, 0});
        }
    }
    for (uint32_t i = 0; i < 256; ++i) {
        state.indexHeader.SetPaletteIndex(i, static_cast<uint16_t>(i));
    }
}

const BitmapInfo &CDibG::GetRgbHeader() {
    return State().rgbHeader;
}

// ---- Construction and creation ----------------------------------------------------------------

CDibG::CDibG(int32_t headerFlag) {
    // With a flag of 0 there is no header until the first draw, when EnsureHeader makes it.
    if (headerFlag != 0) {
        header_ = std::make_unique<BitmapInfo>();
    }
}

CDibG::~CDibG() {
    Free();
}

bool CDibG::IsValid() const {
    return width_ > 0 && GetHeight() > 0 && bits_ != nullptr && rowTable_ != nullptr;
}

void CDibG::SetWidth(int32_t width) {
    width_ = width;
    rowBytes_ = RowBytesFor(width);
}

// Either sign gives the same stored value: 100 and -100 both become -100, the sign that marks a
// top-down DIB.
void CDibG::SetHeight(int32_t height) {
    storedHeight_ = height < 0 ? height : -height;
}

// Does nothing on a buffer that already exists; Free has to come first to change the size. The
// size is set before the rest because the allocation and the row table are worked out from it.
void CDibG::Create(int32_t width, int32_t height, CPalId *palette) {
    if (created_) {
        return;
    }
    SetWidth(width);
    SetHeight(height);
    if (header_) {
        header_->header.width = width_;
        header_->header.height = storedHeight_;
    }
    SetPalette(palette);
    AllocateBits();
    BuildRowTable();
    // Set last, so that an exception from either allocation leaves the buffer marked as not
    // created and Create can be tried again.
    created_ = true;
}

void CDibG::CreateOnDisplay(int32_t width, int32_t height, CPalId *palette) {
    // Without the blitting library no device context needs the palette first.
    Create(width, height, palette);
}

void CDibG::CreateOnDisplay(const XSize &size, CPalId *palette) {
    CreateOnDisplay(size.width, size.height, palette);
}

void CDibG::AllocateBits() {
    // Computed in 64 bits so that an oversized picture is refused instead of wrapping to a small
    // allocation. The bytes are left uninitialised; SetBits or another writer has to fill them.
    const int64_t size = int64_t{rowBytes_} * GetHeight();
    if (width_ < 0 || size > INT32_MAX) {
        OnMemoryFailure();
    }
    bits_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (!bits_) {
        OnMemoryFailure();
    }
}

void CDibG::BuildRowTable() {
    const int32_t height = GetHeight();
    if (!rowTable_) {
        rowTable_.reset(new (std::nothrow) int32_t[static_cast<size_t>(height)]);
        if (!rowTable_) {
            OnMemoryFailure();
        }
    }
    const bool bottomUp = GetOrientation() == kBottomUp;
    // y counts rows as they lie in memory, the table index counts them from the top of the
    // picture. With 3 rows of 8 bytes stored bottom-up, picture rows 0, 1 and 2 get the offsets
    // 16, 8 and 0.
    for (int32_t y = 0; y < height; ++y) {
        rowTable_[static_cast<size_t>(bottomUp ? height - 1 - y : y)] = y * rowBytes_;
    }
}

// An offset for a row outside the picture can lie outside the buffer (3 bottom-up rows of 8 bytes
// give -8 for row 3), so it serves for arithmetic and not for access.
int32_t CDibG::GetRowOffset(int32_t y) const {
    const int32_t height = GetHeight();
    if (rowTable_ && y >= 0 && y < height) {
        return rowTable_[static_cast<size_t>(y)];
    }
    // Outside the table the offset follows the same rule, without reading past the table.
    return (GetOrientation() == kBottomUp ? height - 1 - y : y) * rowBytes_;
}

// Answers 0 outside the picture or without a buffer. As 0 is also a valid colour index, the caller
// cannot tell the two apart.
uint8_t CDibG::GetPixel(int32_t x, int32_t y) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= GetHeight()) {
        return 0;
    }
    return *GetPixelAddress(x, y);
}

// The header goes with the pixels, so a buffer created again gets a new one at its first draw.
// Width, height and the palette pointer stay, but IsValid answers false because bits_ is empty.
void CDibG::Free() {
    if (!created_) {
        return;
    }
    bits_.reset();
    rowTable_.reset();
    created_ = false;
    header_.reset();
}

void CDibG::EnsureHeader() {
    if (header_) {
        return;
    }
    header_ = std::make_unique<BitmapInfo>();
    header_->header.width = width_;
    header_->header.height = storedHeight_;
    // A header made this late takes the display palette, which also replaces the palette_ given to
    // Create.
    SetPalette(GetDisplayPalette());
}

// The palette is not owned: the pointer is kept and DrawRGB uses it later, so the palette has to
// outlive that use. Without a header only the pointer changes; with one, the colours shared by the
// whole process change too.
void CDibG::SetPalette(CPalId *palette) {
    palette_ = palette;
    if (!header_) {
        return;
    }
    // In this mode the table holds 16-bit palette indices, and entry i set to i makes pixel value
    // i mean entry i of the palette selected in the device context. In the other mode a null
    // palette leaves the header's colours as they are.
    if (GetColorUse() == platform::DIB_PAL_COLORS) {
        for (uint32_t i = 0; i < 256; ++i) {
            header_->SetPaletteIndex(i, static_cast<uint16_t>(i));
        }
    } else if (palette != nullptr) {
        palette->GetQuadColors(header_->colors.data());
    }
    SetGlobalColors(palette);
}

void CDibG::SetColors(int32_t /*first*/, int32_t /*end*/,
                      const platform::PaletteEntry * /*entries*/) {
    // The header carries palette indices or the display palette's colours; either way the new
    // colours arrive through the display palette.
    SetPalette(GetDisplayPalette());
}

// The source must have this buffer's size and row padding, since neither is checked. When the row
// orders differ the rows are copied mirrored: of 3 rows, buffer row 0 comes from source row 2.
void CDibG::SetBits(const uint8_t *source, int32_t sourceOrientation) {
    if (!bits_ || source == nullptr) {
        return;
    }
    const int32_t height = GetHeight();
    if (sourceOrientation == GetOrientation()) {
        std::memcpy(bits_.get(), source, static_cast<size_t>(GetImageSize()));
        return;
    }
    for (int32_t n = 0; n < height; ++n) {
        std::memcpy(bits_.get() + static_cast<ptrdiff_t>(n) * rowBytes_,
                    source + static_cast<ptrdiff_t>(height - 1 - n) * rowBytes_,
                    static_cast<size_t>(rowBytes_));
    }
}

// ---- Resources --------------------------------------------------------------------------------

void CDibG::LoadFromResource(const uint8_t *data, size_t size, CPalId *palette) {
    // OnResourceFailure throws, so the fixed header fields below are read only when all 40 bytes
    // are present.
    if (data == nullptr || size < 40) {
        OnResourceFailure("The bitmap resource is empty or shorter than its header");
    }
    const uint32_t headerSize = ReadLe32(data);
    const int32_t width = static_cast<int32_t>(ReadLe32(data + 4));
    const int32_t height = static_cast<int32_t>(ReadLe32(data + 8));
    const uint16_t bitCount = ReadLe16(data + 14);
    const uint32_t compression = ReadLe32(data + 16);
    // INT32_MIN is refused because its positive counterpart does not fit in 32 bits. A header size
    // above 40 is accepted, as the colours are looked up after headerSize and not at a fixed
    // place.
    if (headerSize < 40 || headerSize > size || bitCount != 8 || compression != 0 || width <= 0 ||
        height == 0 || height == INT32_MIN) {
        OnResourceFailure("The bitmap resource is not an uncompressed 8-bit bitmap");
    }
    const int64_t rows = height < 0 ? -int64_t{height} : int64_t{height};
    // The 1024 bytes are 256 colours of 4 bytes each. A 5 by 3 bitmap with a 40-byte header needs
    // 40 + 1024 + 8 * 3 = 1088 bytes; the 64-bit sum keeps huge dimensions from slipping past the
    // check.
    const int64_t needed = int64_t{headerSize} + 1024 + int64_t{RowBytesFor(width)} * rows;
    if (static_cast<uint64_t>(needed) > size) {
        OnResourceFailure("The bitmap resource is shorter than its pixels");
    }
    // Only an empty palette takes the resource's colours; one that is already created keeps its
    // own.
    if (palette != nullptr && !palette->IsCreated()) {
        palette->SetQuadColors(data + headerSize);
    }
    // Expects a buffer not yet created, or freed since, because Create keeps the size of an
    // existing one.
    Create(width, height, palette);
    // Resource bitmaps are bottom-up unless their height says otherwise.
    SetBits(data + headerSize + 1024, height < 0 ? kTopDown : kBottomUp);
}

void CDibG::LoadBitmap(int32_t id, CPalId *palette) {
    // Windows reads a resource name such as "#123" as the integer identifier 123.
    LoadBitmap(("#" + std::to_string(id)).c_str(), palette);
}

void CDibG::LoadBitmap(const char *name, CPalId *palette) {
    const XProgramBitmap bitmap = GetProgramResources().FindBitmap(name);
    if (bitmap.data == nullptr) {
        OnResourceFailure(
            (std::string("Unable to find the bitmap resource ") + (name ? name : "")).c_str());
    }
    LoadFromResource(bitmap.data, bitmap.size, palette);
}

// ---- Drawing ----------------------------------------------------------------------------------

int32_t CDibG::Draw(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh, const XRect *clip,
                    bool transparent) {
    return DoDraw(dc, dx, dy, dw, dh, sx, sy, sw, sh, clip, transparent);
}

int32_t CDibG::DrawRect(platform::DeviceContext *dc, const XRect &dest, const XRect &src,
                        const XRect *clip) {
    return Draw(dc, dest.left, dest.top, dest.Width(), dest.Height(), src.left, src.top,
                src.Width(), src.Height(), clip);
}

int32_t CDibG::DrawAt(platform::DeviceContext *dc, int32_t x, int32_t y) {
    return Draw(dc, x, y, width_, GetHeight(), 0, 0, width_, GetHeight(), nullptr);
}

namespace {

// Stretches through the DC with the clip (destination coordinates) added to the DC's own: the
// DC places every pixel from the corner of the whole destination, so a clipped draw shows the
// same pixels as the whole draw would there.
template <class Stretch>
int32_t StretchWithin(platform::DeviceContext *dc, const XRect *clip, Stretch &&stretch) {
    if (clip == nullptr) {
        return stretch();
    }
    // Saving and restoring limits the narrower clip to this one stretch.
    const int32_t saved = dc->SaveDC();
    dc->IntersectClipRect(ToIntRect(*clip));
    const int32_t result = stretch();
    dc->RestoreDC(saved);
    return result;
}

} // namespace

int32_t CDibG::DoDraw(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                      int32_t sx, int32_t sy, int32_t sw, int32_t sh, const XRect *clip,
                      bool transparent) {
    // Has to come before the drawing below, which dereferences header_.
    EnsureHeader();
    if (dc == nullptr) {
        return 0;
    }
    // Printing leaves this buffer's own header aside and takes the shared headers instead.
    if (dc->IsPrinting()) {
        return DrawForPrinter(dc, dx, dy, dw, dh, sx, sy, sw, sh, clip);
    }
    if (!bits_ || dw <= 0 || dh <= 0) {
        return 0;
    }
    // The source y is counted from the bottom edge: in a picture 100 high, 30 rows starting at row
    // 10 from the top begin 100 - 10 - 30 = 60 rows above the bottom.
    const int32_t fromBottom = GetHeight() - sy - sh;
    return StretchWithin(dc, clip, [&] {
        return transparent ? dc->TransparentDIBits(dx, dy, dw, dh, sx, fromBottom, sw, sh,
                                                   bits_.get(), *header_, GetColorUse())
                           : dc->StretchDIBits(dx, dy, dw, dh, sx, fromBottom, sw, sh, bits_.get(),
                                               *header_, GetColorUse(), platform::SRCCOPY);
    });
}

int32_t CDibG::DrawForPrinter(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw,
                              int32_t dh, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                              const XRect *clip) {
    if (!IsValid() || dc == nullptr || dw <= 0 || dh <= 0) {
        return 0;
    }
    DisplayState &state = State();
    // The shared headers may still carry the size of the buffer drawn before, so both take this
    // buffer's size before one is chosen. Their colours are left alone.
    for (BitmapInfo *info : {&state.rgbHeader, &state.indexHeader}) {
        info->header.width = width_;
        info->header.height = storedHeight_;
    }
    const BitmapInfo &info =
        GetColorUse() == platform::DIB_PAL_COLORS ? state.indexHeader : state.rgbHeader;
    // Our device contexts count the source y from the bottom in both row orders, so one formula
    // serves both.
    return StretchWithin(dc, clip, [&] {
        return dc->StretchDIBits(dx, dy, dw, dh, sx, GetHeight() - sy - sh, sw, sh, bits_.get(),
                                 info, GetColorUse(), platform::SRCCOPY);
    });
}

int32_t CDibG::DrawStretched(platform::DeviceContext *dc, const XRect &dest, const XRect *clip) {
    return DoDrawStretched(dc, dest.left, dest.top, dest.Width(), dest.Height(), 0, 0, width_,
                           GetHeight(), clip);
}

int32_t CDibG::DoDrawStretched(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw,
                               int32_t dh, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                               const XRect *clip) {
    // The same as the printer path: the shared headers, described in the buffer's own row order
    // (a positive height would show a top-down buffer upside down).
    return DrawForPrinter(dc, dx, dy, dw, dh, sx, sy, sw, sh, clip);
}

// Copies the source rectangle into a temporary block of its own size and draws that with real
// colours, whatever the process-wide colour mode. The colours are those of the shared RGB header,
// not of this buffer's own.
int32_t CDibG::DrawRGB(platform::DeviceContext *dc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                       int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    if (dc == nullptr || sw == 0 || sh == 0 || dw == 0 || dh == 0 || !IsValid() || sw < 0 ||
        sh < 0) {
        return 0;
    }
    // Works on a copy so that the block's size does not end up in the shared header. The height is
    // positive because the block is built bottom-up.
    BitmapInfo info = State().rgbHeader;
    info.header.width = sw;
    info.header.height = sh;
    const int32_t blockRowBytes = RowBytesFor(sw);
    std::vector<uint8_t> block;
    try {
        // Running out of memory here only skips the draw with a result of 0, unlike creation,
        // which throws.
        block.assign(static_cast<size_t>(blockRowBytes) * static_cast<size_t>(sh), 0);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    // Source row sy goes to the last row of the bottom-up block. Only the part of the source
    // rectangle inside this buffer is copied; the rest of the block stays 0.
    const int32_t x0 = std::max(sx, 0);
    const int32_t x1 = std::min(sx + sw, width_);
    for (int32_t k = 0; k < sh && x0 < x1; ++k) {
        const int32_t y = sy + k;
        if (y < 0 || y >= GetHeight()) {
            continue;
        }
        // With sx -2, sw 6 and sh 3, x0 is 0 and a block row takes 8 bytes. Row k = 0 then lands
        // at 2 * 8 + 2 = 18, the last row after two columns left at 0.
        std::memcpy(block.data() + static_cast<size_t>(sh - 1 - k) * blockRowBytes + (x0 - sx),
                    GetPixelAddress(x0, y), static_cast<size_t>(x1 - x0));
    }
    // Only a palette device needs the palette selected, and its handle is asked for only once the
    // palette is created.
    if (palette_ != nullptr && palette_->IsCreated() &&
        (dc->GetDeviceCaps(platform::RASTERCAPS) & platform::RC_PALETTE) != 0) {
        dc->SelectPalette(palette_->GetHandle(), true);
    }
    return dc->StretchDIBits(dx, dy, dw, dh, 0, 0, sw, sh, block.data(), info,
                             platform::DIB_RGB_COLORS, platform::SRCCOPY);
}

// Must not return: the callers go straight on to use the memory they asked for.
void CDibG::OnMemoryFailure() {
    throw CMemoryException("Not enough memory for an off-screen picture");
}

// Throws as well, which LoadFromResource relies on after each failed check. A null text is
// replaced by a general one.
void CDibG::OnResourceFailure(const char *what) {
    throw CResourceException(what != nullptr ? what : "Unable to load a bitmap resource");
}
