#pragma once
// SWaveFormatBuffer: room for a wave's 'fmt ' chunk and the result of reading it, kept on the
// stack by the code that plays or converts a wave image.

#include <array>
#include <cstddef>
#include <cstdint>

struct SWaveFormatBuffer {
    static constexpr size_t kCapacity = 128;

    // 1 until a read is done, then the reader's result.
    int32_t status = 1;
    std::array<uint8_t, kCapacity> format{};

    // Reads the image's format (ReadWaveFormatFromMemory); the result is also kept in status.
    int32_t Read(const void *image, size_t size);
    const uint8_t *Format() const { return format.data(); }
};
