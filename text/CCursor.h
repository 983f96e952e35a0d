#pragma once
// CCursor: the blinking caret of an editable text box, a one-pixel vertical line on the current
// pane's text animation layer. Its box owns it (the layer only draws it). It blinks while the
// box shows it: each step toggles it and asks for the next in 500 ms of the animation clock.
// It draws through the drawer it is given, so it lands wherever its layer draws.

#include "framework/core/XPoint.h"
#include "framework/display/XAnimation.h"

#include <cstdint>

class CCursor : public XAnimation {
public:
    static constexpr int32_t kBlinkMs = 500;

    CCursor(const XRect &rect, uint8_t colour);
    ~CCursor() override;

    void Step() override;
    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;
    // Never hit: presses go to the box beneath.
    bool HitTest(const XPoint &) override { return false; }

    void Show();
    void Hide();
    void StartBlinking();
    void StopBlinking();
    void SetColour(uint8_t colour);
    // 1 when the size changed.
    int SetSize(const XPoint &size);

    bool IsShownPhase() const { return shown_ != 0; }
    bool IsBlinking() const { return blinking_ != 0; }
    uint8_t GetColour() const { return colour_; }
    const XPoint &GetSize() const { return size_; }

private:
    int32_t shown_ = 1;
    int32_t blinking_ = 1;
    uint8_t colour_;
    XPoint size_;
};
