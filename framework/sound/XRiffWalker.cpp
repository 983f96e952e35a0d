/*
 * Searches one level of a RIFF image at a time, going from header to header and never descending
 * into a form by itself. FindWaveChunks makes the descent: the WAVE form it finds first gives the
 * byte range in which 'fmt ' and 'data' are then looked up. Both lookups start at the form's first
 * sub-chunk, so the two may stand in either order.
 */
#include "framework/sound/XRiffWalker.h"

#include "framework/core/XStreamable.h"

#include <algorithm>

namespace {

constexpr uint32_t kRiff = MakeFourCharCode("RIFF");
constexpr uint32_t kList = MakeFourCharCode("LIST");
constexpr size_t kHeaderSize = 8;

} // namespace

int32_t XRiffWalker::Find(size_t start, size_t end, uint32_t id, uint32_t formType,
                          XRiffChunk *out) const {
    end = std::min(end, size_);
    uint64_t at = start;
    // Each pass moves on by at least the 8 header bytes, so a chunk of size 0 cannot stall the
    // loop.
    while (at + kHeaderSize <= end) {
        const uint8_t *header = bytes_ + at;
        XRiffChunk chunk;
        chunk.id = riff::GetId(header);
        chunk.declaredSize = riff::GetLE32(header + 4);
        // A chunk at 12 with size 5 has its data from 20 to 25, and the next header is read at 26.
        const uint64_t dataStart = at + kHeaderSize;
        const uint64_t dataEnd = dataStart + chunk.declaredSize;
        const bool isForm = chunk.id == kRiff || chunk.id == kList;
        if (chunk.id == id && (!isForm || formType == 0 || dataStart + 4 <= end)) {
            uint64_t payload = dataStart;
            if (isForm && dataStart + 4 <= end && chunk.declaredSize >= 4) {
                chunk.formType = riff::GetId(bytes_ + dataStart);
                payload += 4;
            }
            if (!isForm || formType == 0 || chunk.formType == formType) {
                chunk.dataOffset = static_cast<size_t>(payload);
                // With 50 bytes held, data at 44 and a declared size of 100, dataSize is 6 and
                // truncated is set.
                const uint64_t held = std::min<uint64_t>(dataEnd, size_);
                chunk.dataSize = held > payload ? static_cast<size_t>(held - payload) : 0;
                chunk.truncated = dataEnd > size_;
                if (out != nullptr) {
                    *out = chunk;
                }
                return 0;
            }
        }
        // The next chunk starts after the data and its pad byte.
        at = dataEnd + (chunk.declaredSize & 1u);
    }
    return kChunkNotFound;
}

int32_t XRiffWalker::FindRiff(uint32_t formType, XRiffChunk *out) const {
    return Find(0, size_, kRiff, formType, out);
}

int32_t XRiffWalker::FindChunk(const XRiffChunk &parent, uint32_t id, XRiffChunk *out) const {
    return Find(parent.dataOffset, parent.dataOffset + parent.dataSize, id, 0, out);
}

int32_t FindWaveChunks(const void *bytes, size_t size, XWaveChunks *out) {
    XRiffWalker walker(bytes, size);
    XWaveChunks chunks;
    int32_t error = walker.FindRiff(MakeFourCharCode("WAVE"), &chunks.riff);
    if (error == 0) {
        error = walker.FindChunk(chunks.riff, MakeFourCharCode("fmt "), &chunks.format);
    }
    if (error == 0) {
        error = walker.FindChunk(chunks.riff, MakeFourCharCode("data"), &chunks.data);
    }
    // On failure the caller's structure keeps its old contents.
    if (error == 0 && out != nullptr) {
        *out = chunks;
    }
    return error;
}
