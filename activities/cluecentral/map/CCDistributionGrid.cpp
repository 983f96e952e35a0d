/*
 * Turns a press on the map into a timed search for the first dot a widening spiral meets.
 * HandleMouseDown locks the pixels, sets the trail and the four side limits and resumes the timer;
 * Fire then shifts the trail, lets StepSpiral or Jump move the head and tests the new cell.
 * EndWalk suspends the timer and unlocks the map, and Found passes the point on. Pixels can be
 * reached only while mapLocked_ is set, so the lock must come before the first test and the
 * erasing before EndWalk.
 */
#include "activities/cluecentral/map/CCDistributionGrid.h"

#include "activities/cluecentral/mystery/CCDatabase.h"
#include "activities/cluecentral/search/MResultsBrowser.h"
#include "framework/core/XEvent.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/ZRaster.h"

// The match colour comes from the same function that gives CCDatabase its dot colour, so the walk
// recognises what a search plotted. The two must not be changed apart.
CCDistributionGrid::CCDistributionGrid(XPixelMap *map, bool owned, XAnimationLayer *layer,
                                       MResultsBrowser *display)
    : XPixMapAnimation(map, owned, layer), XTimer(kPeriodMs, 1), display_(display),
      matchColour_(CCDatabase::FindDotColour()) {
    XRect bounds;
    GetBounds(bounds);
    width_ = bounds.Width();
    height_ = bounds.Height();
}

// Runs before the base classes go, while the map can still be reached to erase the trail and give
// back the lock.
CCDistributionGrid::~CCDistributionGrid() {
    StopWalk();
}

ZRaster CCDistributionGrid::Raster() const {
    XPixelMap *map = GetPixelMap();
    return map != nullptr && mapLocked_ ? ZRaster::Of(map->GetPixelRows()) : ZRaster{};
}

bool CCDistributionGrid::IsMatch(const XPoint &point) const {
    const ZRaster raster = Raster();
    return raster.IsValid() && raster.Bounds().Contains(point) &&
           *raster.Pixel(point.x, point.y) == matchColour_;
}

void CCDistributionGrid::SetCell(const XPoint &point, uint8_t colour) const {
    const ZRaster raster = Raster();
    if (raster.IsValid() && raster.Bounds().Contains(point)) {
        *raster.Pixel(point.x, point.y) = colour;
    }
}

bool CCDistributionGrid::HandleMouseDown(const XEvent &event) {
    StopWalk();
    lastFind_.reset();
    XPixelMap *map = GetPixelMap();
    if (map == nullptr) {
        return true;
    }
    XPoint p = event.GetWhere() - GetPosition();
    // Dots are centred on odd pixels, so both coordinates snap to the odd pixel of their cell: a
    // press at (46, 10) becomes (47, 11).
    p.x |= 1;
    p.y |= 1;
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) {
        return true;
    }
    map->Lock();
    mapLocked_ = true;
    trail_ = {p, p, p};
    direction_ = kUp;
    // The limits are the sides of the first ring, one cell away. From (101, 31) the head goes to
    // (101, 29), (99, 29), (99, 31), (99, 33), (101, 33) and so on, each turn pushing the side
    // just reached out by one cell.
    top_ = p.y - 2;
    left_ = p.x - 2;
    bottom_ = p.y + 2;
    right_ = p.x + 2;
    if (IsMatch(p)) {
        EndWalk();
        Found(p);
    } else {
        Resume();
        stepCount_ = 1;
    }
    return true;
}

void CCDistributionGrid::Fire() {
    if (!mapLocked_) {
        Suspend();
        return;
    }
    ++stepCount_;
    // The press counts as step 1, so a walk makes at most 143 moves and the 144th tick ends it.
    if (stepCount_ > kMaxTicks) {
        StopWalk();
    } else {
        SetCell(trail_[2], kWalkedColour);
        trail_[2] = trail_[1];
        trail_[1] = trail_[0];
        if (!StepSpiral()) {
            // The spiral has covered the whole map: nothing to find.
            StopWalk();
        } else if (IsMatch(trail_[0])) {
            // Only the two cells behind are erased: the head stands on the dot, which must keep
            // its colour to be found again.
            SetCell(trail_[1], kWalkedColour);
            SetCell(trail_[2], kWalkedColour);
            const XPoint head = trail_[0];
            EndWalk();
            Found(head);
        } else {
            constexpr std::array<uint8_t, 3> kColours = {kHeadColour, kSecondColour, kTailColour};
            // After the first move the second and tail cells are both the pressed one; stopping at
            // stepCount_ keeps the tail colour from covering the second's.
            for (int32_t i = 0; i < 3 && i < stepCount_; ++i) {
                SetCell(trail_[static_cast<size_t>(i)], kColours[static_cast<size_t>(i)]);
            }
        }
    }
    Invalidate(false);
}

bool CCDistributionGrid::StepSpiral() {
    XPoint &head = trail_[0];
    // Each turn widens the side it leaves, so a few turns always reach a move.
    for (int32_t turn = 0; turn < 4; ++turn) {
        switch (direction_) {
        case kUp:
            if (head.y > top_) {
                if (head.y - 2 < 0) {
                    return Jump();
                }
                head.y -= 2;
                return true;
            }
            direction_ = kLeft;
            top_ -= 2;
            break;
        case kLeft:
            if (head.x > left_) {
                if (head.x - 2 < 0) {
                    return Jump();
                }
                head.x -= 2;
                return true;
            }
            direction_ = kDown;
            left_ -= 2;
            break;
        case kDown:
            if (head.y < bottom_) {
                if (head.y + 2 > height_) {
                    return Jump();
                }
                head.y += 2;
                return true;
            }
            direction_ = kRight;
            bottom_ += 2;
            break;
        default:
            if (head.x < right_) {
                if (head.x + 2 > width_) {
                    return Jump();
                }
                head.x += 2;
                return true;
            }
            direction_ = kUp;
            right_ += 2;
            break;
        }
    }
    return false;
}

bool CCDistributionGrid::Jump() {
    XPoint &head = trail_[0];
    // The sides in spiral order after each direction's own; each is taken only while it lies
    // on the map, the last one included.
    enum Side { kLeftColumn, kBottomRow, kRightColumn, kTopRow };
    // The side missing from each row is the one the head was making for, already known to lie off
    // the map. For example, a head going up at (11, 1) with left_ at 7 lands on (7, 1) and goes
    // down, and left_ becomes 5 for the next ring.
    static constexpr Side kOrder[4][3] = {{kLeftColumn, kBottomRow, kRightColumn},
                                          {kBottomRow, kRightColumn, kTopRow},
                                          {kRightColumn, kTopRow, kLeftColumn},
                                          {kTopRow, kLeftColumn, kBottomRow}};
    for (Side side : kOrder[direction_ & 3]) {
        switch (side) {
        case kLeftColumn:
            if (left_ >= 0) {
                head = XPoint(left_, 1);
                left_ -= 2;
                direction_ = kDown;
                return true;
            }
            break;
        case kBottomRow:
            if (bottom_ <= height_) {
                head = XPoint(1, bottom_);
                bottom_ += 2;
                direction_ = kRight;
                return true;
            }
            break;
        case kRightColumn:
            if (right_ <= width_) {
                head = XPoint(right_, height_ - 1);
                right_ += 2;
                direction_ = kUp;
                return true;
            }
            break;
        case kTopRow:
            if (top_ >= 0) {
                head = XPoint(width_ - 1, top_);
                top_ -= 2;
                direction_ = kLeft;
                return true;
            }
            break;
        }
    }
    return false;
}

void CCDistributionGrid::StopWalk() {
    if (!IsWalking()) {
        return;
    }
    for (const XPoint &cell : trail_) {
        SetCell(cell, kWalkedColour);
    }
    EndWalk();
    Invalidate(false);
}

void CCDistributionGrid::EndWalk() {
    Suspend();
    if (mapLocked_) {
        mapLocked_ = false;
        if (XPixelMap *map = GetPixelMap()) {
            map->Unlock();
        }
    }
}

void CCDistributionGrid::Found(const XPoint &point) {
    lastFind_ = point;
    if (display_ != nullptr) {
        display_->SelectAtMapPoint(point);
    }
}
