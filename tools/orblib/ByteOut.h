#pragma once
// Appends numbers to a byte vector in either byte order: the one writer the tools' resource
// writers (archives, 'ANIM', 'MSR ', sounds) share.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orb {

class ByteOut {
public:
    explicit ByteOut(std::vector<uint8_t> &out, bool bigEndian = false)
        : out_(out), big_(bigEndian) {}

    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) { Put(v, 2); }
    void U32(uint32_t v) { Put(v, 4); }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Fill(size_t count, uint8_t v) { out_.insert(out_.end(), count, v); }
    void Append(const std::vector<uint8_t> &more) {
        out_.insert(out_.end(), more.begin(), more.end());
    }

private:
    void Put(uint32_t v, int count) {
        for (int i = 0; i < count; ++i) {
            const int shift = big_ ? 8 * (count - 1 - i) : 8 * i;
            U8(static_cast<uint8_t>(v >> shift));
        }
    }

    std::vector<uint8_t> &out_;
    bool big_;
};

} // namespace orb
