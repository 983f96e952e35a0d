/*
 * Reads a RIFF WAVE image through bounds-checked getters and a short chunk walk, repairs one in
 * the other byte order, and writes PCM headers. Nothing found is remembered: each DataSize or
 * SampleCount call walks the chunks again and follows what the buffer holds at that moment.
 * FixByteOrder depends on this, mending the chunk sizes first and then using the ordinary lookups
 * for the rest.
 */
#include "framework/sound/SWaveImage.h"

#include "framework/core/FourCharCode.h"
#include "framework/sound/SWaveFormatEx.h"
#include "framework/sound/XRiffWalker.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kFirstChunk = 12;
constexpr size_t kChunkHeader = 8;

void Swap16At(uint8_t *p) {
    std::swap(p[0], p[1]);
}

void Swap32At(uint8_t *p) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

} // namespace

uint16_t SWaveImage::Get16(size_t offset) const {
    return bytes != nullptr && offset + 2 <= size ? riff::GetLE16(bytes + offset) : 0;
}

uint32_t SWaveImage::Get32(size_t offset) const {
    return bytes != nullptr && offset + 4 <= size ? riff::GetLE32(bytes + offset) : 0;
}

uint8_t *SWaveImage::FindChunk(uint32_t id) const {
    if (bytes == nullptr) {
        return nullptr;
    }
    size_t offset = kFirstChunk;
    // Only the 8 header bytes are sure to lie inside the image; the payload of a chunk found here
    // may run past the end.
    for (int32_t n = 0; n < kMaxChunks && offset + kChunkHeader <= size; ++n) {
        uint8_t *header = bytes + offset;
        // Tested before the size, so a 'data' chunk of whatever length is found, but chunks behind
        // a long one are out of reach.
        if (riff::GetId(header) == id) {
            return header;
        }
        const auto payload = static_cast<int32_t>(riff::GetLE32(header + 4));
        // The longest payload stepped over is 64 - 4 = 60 bytes. Sizes of -4 to -1 count as 0, so
        // the walk still moves on by 8.
        if (payload < -4 || payload > kMaxSkippedPayload - 4) {
            return nullptr;
        }
        offset += kChunkHeader + static_cast<size_t>(std::max(payload, 0));
    }
    return nullptr;
}

uint8_t *SWaveImage::DataChunk() const {
    return FindChunk(MakeFourCharCode("data"));
}

uint8_t *SWaveImage::FactChunk() const {
    return FindChunk(MakeFourCharCode("fact"));
}

uint32_t SWaveImage::DataOffset() const {
    const uint8_t *chunk = DataChunk();
    return chunk != nullptr ? static_cast<uint32_t>(chunk - bytes + kChunkHeader) : 0;
}

uint32_t SWaveImage::DataSize() const {
    const uint8_t *chunk = DataChunk();
    if (chunk == nullptr) {
        return 0;
    }
    const size_t offset = static_cast<size_t>(chunk - bytes) + kChunkHeader;
    // For a 100-byte image with its payload at 44, held is 56, and a declared size of 1000 is
    // answered as 56.
    const size_t held = size > offset ? size - offset : 0;
    return static_cast<uint32_t>(std::min<size_t>(riff::GetLE32(chunk + 4), held));
}

uint32_t SWaveImage::SampleCount() const {
    const uint32_t align = BlockAlign();
    // Counts whole blocks, so a stereo pair is one, and 7 bytes at an align of 2 give 3.
    return align != 0 ? DataSize() / align : 0;
}

bool SWaveImage::IsMonoPcm() const {
    return bytes != nullptr && size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
           FormatTag() == 1 && Channels() == 1;
}

void SWaveImage::FixByteOrder(bool swapSamples) {
    if (bytes == nullptr || size < kFirstChunk || std::memcmp(bytes + 8, "EVAW", 4) != 0) {
        return;
    }
    // Restoring the form type marks the image as repaired: a second call returns above instead of
    // swapping everything back.
    std::memcpy(bytes + 8, "WAVE", 4);
    Swap32At(bytes + 4);
    // The RIFF size leaves out the first 8 bytes. The sums are 64-bit so that a size near 4 GB
    // cannot wrap round.
    const uint64_t end = std::min<uint64_t>(uint64_t{8} + riff::GetLE32(bytes + 4), size);
    uint64_t offset = kFirstChunk;
    while (offset + kChunkHeader <= end) {
        uint8_t *header = bytes + offset;
        const uint32_t id = riff::GetId(header);
        // Ids are compared in normal order; only the numbers are swapped. An unknown chunk ends
        // the walk with its size untouched.
        if (id != MakeFourCharCode("data") && id != MakeFourCharCode("fmt ") &&
            id != MakeFourCharCode("fact")) {
            break;
        }
        // Must come before the step below uses the size: 18 in the wrong order reads as 301989888.
        Swap32At(header + 4);
        if (id == MakeFourCharCode("data")) {
            break;
        }
        offset += kChunkHeader + riff::GetLE32(header + 4);
    }
    for (size_t at : {size_t{20}, size_t{22}, size_t{32}, size_t{34}}) {
        if (at + 2 <= size) {
            Swap16At(bytes + at);
        }
    }
    for (size_t at : {size_t{24}, size_t{28}}) {
        if (at + 4 <= size) {
            Swap32At(bytes + at);
        }
    }
    // Has to wait for the size repairs, since FactChunk steps by those sizes.
    if (uint8_t *fact = FactChunk(); fact != nullptr && fact + 12 <= bytes + size) {
        Swap32At(fact + 8);
    }
    // The bits field was swapped above, so this test sees its real value. An odd last data byte is
    // left as it is.
    if (swapSamples && BitsPerSample() > 8) {
        if (uint8_t *data = DataChunk(); data != nullptr) {
            uint8_t *samples = data + kChunkHeader;
            const uint32_t words = DataSize() / 2;
            for (uint32_t i = 0; i < words; ++i) {
                Swap16At(samples + 2 * i);
            }
        }
    }
}

int32_t SWaveImage::WritePcmHeader(uint8_t *dest, uint16_t channels, uint32_t rate, uint16_t bits,
                                   uint32_t dataBytes, FormatRecord record) {
    const auto format = SWaveFormatEx::Pcm(channels, rate, bits).ToBytes();
    const uint32_t formatBytes = record == FormatRecord::kFull ? SWaveFormatEx::kImageSize : 16;
    // The 28 bytes are 12 for the RIFF header and 8 each for the 'fmt ' and 'data' chunk headers,
    // giving 44 or 46 in total. dest must have room for them.
    const uint32_t headerBytes = 28 + formatBytes;
    riff::PutId(dest, MakeFourCharCode("RIFF"));
    // 1000 data bytes behind a 44-byte header give 1000 + 44 - 8 = 1036.
    riff::PutLE32(dest + 4, dataBytes + headerBytes - 8);
    riff::PutId(dest + 8, MakeFourCharCode("WAVE"));
    riff::PutId(dest + 12, MakeFourCharCode("fmt "));
    riff::PutLE32(dest + 16, formatBytes);
    // With 16 bytes the copy stops just before the extra size field.
    std::memcpy(dest + 20, format.data(), formatBytes);
    uint8_t *data = dest + 20 + formatBytes;
    riff::PutId(data, MakeFourCharCode("data"));
    riff::PutLE32(data + 4, dataBytes);
    return static_cast<int32_t>(headerBytes);
}
