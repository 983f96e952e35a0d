/*
 * Fills a path from its resource or a stream and deals the segments out through a cursor. Next
 * gives nothing at the end of the list; only then should Rewind be called, as it uses up one play.
 */
#include "activities/airshow/planes/FlightPath.h"

#include "framework/core/XInHandleStream.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"

#include <string>

void FlightPath::Load() {
    segments_.clear();
    cursor_ = 0;
    try {
        XInHandleStream in(kResourceType, id_, 0, false);
        Read(in);
    } catch (const CException &error) {
        platform::DebugLog("Flight path " + std::to_string(id_) + " not read: " + error.what() +
                           "\n");
    }
}

void FlightPath::Read(XInStream &in) {
    segments_.clear();
    cursor_ = 0;
    int32_t records = 0;
    try {
        while (!in.AtEnd()) {
            // A record cut short throws before push_back runs, so no partial segment joins the
            // list.
            segments_.push_back(PathSegment::Read(in));
            ++records;
        }
    } catch (const CException &) {
        platform::DebugLog("Flight path " + std::to_string(id_) + " cut short after " +
                           std::to_string(records) + " whole records\n");
    }
}

std::optional<PathSegment> FlightPath::Next() {
    if (cursor_ < 0 || cursor_ >= static_cast<int32_t>(segments_.size())) {
        return std::nullopt;
    }
    return segments_[static_cast<size_t>(cursor_++)];
}

bool FlightPath::Rewind() {
    if (segments_.empty()) {
        return false;
    }
    // A count of 2 gives two plays: the first Rewind leaves 1 and restarts, the second leaves 0
    // and ends.
    if (repeatCount_ != kForever) {
        --repeatCount_;
        if (repeatCount_ <= 0) {
            return false;
        }
    }
    cursor_ = 0;
    return true;
}
