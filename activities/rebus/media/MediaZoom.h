#pragma once
// MediaZoom: the iris zoom that closes a player's run. It shrinks the visible rectangle to
// nothing, then grows it back out to the player's bounds; the player shows its next picture while
// nothing is visible and schedules each tick.

#include "framework/core/XRect.h"

#include <cstdint>
#include <memory>

class MediaZoom {
public:
    // What one tick did.
    enum class Tick { Shrank, Emptied, Grew, Done };

    // A zoom over `bounds`, shrinking first; `continues` says whether the run goes on after it.
    void Start(const XRect &bounds, bool continues);
    // Moves the rectangle by `step` on each side; Done when it has grown back to `bounds`, and
    // the zoom is over.
    Tick Advance(const XRect &bounds, int32_t step);
    void Stop() { rect_.reset(); }

    bool IsRunning() const { return rect_ != nullptr; }
    bool Continues() const { return continues_; }
    // The visible part while the zoom runs; null otherwise.
    const XRect *GetRect() const { return rect_.get(); }

private:
    std::unique_ptr<XRect> rect_;
    bool shrinking_ = true;
    bool continues_ = true;
};
