#pragma once
// XAnimationLayer: the buffered layer that holds a screen's animations (XAnimation).
//
// The animations are kept in drawing order, the front-most first; among equal orders the list
// decides (one added or brought forward lands in front of its order, one that rose lands behind
// its new order). Each tick steps the active animations that are due, front to back; composing
// draws the visible ones back to front over each damaged rectangle.
//
// A press goes to the front-most animation under the point that takes it; those that refuse it
// are passed over, and when none takes it the layer below gets it. Two thresholds: animations
// at or below the hit-test floor are never hit (nor anything behind them), and animations at or
// below the active threshold are made inactive (a modal dialog made of animations raises it so
// everything under it freezes; lowering it wakes them again), through
// XAnimation::SetAnimationActive.
//
// The layer owns its attached animations: destroying it deletes them (the others are only
// dropped). An animation may add, remove or delete animations from its step, its press handler
// or its notification hook; the walks skip those no longer in the list.

#include "framework/display/XAnimHitTestFilter.h"
#include "framework/display/XBufferedLayer.h"

#include <cstdint>
#include <memory>
#include <vector>

class XAnimation;

// Where an animation stands in its layer: its order and the animation directly in front of it
// (none when it is the front-most).
struct XAnimStackPosition {
    int32_t order = 0;
    XAnimation *inFront = nullptr;
};

class XAnimationLayer : public XBufferedLayer {
public:
    static constexpr int32_t kLowestThreshold = INT32_MIN + 1;

    XAnimationLayer(XLayerPane &pane, bool isScreen, XLayer *below, XLayer *above);
    XAnimationLayer(const XSize &size, XLayer *below, XLayer *above);
    XAnimationLayer(XPixelMap *buffer, bool ownsBuffer, XLayer *below, XLayer *above);
    ~XAnimationLayer() override;

    int HandleMouseDown(const XEvent &event) override;
    // Steps the due animations; the layers below are not stepped from here.
    void Step() override;
    // The earliest next time of the active animations that are not held.
    int32_t GetNextStepTime() override;
    void DrawContent(const XDamage &damage) override;
    virtual void SetHitTestFloor(int32_t order);
    virtual void SetActiveThreshold(int32_t order);
    // The animation's order has changed: it is moved to its place in the list.
    virtual void Reorder(XAnimation *animation);

    // Only XAnimation::SetLayer calls these.
    void AddAnimation(XAnimation *animation);
    void RemoveAnimation(XAnimation *animation);

    void BringToFront(XAnimation *animation);
    void SendBehind(XAnimation *animation, XAnimation *other);
    void PlaceInFrontOf(XAnimation *animation, XAnimation *other);
    XAnimStackPosition GetStackPosition(XAnimation *animation) const;
    void RestoreStackPosition(XAnimation *animation, const XAnimStackPosition &position);

    // The front-most attached animation under the point that the filter (default: the layer's)
    // accepts, stopping at the hit-test floor.
    XAnimation *FindAnimationAt(const XPoint &point, XAnimHitTestFilter *filter = nullptr);
    // Counted from the front; none out of range.
    XAnimation *GetAnimationByIndex(int32_t index) const;
    XAnimation *FindAnimationByID(int32_t id) const;
    int32_t GetAnimationCount() const { return static_cast<int32_t>(animations_.size()); }
    XAnimHitTestFilter &GetHitTestFilter();
    // Takes the filter over and deletes the old one.
    void SetHitTestFilter(std::unique_ptr<XAnimHitTestFilter> filter);
    int32_t GetHitTestFloor() const { return hitTestFloor_; }
    int32_t GetActiveThreshold() const { return activeThreshold_; }

private:
    int32_t IndexOf(const XAnimation *animation) const;
    bool Contains(const XAnimation *animation) const { return IndexOf(animation) >= 0; }
    // In front of the animations of its order (before the first whose order is not greater).
    void InsertFromHead(XAnimation *animation);
    // Behind the animations of its order (after the last whose order is not lower).
    void InsertFromTail(XAnimation *animation);
    void Take(XAnimation *animation);
    void InsertAt(int32_t index, XAnimation *animation);

    std::vector<XAnimation *> animations_;
    std::unique_ptr<XAnimHitTestFilter> hitFilter_;
    int32_t hitTestFloor_ = kLowestThreshold;
    int32_t activeThreshold_ = kLowestThreshold;
};
