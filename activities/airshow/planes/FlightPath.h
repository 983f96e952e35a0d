#pragma once
// FlightPath: a list of motion segments played a number of times: a resource path ('ASP ', read
// afresh each time it is queued) or one built in code (id 0). The repeat count is the number of
// plays still owed; kForever plays until the loop is broken.

#include "activities/airshow/planes/PathSegment.h"
#include "framework/core/FourCharCode.h"

#include <cstdint>
#include <optional>
#include <vector>

class XInStream;

class FlightPath {
public:
    static constexpr int32_t kForever = 999;
    static constexpr uint32_t kResourceType = MakeFourCharCode("ASP ");

    explicit FlightPath(int32_t id = 0, int32_t repeatCount = 1)
        : id_(id), repeatCount_(repeatCount) {}

    // Replaces the segments with those of the 'ASP ' resource of the id. A missing or damaged
    // resource keeps what could be read (a record cut short ends the path at the last whole
    // one) and says so in the debug log: a plane steps on every tick and must never stall.
    void Load();
    // Reads segment records to the end of the stream, with the same care.
    void Read(XInStream &in);
    void Append(const PathSegment &segment) { segments_.push_back(segment); }

    // The segment at the cursor, then one on; none at the end of the list.
    std::optional<PathSegment> Next();
    // At the end of the list: starts again when plays are owed (one play fewer unless for
    // ever); false when the path is done. A path without segments is always done.
    bool Rewind();
    // The path ends after its last segment.
    void BreakLoop() { repeatCount_ = 0; }

    int32_t GetId() const { return id_; }
    int32_t GetRepeatCount() const { return repeatCount_; }
    int32_t GetCursor() const { return cursor_; }
    const std::vector<PathSegment> &GetSegments() const { return segments_; }

private:
    int32_t id_;
    int32_t repeatCount_;
    int32_t cursor_ = 0;
    std::vector<PathSegment> segments_;
};
