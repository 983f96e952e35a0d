/*
 * Appends numbers, text and raw bytes to one growing buffer, each call returning the writer so
 * that calls can be chained. The wider numbers are built from the narrower ones, down to single
 * bytes, so the result does not depend on the byte order of the machine. The patch methods
 * overwrite bytes already written and never extend the buffer.
 */
#include "tests/support/ByteWriter.h"

#include <stdexcept>

namespace testsupport {

ByteWriter &ByteWriter::U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

// Low byte first: 0x1234 is stored as 34 12.
ByteWriter &ByteWriter::U16LE(uint16_t v) {
    return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8));
}

ByteWriter &ByteWriter::U16BE(uint16_t v) {
    return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v));
}

ByteWriter &ByteWriter::U32LE(uint32_t v) {
    return U16LE(static_cast<uint16_t>(v)).U16LE(static_cast<uint16_t>(v >> 16));
}

ByteWriter &ByteWriter::U32BE(uint32_t v) {
    return U16BE(static_cast<uint16_t>(v >> 16)).U16BE(static_cast<uint16_t>(v));
}

ByteWriter &ByteWriter::Str(const std::string &s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
}

// The explicit length 4 leaves out the literal's terminator and keeps any zero byte inside the
// code.
ByteWriter &ByteWriter::Tag(const char (&code)[5]) {
    return Str(std::string(code, 4));
}

ByteWriter &ByteWriter::Bytes(const std::vector<uint8_t> &bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter &ByteWriter::Fill(size_t count, uint8_t value) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
}

ByteWriter &ByteWriter::PatchU32LE(size_t offset, uint32_t v) {
    // Checked before the first byte is stored, so a refused patch changes nothing.
    if (offset + 4 > bytes_.size()) {
        throw std::out_of_range("ByteWriter::PatchU32LE past the end");
    }
    for (int i = 0; i < 4; ++i) {
        bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    return *this;
}

ByteWriter &ByteWriter::PatchU32BE(size_t offset, uint32_t v) {
    if (offset + 4 > bytes_.size()) {
        throw std::out_of_range("ByteWriter::PatchU32BE past the end");
    }
    for (int i = 0; i < 4; ++i) {
        // The shifts run 24, 16, 8, 0, which puts the highest byte first.
        bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
    }
    return *this;
}

} // namespace testsupport
