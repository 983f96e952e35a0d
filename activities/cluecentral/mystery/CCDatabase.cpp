/*
 * Searches a population held as one resource of variable-length records and keeps the finds as a
 * list to step through. The constructor checks the records and notes the byte offset of each;
 * SearchPopulation tests every noted record, stores the offsets of those that match in matches_
 * and can plot them on a map. NextMatch, PreviousMatch, GetMatch and FindMatchAt then turn stored
 * offsets back into pointers, moving or reading the shared cursor_. Those pointers lead into the
 * resource itself, so the caller must hold Lock while asking for and using them; without it the
 * answer is null.
 */
#include "activities/cluecentral/mystery/CCDatabase.h"

#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "framework/core/XLockable.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XResource.h"
#include "framework/media/ZRaster.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "text/ModulePalette.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr int32_t kFirstColour = 9;
constexpr int32_t kColourCount = 247;
constexpr int32_t kNameSizeAt = 24;
constexpr int32_t kTypeAt = 5;

// Indexes into the type colours, by type 0 to 41: white, black, red, green, blue, pink,
// purple, grey.
constexpr std::array<uint8_t, 42> kTypeColourOf = {0, 7, 1, 1, 7, 7, 7, 7, 4, 2, 6, 2, 0, 3,
                                                   4, 5, 3, 1, 0, 4, 2, 1, 0, 3, 5, 4, 5, 1,
                                                   0, 6, 2, 1, 4, 6, 3, 5, 1, 0, 5, 3, 6, 2};
constexpr uint8_t kTypeRgb[8][3] = {{255, 255, 255}, {0, 0, 0},      {255, 0, 0},
                                    {0, 255, 0},     {0, 0, 255},    {247, 132, 255},
                                    {155, 24, 218},  {128, 128, 128}};

// The high byte comes first: bytes 1 and 44 give 300.
uint16_t RecordNumber(const uint8_t *record) {
    return static_cast<uint16_t>(record[0] << 8 | record[1]);
}

// The criteria made ready for testing many records: each pair with a value becomes one
// condition on the record's bytes, so a search asks nothing twice per record.
class Conditions {
public:
    explicit Conditions(std::span<const int32_t> criteria) {
        // Criteria are pairs of attribute and value. A value of 0 asks nothing and adds no
        // condition, and a last entry without a partner is ignored.
        for (size_t i = 0; i + 1 < criteria.size(); i += 2) {
            const int32_t value = criteria[i + 1];
            if (value == 0) {
                continue;
            }
            Condition &condition = conditions_.emplace_back();
            const int32_t column = MapAttribute(criteria[i]);
            if (column == -2) {
                condition.kind = Condition::kType;
                // The category is worked out once for each possible type byte, so testing a record
                // is a single lookup. Bytes from 128 up stand for negative types, 255 for -1.
                for (size_t b = 0; b < condition.types.size(); ++b) {
                    condition.types[b] =
                        CCMystery::InCategory(static_cast<int8_t>(b), value) ? 1 : 0;
                }
            } else if (column == 14) {
                condition.code = CCMystery::BestFriendCode(value);
                // A code of 0 must become kNever, or it would match every record whose four code
                // bytes are zero.
                condition.kind = condition.code != 0 ? Condition::kFriend : Condition::kNever;
            } else if (column >= 0 && column <= 12 && value >= INT8_MIN && value <= INT8_MAX) {
                // Attribute bytes are signed: a byte of 128 or more is a negative value.
                condition.kind = Condition::kByte;
                // Columns 0 to 12 lie in bytes 7 to 19 of the record. A value of -1 is compared as
                // byte 255, while 200 does not fit a signed byte and stays kNever.
                condition.at = static_cast<size_t>(column) + 7;
                condition.byte = static_cast<uint8_t>(value);
            }
        }
    }

    // The record's fixed part must be there.
    bool Hold(const uint8_t *record) const {
        // All conditions must hold, so a search without any finds everyone.
        for (const Condition &condition : conditions_) {
            bool holds = false;
            switch (condition.kind) {
            case Condition::kByte:
                holds = record[condition.at] == condition.byte;
                break;
            case Condition::kType:
                holds = condition.types[record[kTypeAt]] != 0;
                break;
            case Condition::kFriend:
                // Each byte is widened before the shift, since a plain int would overflow for a
                // first byte of 128 or more.
                holds = (static_cast<uint32_t>(record[20]) << 24 |
                         static_cast<uint32_t>(record[21]) << 16 |
                         static_cast<uint32_t>(record[22]) << 8 | record[23]) == condition.code;
                break;
            case Condition::kNever:
                break;
            }
            if (!holds) {
                return false;
            }
        }
        return true;
    }

private:
    struct Condition {
        // Unknown attributes and values no person can have match no one.
        enum Kind : uint8_t { kByte, kType, kFriend, kNever } kind = kNever;
        size_t at = 0;
        uint8_t byte = 0;
        uint32_t code = 0;
        std::array<uint8_t, 256> types{};
    };

    std::vector<Condition> conditions_;
};

} // namespace

uint8_t CCDatabase::FindDotColour() {
    return FindNearestPaletteIndex(8, 248, 35, kFirstColour, kColourCount);
}

// matches_ gets its full size here and FindRecordStarts stops at the same kMaxRecords, which is
// why a search can store its finds without checking for room.
CCDatabase::CCDatabase() : matches_(kMaxRecords, -1) {
    dotColour_ = FindDotColour();
    dotEdgeColour_ = FindNearestPaletteIndex(4, 124, 17, kFirstColour, kColourCount);
    for (size_t i = 0; i < typeColours_.size(); ++i) {
        typeColours_[i] = FindNearestPaletteIndex(kTypeRgb[i][0], kTypeRgb[i][1], kTypeRgb[i][2],
                                                  kFirstColour, kColourCount);
    }
    if (FindResourceInChain(kResourceType, kResourceId) == 0) {
        return;
    }
    try {
        resource_.reset(NewResource(kResourceType, kResourceId));
        resourceSize_ = std::max(resource_->GetSize(), 0);
        FindRecordStarts();
    } catch (const CException &error) {
        // An unreadable population is no population: the searches find no one.
        platform::DebugLog(std::string("The population cannot be read: ") + error.what() + "\n");
        // All three are reset together, so that no offsets remain without the data they point
        // into.
        resource_.reset();
        resourceSize_ = 0;
        recordStarts_.clear();
    }
}

CCDatabase::~CCDatabase() = default;

// Each record's start follows from the name size of the one before, so nothing after a damaged
// record can be located and the first fault ends the list. The starts come out in ascending order,
// which GetRecordAt's binary search needs.
void CCDatabase::FindRecordStarts() {
    XLocker lock(*resource_);
    const auto *data = static_cast<const uint8_t *>(resource_->GetData());
    if (data == nullptr) {
        resourceSize_ = 0;
        return;
    }
    recordStarts_.reserve(kMaxRecords);
    int32_t at = 0;
    while (at < resourceSize_ && static_cast<int32_t>(recordStarts_.size()) < kMaxRecords) {
        const int32_t left = resourceSize_ - at;
        const char *fault = nullptr;
        int32_t nameSize = 0;
        if (left < kFixedBytes) {
            fault = "its fixed part runs past the end";
        } else {
            nameSize = data[at + kNameSizeAt];
            if (left - kFixedBytes < nameSize) {
                // A name size of 0 fails the next test too, because even an empty name needs its
                // closing zero.
                fault = "its name runs past the end";
            } else if (std::memchr(data + at + kFixedBytes, 0, static_cast<size_t>(nameSize)) ==
                       nullptr) {
                fault = "its name has no closing zero";
            }
        }
        if (fault != nullptr) {
            platform::DebugLog("The population ends at record " +
                               std::to_string(recordStarts_.size() + 1) + " (byte " +
                               std::to_string(at) + "): " + fault + ".\n");
            break;
        }
        recordStarts_.push_back(at);
        at += kFixedBytes + nameSize;
    }
}

void CCDatabase::Lock() {
    if (resource_) {
        resource_->Lock();
        ++lockCount_;
    }
}

void CCDatabase::Unlock() {
    // The count covers only locks taken through Lock, so a surplus Unlock cannot release one held
    // by a running search.
    if (resource_ && lockCount_ > 0) {
        --lockCount_;
        resource_->Unlock();
    }
}

const uint8_t *CCDatabase::Data() const {
    if (!resource_ || !resource_->IsLocked()) {
        return nullptr;
    }
    return static_cast<const uint8_t *>(resource_->GetData());
}

uint8_t CCDatabase::GetTypeColour(int32_t type) const {
    // Types outside the table, negative ones included, take the colour of type 0. Type 8, for
    // example, has index 4, blue.
    const size_t index = type >= 0 && type < static_cast<int32_t>(kTypeColourOf.size())
                             ? static_cast<size_t>(type)
                             : 0;
    return typeColours_[kTypeColourOf[index]];
}

void CCDatabase::ResetResults() {
    std::fill(matches_.begin(), matches_.end(), -1);
    // cursor_ counts from 1. With steppedBack_ at 0 it is the place NextMatch returns next; with 1
    // it rests on the match last returned, and NextMatch must first move past it.
    cursor_ = 1;
    matchCount_ = 0;
    steppedBack_ = 0;
}

bool CCDatabase::RecordMatches(std::span<const uint8_t> record, std::span<const int32_t> criteria) {
    // The last byte a condition can read is 23, so 24 bytes are enough.
    return record.size() >= static_cast<size_t>(kNameSizeAt) &&
           Conditions(criteria).Hold(record.data());
}

CCDatabase::DotStyle CCDatabase::ReadDotStyle() {
    const platform::Host *host = platform::GetHost();
    if (host == nullptr || !host->IsKeyDown(platform::VK_SHIFT)) {
        // Shift alone gives wide dots and Shift with Alt colours by type; Alt without Shift
        // changes nothing.
        return DotStyle::kSingle;
    }
    return host->IsKeyDown(platform::VK_MENU) ? DotStyle::kByType : DotStyle::kWide;
}

int32_t CCDatabase::SearchPopulation(std::span<const int32_t> criteria, XPixMapAnimation *map,
                                     bool redraw, MCluePane *pane) {
    ResetResults();
    XPixelMap *pixels = map != nullptr ? map->GetPixelMap() : nullptr;
    // The pixels are locked only if there is a map, and stay locked until the search returns
    // because raster points into them.
    std::optional<XLocker> pixelLock;
    ZRaster raster;
    if (pixels != nullptr) {
        pixelLock.emplace(*pixels);
        raster = ZRaster::Of(pixels->GetPixelRows());
    }
    if (!resource_) {
        return 0;
    }
    XLocker lock(*resource_);
    const uint8_t *data = Data();
    if (data == nullptr) {
        return 0;
    }
    const Conditions conditions(criteria);
    DotStyle style = ReadDotStyle();
    // Every start was checked to hold a whole record when the database was made.
    for (size_t s = 0; s < recordStarts_.size(); ++s) {
        const uint8_t *record = data + recordStarts_[s];
        if (!conditions.Hold(record)) {
            continue;
        }
        matches_[static_cast<size_t>(matchCount_)] = recordStarts_[s];
        ++matchCount_;
        if (raster.IsValid()) {
            // The dot's cell follows from the record's place in the resource, but FindMatchAt
            // looks for the number stored in the record, so record n must be the nth.
            PlotMatch(raster, static_cast<int32_t>(s), style, record);
        }
        if (redraw && map != nullptr && matchCount_ % kRedrawEvery == 0) {
            map->Invalidate(false);
            if (pane != nullptr) {
                pane->RedrawNow();
            }
            // The keys are read again after each batch, so the dot style can change while a search
            // runs.
            style = ReadDotStyle();
        }
    }
    return matchCount_;
}

void CCDatabase::PlotMatch(const ZRaster &raster, int32_t position, DotStyle style,
                           const uint8_t *record) const {
    // With 100 columns, position 249 is column 49 of row 2 and lands on pixel (99, 5). Both
    // coordinates are at least 1, so the wide dot's pixels to the left and above stay on the map.
    const int32_t x = 2 * (position % kMapColumns) + 1;
    const int32_t y = 2 * (position / kMapColumns) + 1;
    // The map is 200 x 64 for 3125 people; a smaller one loses the dots that do not fit.
    if (x >= raster.width || y >= raster.height) {
        return;
    }
    switch (style) {
    case DotStyle::kSingle:
        *raster.Pixel(x, y) = dotColour_;
        break;
    case DotStyle::kWide:
        *raster.Pixel(x, y) = dotColour_;
        *raster.Pixel(x - 1, y) = dotEdgeColour_;
        *raster.Pixel(x, y - 1) = dotEdgeColour_;
        *raster.Pixel(x - 1, y - 1) = dotEdgeColour_;
        break;
    case DotStyle::kByType:
        *raster.Pixel(x, y) = GetTypeColour(static_cast<int8_t>(record[kTypeAt]));
        break;
    }
}

const uint8_t *CCDatabase::NextMatch(int32_t *offset) {
    // With three matches, two calls return 1 and 2 and leave the cursor at 3. PreviousMatch then
    // returns 1 with the cursor on it, and the next call moves to 2 and returns that.
    if (steppedBack_ != 0) {
        ++cursor_;
    }
    const int32_t entry =
        cursor_ >= 1 && cursor_ <= kMaxRecords ? matches_[static_cast<size_t>(cursor_ - 1)] : -1;
    if (offset != nullptr) {
        *offset = entry;
    }
    if (cursor_ >= 1 && cursor_ <= matchCount_) {
        ++cursor_;
        steppedBack_ = 0;
        return GetRecordAt(entry);
    }
    return nullptr;
}

const uint8_t *CCDatabase::PreviousMatch(int32_t *offset) {
    // A step back from the first place stays there: a cursor of 0 would make the next step
    // forward read before the list.
    if (steppedBack_ == 0 && cursor_ > 1) {
        --cursor_;
    }
    if (cursor_ > 1) {
        --cursor_;
        const int32_t entry = matches_[static_cast<size_t>(cursor_ - 1)];
        if (offset != nullptr) {
            *offset = entry;
        }
        steppedBack_ = 1;
        return GetRecordAt(entry);
    }
    if (offset != nullptr) {
        *offset = -1;
    }
    return nullptr;
}

const uint8_t *CCDatabase::GetMatch(int32_t n) {
    if (n < 1 || n > matchCount_) {
        return nullptr;
    }
    // Reads a match by its place without moving the cursor.
    return GetRecordAt(matches_[static_cast<size_t>(n - 1)]);
}

void CCDatabase::SetCursor(int32_t n) {
    // One past the last match is allowed, as that is where NextMatch leaves the cursor after
    // returning it.
    if (n >= 1 && n <= matchCount_ + 1) {
        cursor_ = n;
    }
}

const uint8_t *CCDatabase::FindMatchAt(const XPoint &point, int32_t *position) {
    const uint8_t *data = Data();
    // Negative points are refused first because division rounds toward zero and would put -1 in
    // the first cell.
    if (data == nullptr || point.x < 0 || point.y < 0) {
        return nullptr;
    }
    // The reverse of PlotMatch: with 100 columns, pixel (99, 5) gives 2 * 100 + 49 + 1 = 250.
    // Either pixel of a cell in each direction gives the same number.
    const int32_t wanted = (point.y / 2) * kMapColumns + point.x / 2 + 1;
    for (int32_t i = 0; i < matchCount_; ++i) {
        const int32_t entry = matches_[static_cast<size_t>(i)];
        if (RecordNumber(data + entry) == wanted) {
            if (position != nullptr) {
                *position = i + 1;
            }
            cursor_ = i + 1;
            // The cursor now rests on the match returned, so NextMatch goes on to the one after
            // it.
            steppedBack_ = 1;
            return data + entry;
        }
    }
    return nullptr;
}

const uint8_t *CCDatabase::GetRecordAt(int32_t offset) {
    const uint8_t *data = Data();
    // Only an offset noted as a record start is accepted, which also turns the -1 of an unused
    // entry into null.
    if (data == nullptr ||
        !std::binary_search(recordStarts_.begin(), recordStarts_.end(), offset)) {
        return nullptr;
    }
    return data + offset;
}
