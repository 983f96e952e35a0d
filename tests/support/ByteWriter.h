#pragma once
// Builds byte fixtures in code: archives, images and streams in either byte order.
//
//   ByteWriter w;
//   w.Tag("ORB ").U32LE(2).U16BE(0x1234).Str("name").Zeros(3);
//   tempDir.Write("x.orb", w.Bytes());

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class ByteWriter {
public:
    ByteWriter &U8(uint8_t v);
    ByteWriter &U16LE(uint16_t v);
    ByteWriter &U16BE(uint16_t v);
    ByteWriter &U32LE(uint32_t v);
    ByteWriter &U32BE(uint32_t v);
    ByteWriter &I16LE(int16_t v) { return U16LE(static_cast<uint16_t>(v)); }
    ByteWriter &I16BE(int16_t v) { return U16BE(static_cast<uint16_t>(v)); }
    ByteWriter &I32LE(int32_t v) { return U32LE(static_cast<uint32_t>(v)); }
    ByteWriter &I32BE(int32_t v) { return U32BE(static_cast<uint32_t>(v)); }
    // Either order, chosen at run time (fixtures made for both byte orders).
    ByteWriter &U16(uint16_t v, bool bigEndian) { return bigEndian ? U16BE(v) : U16LE(v); }
    ByteWriter &U32(uint32_t v, bool bigEndian) { return bigEndian ? U32BE(v) : U32LE(v); }
    // The characters of `s`, without a terminator.
    ByteWriter &Str(const std::string &s);
    // A four-character code as it appears in files: its characters in order.
    ByteWriter &Tag(const char (&code)[5]);
    ByteWriter &Bytes(const std::vector<uint8_t> &bytes);
    ByteWriter &Zeros(size_t count) { return Fill(count, 0); }
    ByteWriter &Fill(size_t count, uint8_t value);

    // Overwrites 4 bytes at `offset` (to patch sizes and offsets once they are known).
    ByteWriter &PatchU32LE(size_t offset, uint32_t v);
    ByteWriter &PatchU32BE(size_t offset, uint32_t v);

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t> &Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Little-endian numbers appended to bytes held in a string (the RIFF fixtures).
inline void Put16(std::string &out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string &out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace testsupport
