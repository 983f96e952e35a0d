#pragma once
// CTabAnimation: one letter tab of the word list. Only the selected tab shows its picture;
// pressing an unselected tab selects it and tells the list (its owner, which takes the
// letter's command). The strip the tab stands in (MTabStrip) keeps which tab is selected.

#include "framework/display/XSpriteAnimation.h"

#include <cstdint>

class MTabStrip;
class XCmdTarget;

class CTabAnimation : public XSpriteAnimation {
public:
    static constexpr int32_t kSizeSprite = 500279;
    static constexpr int32_t kSpriteBase = 500214;
    static constexpr int32_t kCommandBase = 512345;

    // `strip` (may be null, not owned) outlives the tab.
    CTabAnimation(XAnimationLayer *layer, int32_t x, int32_t y, char letter, XCmdTarget *owner,
                  MTabStrip *strip);
    ~CTabAnimation() override;

    bool HitTest(const XPoint &point) override;
    bool HandleMouseDown(const XEvent &event) override;
    // 0 when the tab already shows; else shows it, hides the one selected before and, with an
    // owner, posts its letter's command to it.
    int32_t Select(bool notify = true);
    char GetLetter() const { return letter_; }
    bool IsShown() const { return shown_; }

private:
    XSize size_;
    char letter_;
    XCmdTarget *owner_;
    MTabStrip *strip_;
    bool shown_ = false;
};
