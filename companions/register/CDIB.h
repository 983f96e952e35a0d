#pragma once
// A device-independent bitmap in memory: a 40-byte Windows bitmap header with room for 256
// colour entries (the 1064-byte header block), and the pixel rows, bottom row first, as a BMP
// file holds them. It reads BMP files with a Windows or an OS/2 1.x core header, writes 8-bit
// BMP files, paints itself, maps its pixels onto a palette, and copies rectangles between 8-bit
// pictures with an optional transparent colour index.
//
// Everything read is checked before it is trusted: a file that claims more than it holds, more
// colours than the header block has room for, a compression, a bit count other than 1, 4, 8 or
// 24, a size of zero or less, or fewer pixel bytes than its rows need, is refused, and a refused
// read leaves the picture as it was. So a loaded picture always holds exactly stride x height
// pixel bytes, and nothing reads past them. The operations that treat a pixel as a byte
// (Create, Write, MapColorsToPalette, GetPixelAddress, CopyBits) refuse pictures of other depths.

#include "platform/PaletteDisplay.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class CDIBPalette;
class QPainter;

namespace platform {
class CPalette;
}

// The picture's rectangle: the platform's, right and bottom edges exclusive.
using DIBRect = platform::IntRect;

class CDIB {
public:
    static constexpr size_t kInfoHeaderBytes = 40;
    static constexpr size_t kHeaderBlockBytes = kInfoHeaderBytes + 256 * 4; // 1064
    static constexpr size_t kFileHeaderBytes = 14;
    // The largest BMP file Load reads.
    static constexpr size_t kMaxFileBytes = 256u * 1024u * 1024u;

    // A 16 x 16 8-bit picture with a grey-ramp colour table and all pixels 0.
    CDIB();
    virtual ~CDIB() = default;
    CDIB(const CDIB &) = default;
    CDIB &operator=(const CDIB &) = default;

    // Replaces the picture by a blank 8-bit one of that size (grey ramp, pixels 0). 1, or 0 for
    // a size of 0 or less or one that can't be allocated (the picture then has no header).
    int Create(int32_t width, int32_t height);

    // Reads a BMP file. 1 on success; 0 when the file can't be opened (nothing shown), and 0
    // after showing string 128 when it opened but isn't a readable picture. An empty path is 0:
    // asking for a file is the window's business.
    virtual int Load(const std::filesystem::path &path);
    // Reads a BMP file that starts at `position` of `file`. 1, or 0 with the picture unchanged.
    virtual int Read(std::span<const uint8_t> file, size_t position = 0);
    // Appends the picture as an 8-bit BMP file: the 14-byte file header, the whole header block
    // and stride x height pixel bytes. 0 for a picture that isn't 8-bit.
    virtual int Write(std::vector<uint8_t> &file) const;
    // Writes the picture to a file, whole or not at all. 0 after showing string 129 naming the
    // file when it can't be written, or string 130 when the picture can't be written; an empty
    // path is 0.
    virtual int Save(const std::filesystem::path &path) const;
    // Draws the picture unscaled with its top-left corner at x, y. The number of rows drawn; 0
    // without a painter or a picture.
    virtual int Paint(QPainter *painter, int x, int y) const;

    virtual int32_t GetWidth() const;
    virtual int32_t GetHeight() const;
    uint16_t GetBitCount() const;
    // Bytes per row: the row's bits rounded up to a multiple of 4 bytes.
    size_t GetStride() const;
    // The number of colour-table entries: the used-colours field when not 0, else 2, 16 or 256
    // by the bit count, else 0.
    uint32_t NumColors() const;
    // The colour count of a 40-byte (or 12-byte core) header.
    static uint32_t NumColors(std::span<const uint8_t> header);

    // Maps every pixel byte onto the palette's nearest entry and takes the palette's colours
    // into the colour table (entries beyond the palette's end keep theirs); the used-colours
    // field becomes 256. 0 without a palette or for a picture that isn't 8-bit, else 1.
    virtual int MapColorsToPalette(const platform::CPalette *palette);

    virtual void GetRect(DIBRect &rect) const;

    // The pixel at column x of row y counted from the top; null outside the picture or for a
    // picture that isn't 8-bit.
    uint8_t *GetPixelAddress(int32_t x, int32_t y);
    const uint8_t *GetPixelAddress(int32_t x, int32_t y) const;

    // Copies the width x height rectangle at (sourceX, sourceY) of this picture to
    // (destX, destY) of `dest`, clipped to both pictures. With a transparent index other than
    // -1, source bytes equal to its low byte are skipped. Both pictures must be 8-bit.
    virtual void CopyBits(CDIB &dest, int32_t destX, int32_t destY, int32_t width, int32_t height,
                          int32_t sourceX, int32_t sourceY, int32_t transparent = -1) const;

    // The header block (empty after a failed Create) and the pixel rows, bottom row first.
    const std::vector<uint8_t> &HeaderBlock() const { return header_; }
    const std::vector<uint8_t> &Pixels() const { return pixels_; }
    std::vector<uint8_t> &Pixels() { return pixels_; }

    struct Color {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
    };
    // Colour-table entry `index` (0 to 255).
    Color GetColor(size_t index) const;

private:
    uint32_t HeaderField32(size_t offset) const;
    bool IsEightBit() const;

    std::vector<uint8_t> header_;
    std::vector<uint8_t> pixels_;
};
