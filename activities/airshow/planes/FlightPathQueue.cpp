/*
 * Chains paths into one stream of segments: NextSegment drains the current path, rewinds it while
 * plays are owed, then takes the front of the queue. A path that repeats for ever holds back those
 * behind it until BreakLoop or Clear.
 */
#include "activities/airshow/planes/FlightPathQueue.h"

void FlightPathQueue::QueuePath(std::unique_ptr<FlightPath> path) {
    if (!path) {
        return;
    }
    // Load empties the list first, so a path built in code (id 0) must skip it.
    if (path->GetId() != 0) {
        path->Load();
    }
    queued_.push_back(std::move(path));
}

std::optional<PathSegment> FlightPathQueue::NextSegment() {
    for (;;) {
        if (!current_) {
            if (queued_.empty()) {
                return std::nullopt;
            }
            current_ = std::move(queued_.front());
            queued_.pop_front();
            if (current_->GetSegments().empty() && current_->GetId() != 0) {
                current_->Load();
            }
        }
        if (std::optional<PathSegment> segment = current_->Next()) {
            return segment;
        }
        // Rewind refuses an empty path, so a path read as empty cannot loop here for ever.
        if (!current_->Rewind()) {
            current_.reset();
        }
    }
}

void FlightPathQueue::BreakLoop() {
    if (current_) {
        current_->BreakLoop();
    }
}

void FlightPathQueue::Clear() {
    current_.reset();
    queued_.clear();
}
