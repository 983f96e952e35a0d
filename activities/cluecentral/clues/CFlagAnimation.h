#pragma once
// CFlagAnimation: the flag of one mystery on the Clue Central grow slide. It shows the
// mystery's solved picture, its chosen picture or nothing (GrossClues decides); a press on it
// chooses its mystery on the slide. While it shows nothing the rectangle of its size at its place
// still takes presses, so an unsolved mystery can be chosen on the bare map.

#include "framework/core/XPoint.h"
#include "framework/display/XSpriteAnimation.h"

#include <cstdint>

class GrossSlide;

class CFlagAnimation : public XSpriteAnimation {
public:
    // On the slide's animation layer.
    CFlagAnimation(const XPoint &size, int16_t mystery, GrossSlide *slide);

    bool HitTest(const XPoint &point) override;
    bool HandleMouseDown(const XEvent &event) override;

    int16_t GetMystery() const { return mystery_; }
    const XPoint &GetSize() const { return size_; }

private:
    XPoint size_;
    int16_t mystery_;
    GrossSlide *slide_;
};
