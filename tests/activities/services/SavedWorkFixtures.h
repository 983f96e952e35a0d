#pragma once
// Saved works built byte by byte, in either byte order and in the old forms, so the readers are
// checked against the file layout itself rather than against the writer.

#include "tests/support/ByteWriter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace savedworks {

struct WorkBytes {
    bool bigEndian = false;
    int32_t headerVersion = 2;
    int32_t column = 0;
    int32_t row = 0;
    int32_t recordVersion = 2;
    std::vector<uint16_t> colours; // the colour table of a version-1 record, as 16-bit values
    int32_t width = 2;
    int32_t height = 2;
    uint8_t firstPixel = 1; // pixel i of the rows holds firstPixel + i
    std::string title = "t";
    std::string author = "a";
    std::string body = "BODY";
};

inline void String(testsupport::ByteWriter &w, const std::string &s, bool bigEndian) {
    w.U32(static_cast<uint32_t>(s.size() + 1), bigEndian).Str(s).U8(0);
}

inline std::vector<uint8_t> Work(const WorkBytes &b) {
    testsupport::ByteWriter w;
    const bool be = b.bigEndian;
    w.U8(0).U8(1).U16(2, be).U32(0x46494864, be).U32(static_cast<uint32_t>(b.headerVersion), be);
    if (b.headerVersion >= 2) {
        w.U32(static_cast<uint32_t>(b.column), be).U32(static_cast<uint32_t>(b.row), be);
    }
    w.U32(static_cast<uint32_t>(b.recordVersion), be);
    if (b.recordVersion == 1) {
        w.U16(7, be).U32(static_cast<uint32_t>(b.colours.size() / 3), be);
        for (uint16_t c : b.colours) {
            w.U16(c, be);
        }
    }
    w.U32(static_cast<uint32_t>(b.width), be).U32(static_cast<uint32_t>(b.height), be);
    for (int32_t i = 0; i < b.width * b.height; ++i) {
        w.U8(static_cast<uint8_t>(b.firstPixel + i));
    }
    String(w, b.title, be);
    String(w, b.author, be);
    w.Str(b.body);
    return w.Bytes();
}

// A work asking for the cell (column, row), its 64 x 64 thumbnail all of one colour.
inline std::vector<uint8_t> UniformWork(int32_t column, int32_t row, const std::string &title,
                                        uint8_t colour) {
    WorkBytes b;
    b.column = column;
    b.row = row;
    b.width = 64;
    b.height = 64;
    b.firstPixel = colour;
    b.title = title;
    std::vector<uint8_t> bytes = Work(b);
    // The pixels follow the stream header, the tag, the version, the cell and the record's
    // version, width and height.
    std::fill(bytes.begin() + 32, bytes.begin() + 32 + 64 * 64, colour);
    return bytes;
}

} // namespace savedworks
