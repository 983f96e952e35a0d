#pragma once
// FlightPathQueue: the path a plane flies now and the paths queued behind it.

#include "activities/airshow/planes/FlightPath.h"

#include <deque>
#include <memory>
#include <optional>

class FlightPathQueue {
public:
    // A resource path has its segments read afresh, then waits its turn.
    void QueuePath(std::unique_ptr<FlightPath> path);
    // The next segment of the current path, taking queued paths as paths end; none when every
    // path is done.
    std::optional<PathSegment> NextSegment();
    // The current path ends after its last segment.
    void BreakLoop();
    void Clear();

    FlightPath *GetCurrent() const { return current_.get(); }
    size_t GetQueuedCount() const { return queued_.size(); }
    const FlightPath &GetQueued(size_t index) const { return *queued_.at(index); }
    bool IsEmpty() const { return !current_ && queued_.empty(); }

private:
    std::unique_ptr<FlightPath> current_;
    std::deque<std::unique_ptr<FlightPath>> queued_;
};
