#pragma once
// CCDistributionGrid: the distribution map of the search results, a 200 x 64 picture on which
// the search dotted every match (cell (c, r) centred at pixel (2c + 1, 2r + 1)). A press starts
// a walk that spirals outward from the pressed cell, one cell every timer tick, leaving a
// three-cell trail (colours 18, 19, 20; a cell the trail leaves turns 126), until the head
// lands on a dot: that suspect becomes the display's current match. A walk that finds nothing
// in 144 ticks ends with its trail erased.
//
// Where the next cell of the spiral would leave the map, the head jumps to the next side of
// the spiral that lies on the map. When no side is left on the map the whole map has been
// walked and the walk ends as one that found nothing, so no cell outside the map is written.
//
// The map's pixel map stays locked for the whole walk; every way a walk ends unlocks it.

#include "framework/core/XPoint.h"
#include "framework/core/XTimer.h"
#include "framework/display/XPixMapAnimation.h"

#include <array>
#include <cstdint>
#include <optional>

class MResultsBrowser;
struct ZRaster;

class CCDistributionGrid : public XPixMapAnimation, public XTimer {
public:
    static constexpr int32_t kPeriodMs = 5;
    static constexpr int32_t kMaxTicks = 144;
    static constexpr uint8_t kHeadColour = 18;
    static constexpr uint8_t kSecondColour = 19;
    static constexpr uint8_t kTailColour = 20;
    static constexpr uint8_t kWalkedColour = 126;

    enum Direction : int32_t { kUp = 0, kLeft = 1, kDown = 2, kRight = 3 };

    // The display (not owned, may be null) is told the point of every find.
    CCDistributionGrid(XPixelMap *map, bool owned, XAnimationLayer *layer,
                       MResultsBrowser *display);
    ~CCDistributionGrid() override;

    // Starts a walk from the pressed cell (a running one is stopped first); always taken.
    bool HandleMouseDown(const XEvent &event) override;
    // One step of the walk.
    void Fire() override;
    // Ends a running walk: its trail erased, the map unlocked.
    void StopWalk();

    bool IsWalking() const { return !IsSuspended(); }
    int32_t GetStepCount() const { return stepCount_; }
    // Head, second and tail, in map pixels.
    const std::array<XPoint, 3> &GetTrail() const { return trail_; }
    // The map point of the last find, kept until the next press.
    const std::optional<XPoint> &GetLastFind() const { return lastFind_; }
    uint8_t GetMatchColour() const { return matchColour_; }

private:
    bool IsMatch(const XPoint &point) const;
    void SetCell(const XPoint &point, uint8_t colour) const;
    // Moves the head one cell along the spiral; false when no cell of the map is left.
    bool StepSpiral();
    bool Jump();
    void EndWalk();
    void Found(const XPoint &point);
    ZRaster Raster() const;

    MResultsBrowser *display_;
    int32_t stepCount_ = 0;
    std::array<XPoint, 3> trail_{};
    int32_t top_ = 0;
    int32_t left_ = 0;
    int32_t bottom_ = 0;
    int32_t right_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t direction_ = kUp;
    uint8_t matchColour_ = 0;
    std::optional<XPoint> lastFind_;
    // The walk holds one lock of the map's pixels.
    bool mapLocked_ = false;
};
