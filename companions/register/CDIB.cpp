/*
 * Holds an uncompressed bitmap as a fixed header block (a 40-byte header and 256 colour entries)
 * and its rows, bottom row first. Read turns file bytes into that form and Write appends an 8-bit
 * picture as a bitmap file; Load and Save wrap them with file access and messages. Paint handles
 * every depth Read accepts, while writing, palette mapping, pixel addresses and copying need 8
 * bits. An empty header block marks a picture whose creation failed, and the getters then return
 * zero.
 */
#include "companions/register/CDIB.h"

#include "companions/register/RegisterMessages.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Palette.h"
#include "platform/WholeFile.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kBitmapType = 0x4D42; // "BM"
constexpr size_t kCoreHeaderBytes = 12;
constexpr uint32_t kPixelOffset = CDIB::kFileHeaderBytes + CDIB::kHeaderBlockBytes; // 1078

// Offsets in the 40-byte header.
constexpr size_t kWidth = 4;
constexpr size_t kHeight = 8;
constexpr size_t kPlanes = 12;
constexpr size_t kBitCount = 14;
constexpr size_t kCompression = 16;
constexpr size_t kClrUsed = 32;

// Little-endian, byte by byte, so the offset needs no alignment. The caller makes sure the bytes
// are there.
uint16_t Get16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t Get32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

void Put16(uint8_t *bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t *bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Bytes in a row, rounded up to a multiple of four. Five pixels of 8 bits give (40 + 31) / 32 * 4
// = 8; five of 24 bits give (120 + 31) / 32 * 4 = 16. The 64-bit arithmetic keeps a large width
// from overflowing.
uint64_t StrideOf(uint64_t width, uint64_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

// The header block of a blank 8-bit picture.
std::vector<uint8_t> BlankHeader(int32_t width, int32_t height) {
    std::vector<uint8_t> header(CDIB::kHeaderBlockBytes, 0);
    Put32(&header[0], CDIB::kInfoHeaderBytes);
    Put32(&header[kWidth], static_cast<uint32_t>(width));
    Put32(&header[kHeight], static_cast<uint32_t>(height));
    Put16(&header[kPlanes], 1);
    Put16(&header[kBitCount], 8);
    for (size_t i = 0; i < 256; ++i) {
        uint8_t *entry = &header[CDIB::kInfoHeaderBytes + 4 * i];
        // A grey ramp: entry i has blue, green and red all equal to i. The colours-used field
        // stays 0, which NumColors reads as 256 at this depth.
        entry[0] = entry[1] = entry[2] = static_cast<uint8_t>(i);
    }
    return header;
}

} // namespace

// Sixteen 8-bit pixels fill a row of exactly 16 bytes, so no padding is needed.
CDIB::CDIB() : header_(BlankHeader(16, 16)), pixels_(16 * 16, 0) {}

// Makes a blank 8-bit picture. A size of zero or less returns 0 and leaves the present picture
// alone; a failed allocation returns 0 with the picture empty.
int CDIB::Create(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    // Emptied before allocating, so a failure below cannot leave an old header beside missing
    // pixels.
    header_.clear();
    pixels_.clear();
    try {
        std::vector<uint8_t> header = BlankHeader(width, height);
        std::vector<uint8_t> pixels(
            StrideOf(static_cast<uint64_t>(width), 8) * static_cast<uint64_t>(height), 0);
        header_ = std::move(header);
        pixels_ = std::move(pixels);
    } catch (const std::bad_alloc &) {
        return 0;
    } catch (const std::length_error &) {
        return 0;
    }
    return 1;
}

// Returns 0 on every failure, but shows a message only when the file was read and its contents
// were refused. The present picture then stays, since Read replaces it only on success.
int CDIB::Load(const std::filesystem::path &path) {
    if (path.empty()) {
        return 0;
    }
    std::string bytes;
    if (platform::ReadWholeFile(platform::ResolvePath(path.string()), kMaxFileBytes, bytes) !=
        platform::ReadStatus::ok) {
        return 0;
    }
    const std::span<const uint8_t> file(reinterpret_cast<const uint8_t *>(bytes.data()),
                                        bytes.size());
    if (Read(file, 0) == 0) {
        reg::ShowRegisterMessage(std::string(reg::RegisterString(reg::kStrFailedToLoadFile)));
        return 0;
    }
    return 1;
}

// Decodes the bitmap that starts at position. Everything is built in local buffers and moved into
// the members at the end, so a refused file changes nothing.
int CDIB::Read(std::span<const uint8_t> file, size_t position) {
    // The first test keeps the subtraction from wrapping. At least 54 bytes are required, even for
    // the short 12-byte header.
    if (position > file.size() || file.size() - position < kFileHeaderBytes + kInfoHeaderBytes) {
        return 0;
    }
    const std::span<const uint8_t> bmp = file.subspan(position);
    if (Get16(bmp, 0) != kBitmapType) {
        return 0;
    }
    // The size and the pixel offset count from the start of this bitmap, not from the start of the
    // buffer.
    const uint32_t fileSize = Get32(bmp, 2);
    const uint32_t pixelOffset = Get32(bmp, 10);

    std::vector<uint8_t> header;
    try {
        // Zero-filled, so colours the file does not supply come out black.
        header.assign(kHeaderBlockBytes, 0);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    const uint32_t headerSize = Get32(bmp, kFileHeaderBytes);
    const bool core = headerSize == kCoreHeaderBytes;
    if (headerSize == kInfoHeaderBytes) {
        std::copy_n(bmp.begin() + kFileHeaderBytes, kInfoHeaderBytes, header.begin());
    } else if (core) {
        // The 12-byte header has 16-bit fields; they are widened into the 40-byte layout so that
        // later code meets one form only.
        const std::span<const uint8_t> c = bmp.subspan(kFileHeaderBytes, kCoreHeaderBytes);
        Put32(&header[0], kInfoHeaderBytes);
        Put32(&header[kWidth], Get16(c, 4));
        Put32(&header[kHeight], Get16(c, 6));
        Put16(&header[kPlanes], Get16(c, 8));
        Put16(&header[kBitCount], Get16(c, 10));
    } else {
        return 0;
    }

    const auto width = static_cast<int32_t>(Get32(header, kWidth));
    const auto height = static_cast<int32_t>(Get32(header, kHeight));
    const uint16_t bitCount = Get16(header, kBitCount);
    // A negative height, which marks rows stored top first, is refused because the rest of the
    // class takes the bottom row to be first.
    if (width <= 0 || height <= 0 || Get32(header, kCompression) != 0 ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)) {
        return 0;
    }
    const uint32_t colors = NumColors(header);
    // The count can come straight from the file, and the header block has room for 256 entries.
    if (colors > 256) {
        return 0;
    }

    // The colour table follows the header in the file.
    const size_t tableAt = kFileHeaderBytes + (core ? kCoreHeaderBytes : kInfoHeaderBytes);
    // Colour entries after the short header have three bytes and no fourth, which is set to 0 when
    // they are copied.
    const size_t entryBytes = core ? 3 : 4;
    // Cannot wrap: the table starts at byte 26 or 54, and at least 54 bytes were checked above.
    if (bmp.size() - tableAt < colors * entryBytes) {
        return 0;
    }
    for (size_t i = 0; i < colors; ++i) {
        const uint8_t *from = &bmp[tableAt + i * entryBytes];
        uint8_t *to = &header[kInfoHeaderBytes + 4 * i];
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = core ? 0 : from[3];
    }

    // The pixel data the file header claims must be in the file, and hold every row.
    if (fileSize < pixelOffset || pixelOffset > bmp.size() ||
        bmp.size() - pixelOffset < fileSize - pixelOffset) {
        return 0;
    }
    const uint64_t claimed = fileSize - pixelOffset;
    const uint64_t stride = StrideOf(static_cast<uint64_t>(width), bitCount);
    // Dividing avoids the overflow that multiplying height by stride could cause. The stride is at
    // least 4, as the width is positive.
    if (static_cast<uint64_t>(height) > claimed / stride) {
        return 0;
    }
    std::vector<uint8_t> pixels;
    try {
        // Keeps just the rows; bytes the file claims beyond them are dropped.
        pixels.assign(bmp.begin() + pixelOffset,
                      bmp.begin() + pixelOffset + static_cast<ptrdiff_t>(stride * height));
    } catch (const std::bad_alloc &) {
        return 0;
    }
    header_ = std::move(header);
    pixels_ = std::move(pixels);
    return 1;
}

// Appends to the vector without clearing it. Since the offsets written count from the bitmap's own
// start, Read can find it again at the position where it was appended.
int CDIB::Write(std::vector<uint8_t> &file) const {
    if (!IsEightBit()) {
        return 0;
    }
    const uint64_t pixelBytes = GetStride() * static_cast<uint64_t>(GetHeight());
    // The total size has to fit the 32-bit field of the file header, with the 1078 bytes before
    // the pixels included.
    if (pixelBytes > pixels_.size() || pixelBytes > UINT32_MAX - kPixelOffset) {
        return 0;
    }
    uint8_t fileHeader[kFileHeaderBytes] = {};
    Put16(&fileHeader[0], kBitmapType);
    // A blank 16 x 16 picture gives 256 + 1078 = 1334.
    Put32(&fileHeader[2], static_cast<uint32_t>(pixelBytes) + kPixelOffset);
    Put32(&fileHeader[10], kPixelOffset);
    file.insert(file.end(), std::begin(fileHeader), std::end(fileHeader));
    file.insert(file.end(), header_.begin(), header_.end());
    file.insert(file.end(), pixels_.begin(), pixels_.begin() + static_cast<ptrdiff_t>(pixelBytes));
    return 1;
}

// An empty path fails without a message; the other failures each show one. A full disk gets the
// general save message, any other file error the one naming the path.
int CDIB::Save(const std::filesystem::path &path) const {
    if (path.empty()) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (Write(bytes) == 0) {
        reg::ShowRegisterMessage(std::string(reg::RegisterString(reg::kStrFailedToSaveFile)));
        return 0;
    }
    try {
        platform::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    } catch (const CFileException &e) {
        reg::ShowRegisterMessage(
            e.m_cause == CFileException::diskFull
                ? std::string(reg::RegisterString(reg::kStrFailedToSaveFile))
                : reg::FormatRegisterString(reg::kStrFailedToCreateFile, path.string()));
        return 0;
    }
    return 1;
}

// Converts the picture to a 32-bit image and draws it unscaled at x, y. Returns the height drawn,
// or 0 when nothing was.
int CDIB::Paint(QPainter *painter, int x, int y) const {
    if (painter == nullptr || header_.empty()) {
        return 0;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const uint16_t bitCount = GetBitCount();
    const size_t stride = GetStride();
    if (width <= 0 || height <= 0 || pixels_.size() < stride * static_cast<size_t>(height)) {
        return 0;
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return 0;
    }
    for (int32_t row = 0; row < height; ++row) {
        // Turns the rows over: image row 0 comes from the last row in memory.
        const uint8_t *from = &pixels_[static_cast<size_t>(height - 1 - row) * stride];
        auto *to = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int32_t col = 0; col < width; ++col) {
            if (bitCount == 24) {
                const uint8_t *p = from + 3 * static_cast<size_t>(col);
                // The bytes lie in the order blue, green, red.
                to[col] = qRgb(p[2], p[1], p[0]);
                continue;
            }
            uint32_t index = 0;
            if (bitCount == 8) {
                index = from[col];
            } else if (bitCount == 4) {
                const uint8_t byte = from[col / 2];
                // The high half of the byte is the left pixel: column 3 is the low half of byte 1.
                index = (col % 2 == 0) ? byte >> 4 : byte & 0x0F;
            } else {
                // The highest bit is the leftmost pixel: column 5 is byte 0 shifted right by 2.
                index = (from[col / 8] >> (7 - col % 8)) & 1;
            }
            const Color c = GetColor(index);
            to[col] = qRgb(c.red, c.green, c.blue);
        }
    }
    painter->drawImage(x, y, image);
    return height;
}

int32_t CDIB::GetWidth() const {
    return header_.empty() ? 0 : static_cast<int32_t>(HeaderField32(kWidth));
}

int32_t CDIB::GetHeight() const {
    return header_.empty() ? 0 : static_cast<int32_t>(HeaderField32(kHeight));
}

uint16_t CDIB::GetBitCount() const {
    return header_.empty() ? 0 : Get16(header_, kBitCount);
}

size_t CDIB::GetStride() const {
    const int32_t width = GetWidth();
    return width <= 0 ? 0
                      : static_cast<size_t>(StrideOf(static_cast<uint64_t>(width), GetBitCount()));
}

uint32_t CDIB::NumColors() const {
    return header_.empty() ? 0 : NumColors(header_);
}

// Number of colour entries that go with a header of either form. A nonzero colours-used field
// overrides the depth and is returned unchecked, so Read applies the limit of 256 itself. A 24-bit
// picture without that field has none.
uint32_t CDIB::NumColors(std::span<const uint8_t> header) {
    if (header.size() < kCoreHeaderBytes) {
        return 0;
    }
    const uint32_t size = Get32(header, 0);
    if (size != kCoreHeaderBytes && header.size() < kInfoHeaderBytes) {
        return 0;
    }
    const uint16_t bitCount =
        size == kCoreHeaderBytes ? Get16(header, 10) : Get16(header, kBitCount);
    if (size != kCoreHeaderBytes) {
        if (const uint32_t used = Get32(header, kClrUsed); used != 0) {
            return used;
        }
    }
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// Recolours the picture for a palette: each pixel gets the index of the palette colour nearest its
// old one, then the palette's colours replace the table.
int CDIB::MapColorsToPalette(const platform::CPalette *palette) {
    if (palette == nullptr || !palette->HasHandle() || !IsEightBit()) {
        return 0;
    }
    uint8_t translation[256];
    for (size_t i = 0; i < 256; ++i) {
        // Reads the old colour table, so this loop has to finish before the entries are
        // overwritten below.
        const Color c = GetColor(i);
        // Red goes in the lowest byte: red 1, green 2, blue 3 make 0x030201.
        const uint32_t colorRef = c.red | (c.green << 8) | (static_cast<uint32_t>(c.blue) << 16);
        translation[i] = static_cast<uint8_t>(palette->GetNearestPaletteIndex(colorRef));
    }
    for (uint8_t &pixel : pixels_) {
        pixel = translation[pixel];
    }
    platform::PaletteEntry entries[256];
    const uint32_t count = palette->GetPaletteEntries(0, 256, entries);
    // If the palette yields fewer than 256 entries, the remaining ones keep their old colours.
    for (uint32_t i = 0; i < count && i < 256; ++i) {
        uint8_t *entry = &header_[kInfoHeaderBytes + 4 * i];
        entry[0] = entries[i].blue;
        entry[1] = entries[i].green;
        entry[2] = entries[i].red;
    }
    Put32(&header_[kClrUsed], 256);
    return 1;
}

void CDIB::GetRect(DIBRect &rect) const {
    rect = DIBRect{0, 0, GetWidth(), GetHeight()};
}

uint8_t *CDIB::GetPixelAddress(int32_t x, int32_t y) {
    // The const version does the checks. Casting const away is sound here because this object was
    // not const to begin with.
    return const_cast<uint8_t *>(static_cast<const CDIB &>(*this).GetPixelAddress(x, y));
}

// Null outside the picture or when it is not 8-bit. y counts from the top while memory starts at
// the bottom: in a 16 x 16 picture, (3, 0) is at 15 * 16 + 3 = 243.
const uint8_t *CDIB::GetPixelAddress(int32_t x, int32_t y) const {
    if (!IsEightBit() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) {
        return nullptr;
    }
    return pixels_.data() + static_cast<size_t>(GetHeight() - y - 1) * GetStride() +
           static_cast<size_t>(x);
}

// Copies a rectangle between two 8-bit pictures, cutting off whatever falls outside either one.
// With transparent at -1 every pixel is copied; otherwise source pixels equal to its low byte are
// skipped.
void CDIB::CopyBits(CDIB &dest, int32_t destX, int32_t destY, int32_t width, int32_t height,
                    int32_t sourceX, int32_t sourceY, int32_t transparent) const {
    if (width <= 0 || height <= 0 || !IsEightBit() || !dest.IsEightBit()) {
        return;
    }
    // Clip the rectangle so that every pixel copied lies inside both pictures.
    const int64_t sx = sourceX, sy = sourceY, dx = destX, dy = destY;
    // Bounds are relative to the requested rectangle. With both pictures 16 wide, sourceX 0, destX
    // -3 and width 10, columns 3 to 9 remain and land at 0 to 6. In 64 bits the subtractions
    // cannot overflow.
    const int64_t colFirst = std::max<int64_t>({0, -sx, -dx});
    const int64_t colEnd = std::min<int64_t>({width, GetWidth() - sx, dest.GetWidth() - dx});
    const int64_t rowFirst = std::max<int64_t>({0, -sy, -dy});
    const int64_t rowEnd = std::min<int64_t>({height, GetHeight() - sy, dest.GetHeight() - dy});
    if (colFirst >= colEnd || rowFirst >= rowEnd) {
        return;
    }
    const auto count = static_cast<size_t>(colEnd - colFirst);
    const auto key = static_cast<uint8_t>(transparent);
    // Bottom rows first, as the rows lie in memory.
    for (int64_t row = rowEnd - 1; row >= rowFirst; --row) {
        const uint8_t *from =
            GetPixelAddress(static_cast<int32_t>(sx + colFirst), static_cast<int32_t>(sy + row));
        uint8_t *to = dest.GetPixelAddress(static_cast<int32_t>(dx + colFirst),
                                           static_cast<int32_t>(dy + row));
        if (transparent == -1) {
            // The destination may be this same picture, so the two spans can overlap.
            std::memmove(to, from, count);
            continue;
        }
        for (size_t i = 0; i < count; ++i) {
            if (from[i] != key) {
                to[i] = from[i];
            }
        }
    }
}

// An index past the table, or an empty picture, gives a default Color. The stored order is blue,
// green, red.
CDIB::Color CDIB::GetColor(size_t index) const {
    if (header_.empty() || index >= 256) {
        return {};
    }
    const uint8_t *entry = &header_[kInfoHeaderBytes + 4 * index];
    return Color{entry[2], entry[1], entry[0]};
}

// Does not check for an empty header; GetWidth and GetHeight do so before calling.
uint32_t CDIB::HeaderField32(size_t offset) const {
    return Get32(header_, offset);
}

// Also confirms that the pixel buffer holds every row, so methods that pass this test can address
// any pixel inside the picture.
bool CDIB::IsEightBit() const {
    return !header_.empty() && GetBitCount() == 8 && GetWidth() > 0 && GetHeight() > 0 &&
           pixels_.size() >= GetStride() * static_cast<size_t>(GetHeight());
}
