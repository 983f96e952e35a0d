#pragma once
// What the fuzz targets' own checks share: a check whose failure is a finding (it stops the
// fuzzer on the spot), and reading a resource's 32-bit number in either byte order.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzsupport {

inline void Check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

inline int32_t ReadInt(const std::vector<uint8_t> &bytes, size_t at, bool bigEndian) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        const uint32_t byte = bytes[at + i];
        value |= bigEndian ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    return static_cast<int32_t>(value);
}

} // namespace fuzzsupport
