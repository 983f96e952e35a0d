/*
 * Reads the counts and picture list of a player record and throws as soon as a value can't be
 * right. ReadPictureList takes its length through ReadCount, then reads index and picture pairs in
 * stream order and hands the caller entries it owns. The only lasting effect is on the stream,
 * which a throw leaves part way through the record.
 */
#include "activities/rebus/media/MediaRecord.h"

#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/media/XPixelMap.h"

#include <string>

namespace {

// The least bytes a held picture takes in a record: its index, then the pixel-map record's
// version, width, height and one pixel.
constexpr uint32_t kLeastPictureBytes = 17;

} // namespace

int32_t MediaRecord::ReadCount(XInStream &stream, uint32_t each, const char *what) {
    const int32_t count = stream.ReadLong();
    // The product is taken in 64 bits: 300000000 entries of 17 bytes make 5100000000, which would
    // wrap to 805032704 in 32 bits and pass the limit below.
    const uint64_t bytes = static_cast<uint64_t>(count < 0 ? 0 : count) * each;
    if (count < 0 || bytes > static_cast<uint64_t>(INT32_MAX)) {
        throw XDomainException(std::string("A media record's ") + what + " count of " +
                               std::to_string(count) + " is out of range.");
    }
    stream.RequireAvailable(static_cast<uint32_t>(bytes));
    return count;
}

std::vector<MediaRecord::PictureEntry> MediaRecord::ReadPictureList(XInStream &stream,
                                                                    int32_t itemCount) {
    const int32_t count = ReadCount(stream, kLeastPictureBytes, "picture");
    if (count > itemCount) {
        throw XDomainException("A media record holds " + std::to_string(count) + " pictures for " +
                               std::to_string(itemCount) + " items.");
    }
    std::vector<PictureEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    // Starting at -1 admits index 0, and the strict comparison refuses duplicates: with 3 items, 0
    // then 2 passes, while 2 then 2 throws.
    int32_t last = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = stream.ReadLong();
        if (index <= last || index >= itemCount) {
            throw XDomainException("A media record's picture index " + std::to_string(index) +
                                   " is out of order or past its " + std::to_string(itemCount) +
                                   " items.");
        }
        last = index;
        std::shared_ptr<XPixelMap> picture = ReadPixelMapRecord(stream);
        entries.push_back({index, picture->Clone()});
    }
    return entries;
}
