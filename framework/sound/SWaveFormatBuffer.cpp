/*
 * Copies at most 128 bytes of a wave's format record and remembers the reader's result.
 */
#include "framework/sound/SWaveFormatBuffer.h"

#include "framework/sound/WaveConversion.h"

int32_t SWaveFormatBuffer::Read(const void *image, size_t size) {
    status = ReadWaveFormatFromMemory(format.data(), format.size(), image, size);
    return status;
}
