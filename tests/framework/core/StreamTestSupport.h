#pragma once
// Helpers shared by the stream tests: handles made from fixture bytes and back.

#include "framework/core/XMemHandle.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline XMemHandle HandleOf(const std::vector<uint8_t> &bytes) {
    XMemHandle h(static_cast<int32_t>(bytes.size()), 0);
    if (!bytes.empty()) {
        std::memcpy(h.GetPtr(), bytes.data(), bytes.size());
    }
    return h;
}

inline std::vector<uint8_t> BytesOf(const XMemHandle &h) {
    const auto *p = reinterpret_cast<const uint8_t *>(h.GetPtr());
    return std::vector<uint8_t>(p, p + h.GetSize());
}
