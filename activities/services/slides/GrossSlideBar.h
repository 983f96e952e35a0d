#pragma once
// GrossSlideBar: the grow slide's bar of level cells, 13 pixels each, and the owner of the
// selector that marks the level (GrossSelector, which stands 3 pixels up and left of its cell and
// one drawing order in front of the bar). A press on the bar picks the cell under it, clamped to
// the levels there are; a press on the selector drags it (SelectorTracker). The slide it belongs
// to hears every level picked on it (MLevelSlide).

#include "activities/services/slides/MSelectorBar.h"
#include "framework/display/XSpriteAnimation.h"

#include <cstdint>
#include <memory>

class GrossSelector;

class GrossSlideBar : public XSpriteAnimation, public MSelectorBar {
public:
    static constexpr XPoint kSelectorOffset{-3, -3};
    static constexpr int32_t kCellWidth = 13;

    // Tells the slide (may be null) the level (its SetLevel, moving both bar and topics).
    GrossSlideBar(XAnimationLayer *layer, int32_t dialogId, int16_t count, int16_t position,
                  int32_t spriteId, MLevelSlide *slide);
    ~GrossSlideBar() override;

    // The level's cell, clamped to the levels there are; the selector moves to it.
    void SetPosition(int16_t position);
    int16_t GetPosition() const { return cell_; }
    int16_t GetCount() const { return count_; }
    GrossSelector *GetSelector() const { return selector_.get(); }
    int16_t LevelAt(int32_t x) const override;
    XAnimation *GetSelectorAnimation() const override;
    XRect GetBarBounds() const override { return GetBoundsRect(); }
    MLevelSlide *GetSlide() const override { return slide_; }

    bool HandleMouseDown(const XEvent &event) override;
    void MoveTo(const XPoint &point) override;
    void OffsetBy(int32_t dx, int32_t dy) override;
    void SetOrder(int32_t order) override;
    void SetVisible(bool visible) override;

private:
    void PlaceSelector();

    std::unique_ptr<GrossSelector> selector_;
    MLevelSlide *slide_;
    // Kept with the bar though nothing reads it back yet.
    [[maybe_unused]] int32_t dialogId_;
    int16_t cell_;
    int16_t count_;
};
