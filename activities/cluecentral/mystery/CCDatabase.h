#pragma once
// CCDatabase: the population the child searches in Clue Central ('SDB ' 700001), the list of
// the last search's matches, and a two-way cursor through that list for the results display.
//
// The resource is a plain run of up to 3125 records with no header. A record: the record
// number (2 bytes, big-endian, its place + 1), five portrait features (byte 5 is also the
// person's type, 1 to 41), attributes 1 to 13 (one signed byte each), the best friend's code
// (4 bytes, big-endian), the size n of the name field, and the name, closed by a zero within
// those n bytes. The resource comes from outside, so the records are checked once, when the
// database is made: a record whose fixed part or name field runs past the resource, or whose
// name has no closing zero within its field, ends the population there (and is logged). What
// is kept is a table of the record starts; every record address handed out comes from it, so
// nothing reads outside the resource whatever it holds.
//
// The match list holds byte offsets, not addresses, so it stays valid while the resource is
// unlocked; addresses are handed out only while it is locked (Lock, Unlock) and are null when
// it is not. Every match is plotted on the distribution map the moment it is found; Shift and
// Alt choose how (read from the host when the search starts and again at each on-screen
// refresh, not for every dot: the question can cost a round trip to the display server).
//
// Without the resource there are no records: searches find nothing and every step and lookup
// answers null.

#include "framework/core/FourCharCode.h"
#include "framework/core/XPoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class MCluePane;
class XPixMapAnimation;
class XResource;
struct ZRaster;

class CCDatabase {
public:
    static constexpr uint32_t kResourceType = MakeFourCharCode("SDB ");
    static constexpr int32_t kResourceId = 700001;
    static constexpr int32_t kMaxRecords = 3125;
    // Bytes before the name: number, features, attributes, best friend, name size.
    static constexpr int32_t kFixedBytes = 25;
    static constexpr int32_t kRedrawEvery = 30;
    static constexpr int32_t kMapColumns = 100;

    CCDatabase();
    virtual ~CCDatabase();
    CCDatabase(const CCDatabase &) = delete;
    CCDatabase &operator=(const CCDatabase &) = delete;

    void Lock();
    void Unlock();
    // Locks now held (0 without a population).
    int32_t GetLockCount() const { return lockCount_; }

    void ResetResults();
    // Runs the search with the criteria (attribute, value pairs; value 0 restricts nothing),
    // plotting each match on the map's pixel map (none: no plotting); with `redraw` the map is
    // refreshed on screen every 30 matches. Returns the match count.
    // With `redraw`, `pane` (may be null) is drawn now and then while the dots are plotted.
    int32_t SearchPopulation(std::span<const int32_t> criteria, XPixMapAnimation *map, bool redraw,
                             MCluePane *pane);
    // Whether the record (its fixed part at least) meets every pair of the criteria.
    static bool RecordMatches(std::span<const uint8_t> record, std::span<const int32_t> criteria);

    // The next or previous match and its offset (-1 with none), or null.
    const uint8_t *NextMatch(int32_t *offset);
    const uint8_t *PreviousMatch(int32_t *offset);
    // Match n (1-based), or null.
    const uint8_t *GetMatch(int32_t n);
    int32_t GetMatchCount() const { return matchCount_; }
    // Takes 1 to match count + 1 (the place after the last match); anything else is ignored.
    void SetCursor(int32_t n);
    int32_t GetCursor() const { return cursor_; }
    // The match whose record lies under the map point; its 1-based place in the match list
    // becomes the cursor and *position. Null, and nothing changed, when there is none.
    const uint8_t *FindMatchAt(const XPoint &point, int32_t *position);
    // The record starting at the offset, or null when no record starts there.
    const uint8_t *GetRecordAt(int32_t offset);

    // The records the resource holds (checked), and its size.
    int32_t GetRecordCount() const { return static_cast<int32_t>(recordStarts_.size()); }
    int32_t GetResourceSize() const { return resourceSize_; }
    uint8_t GetDotColour() const { return dotColour_; }
    // The palette index the search dots a match with: the one nearest to (8, 248, 35).
    static uint8_t FindDotColour();
    uint8_t GetDotEdgeColour() const { return dotEdgeColour_; }
    // The colour of a person's type (byte 5); a type outside 0 to 41 gets type 0's.
    uint8_t GetTypeColour(int32_t type) const;

private:
    enum class DotStyle { kSingle, kWide, kByType };

    // The resource's bytes, or null when there is none or it is not locked.
    const uint8_t *Data() const;
    void FindRecordStarts();
    static DotStyle ReadDotStyle();
    void PlotMatch(const ZRaster &raster, int32_t position, DotStyle style,
                   const uint8_t *record) const;

    std::unique_ptr<XResource> resource_;
    int32_t matchCount_ = 0;
    std::vector<int32_t> matches_;
    int32_t cursor_ = 1;
    int32_t resourceSize_ = 0;
    uint8_t dotColour_ = 0;
    uint8_t dotEdgeColour_ = 0;
    int32_t steppedBack_ = 0;
    std::array<uint8_t, 8> typeColours_{};
    // Offsets of the checked records, in order.
    std::vector<int32_t> recordStarts_;
    int32_t lockCount_ = 0;
};
