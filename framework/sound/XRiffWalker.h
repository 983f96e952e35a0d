#pragma once
// Finds chunks in a RIFF image held in memory: the 'RIFF' form of a given type at the top
// level, then chunks inside it by id. Sound resources, wave conversion and the sound devices
// use it to reach a wave's 'fmt ' and 'data' chunks.
//
// A chunk is an id (four characters), a 32-bit little-endian size and that many data bytes,
// followed by one pad byte when the size is odd; the search steps over the pad byte, so a chunk
// after an odd-sized one is found where RIFF writers put it. A 'RIFF' or 'LIST' chunk begins its
// data with a form type, and its sub-chunks follow that.
//
// Nothing is trusted: a chunk's data size is cut to the bytes the image really holds (a
// truncated file still gives what is there), a header that does not fit ends the search, and
// sizes are added in 64 bits, so no chunk points outside the image.
//
// Ids are the framework's four-character codes, the first character in the high byte
// (MakeFourCharCode("fmt ")); in the file the characters stand in order.

#include "framework/core/FourCharCode.h"
#include <cstddef>
#include <cstdint>

namespace riff {

inline uint16_t GetLE16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetLE32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutLE16(uint8_t *p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLE32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}
// A four-character id as it stands in a file (characters in order).
inline uint32_t GetId(const uint8_t *p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline void PutId(uint8_t *p, uint32_t id) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(id >> (24 - 8 * i));
    }
}

} // namespace riff

struct XRiffChunk {
    uint32_t id = 0;
    uint32_t declaredSize = 0; // the size field (for 'RIFF' and 'LIST', the form type included)
    uint32_t formType = 0;     // 'RIFF' and 'LIST' only
    size_t dataOffset = 0;     // the data (for 'RIFF' and 'LIST', the first sub-chunk)
    size_t dataSize = 0;       // the data bytes the image holds, at most the declared size
    bool truncated = false;    // the image ends before the declared data does
};

class XRiffWalker {
public:
    // The error mmio reports for a chunk it cannot find; the sound code passes it on.
    static constexpr int32_t kChunkNotFound = 265;

    XRiffWalker(const void *bytes, size_t size)
        : bytes_(static_cast<const uint8_t *>(bytes)), size_(bytes != nullptr ? size : 0) {}

    // The first top-level 'RIFF' chunk whose form type is `formType`; 0 or kChunkNotFound.
    int32_t FindRiff(uint32_t formType, XRiffChunk *out) const;
    // The first chunk with the id among the parent's sub-chunks; 0 or kChunkNotFound.
    int32_t FindChunk(const XRiffChunk &parent, uint32_t id, XRiffChunk *out) const;

    const uint8_t *GetData(const XRiffChunk &chunk) const { return bytes_ + chunk.dataOffset; }
    size_t GetSize() const { return size_; }

private:
    // Walks the chunks from `start` up to `end`, for the first with the id (and, for a form,
    // the form type when `formType` is not 0).
    int32_t Find(size_t start, size_t end, uint32_t id, uint32_t formType, XRiffChunk *out) const;

    const uint8_t *bytes_;
    size_t size_;
};

// The 'fmt ' and 'data' chunks of a RIFF WAVE image.
struct XWaveChunks {
    XRiffChunk riff;
    XRiffChunk format;
    XRiffChunk data;
};

// Finds them; 0, or kChunkNotFound when the image is no RIFF WAVE or lacks either chunk.
int32_t FindWaveChunks(const void *bytes, size_t size, XWaveChunks *out);
