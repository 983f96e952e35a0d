#pragma once
// The run-length decoder shared by the game's two image formats, PCX ('PCX ') and GCD ('IMG ').
//
// Both store 8-bit rows with the PCX code: a byte below 192 is one value, a byte of 192 or more
// is a run whose low six bits count (0 to 63) the repetitions of the byte after it. Each row
// decodes to exactly bytes-per-line values, the width rounded up as the file says; a run never
// carries into the next row. The decoder works straight from the resource's bytes into the
// destination rows, with no buffer in between, and keeps nothing decoded.
//
// Two ways through an image:
//   - the fast path, for the whole image drawn at the destination's origin: every row from the
//     first code byte, no column tests beyond the row's end;
//   - the clipped path, for any other rectangle: a row table (built once, one offset per row)
//     lets it start at the first row wanted, and within a row it decodes only up to the last
//     column wanted and writes only from the first.
//
// Everything is bounds-checked as it is decoded, because the bytes come from files: a run that
// would pass the end of a row (or of the area that may be written) stops there, data that ends
// early leaves the rest of the destination as it was, and nothing is read outside the encoded
// bytes or written outside the destination. Valid files decode exactly as written.
//
// The header readers (XPcxData for PCX, XGcdPcxData for GCD, each in its own header) refuse a
// header that cannot describe an image (too short, no room for a PCX palette, sizes out of range,
// more pixels than its data can encode at 63 a code byte, a PCX of more than 8 bits per pixel)
// with CResourceException; the image classes add the resource's name to the message.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/media/XColorTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class XMemHandle;

// Where decoded rows go: the address of pixel (0, 0), the signed step from one row to the next
// (negative for bottom-up rows), and the width and height of the area that may be written.
// Each row may be written from its start up to |rowStep| bytes, so a row's padding can take
// the padding values of an image exactly as wide as the area.
struct XPixelRows {
    uint8_t *bits = nullptr;
    ptrdiff_t rowStep = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class XPcxBits {
public:
    // The encoded rows start `dataOffset` bytes into a resource of `resourceSize` bytes.
    XPcxBits(int32_t dataOffset, int32_t resourceSize, int16_t width, int16_t height,
             int16_t bitsPerPixel, int32_t bytesPerLine);
    virtual ~XPcxBits();
    XPcxBits(const XPcxBits &) = delete;
    XPcxBits &operator=(const XPcxBits &) = delete;

    // Points the decoder at the resource's bytes (valid while the resource is locked); answers
    // the first encoded byte.
    virtual const uint8_t *SetBase(const uint8_t *resourceData);
    // The row table's bytes, 0 before it is built.
    virtual int32_t MemorySize() const;
    // One offset per row into the encoded bytes; built once. Rows the data does not reach start
    // at its end.
    virtual void BuildRowTable();

    // Decodes the source rectangle of the image into the destination rectangle of `rows`,
    // each value v written as translation[v]. Nothing is written unless the image has 8 bits
    // per pixel and SetBase has been called.
    void Decode(const XPixelRows &rows, const XRect &source, const XRect &destination,
                const uint8_t *translation);

    int16_t GetWidth() const { return width_; }
    int16_t GetHeight() const { return height_; }
    int16_t GetBitsPerPixel() const { return bitsPerPixel_; }
    int32_t GetBytesPerLine() const { return bytesPerLine_; }
    int32_t GetDataOffset() const { return dataOffset_; }
    int32_t GetDataSize() const { return dataSize_; }
    bool HasRowTable() const { return rowTable_ != nullptr; }

    // Refuses (CResourceException naming the `kind` of header) sizes no image can have: a side
    // outside 1 to 32767, or 8-bit rows shorter than the width. The header readers call it.
    static void CheckSizes(const char *kind, int32_t width, int32_t height, int32_t bitsPerPixel,
                           int32_t bytesPerLine);
    // Refuses a header that claims more pixels than `dataBytes` of run-length data can encode
    // (63 a code byte), before anyone sizes a pixel map from it.
    static void CheckArea(const char *kind, int32_t width, int32_t height, int64_t dataBytes);

private:
    // Decodes one row from `pos`: columns [from, to) are written to out[column - from], and
    // decoding stops once `stop` columns are consumed (stop <= bytes per line). Answers the
    // position after the row. With `identity` the translation maps every value to itself.
    int32_t DecodeRow(int32_t pos, uint8_t *out, int32_t from, int32_t to, int32_t stop,
                      const uint8_t *translation, bool identity) const;

    const uint8_t *data_ = nullptr;
    int32_t dataSize_;
    int32_t dataOffset_;
    int16_t width_;
    int16_t height_;
    int16_t bitsPerPixel_;
    int32_t bytesPerLine_;
    std::unique_ptr<XMemHandle> rowTable_;
};
