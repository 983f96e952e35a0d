#pragma once
// MediaRecord: checks on a player record while it is read, before any storage is taken: counts
// against the bytes the stream still holds, held-picture indices rising and below the item count.
// A refused record throws XDomainException.

#include <cstdint>
#include <memory>
#include <vector>

class XInStream;
class XPixelMap;

class MediaRecord {
public:
    struct PictureEntry {
        int32_t index;
        std::unique_ptr<XPixelMap> picture;
    };

    // A count: not negative, and its `each`-byte entries still in the stream.
    static int32_t ReadCount(XInStream &stream, uint32_t each, const char *what);
    // The held-picture list (count, then index and pixel-map record each), checked against
    // `itemCount`.
    static std::vector<PictureEntry> ReadPictureList(XInStream &stream, int32_t itemCount);
};
