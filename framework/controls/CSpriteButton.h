#pragma once
// CSpriteButton: a simple push button made of a sprite animation: the normal sprite at rest,
// the pressed sprite while the mouse is held over it, and, released over it, its command posted
// to its target.

#include "framework/display/XSpriteAnimation.h"

#include <cstdint>

class XCmdTarget;

class CSpriteButton : public XSpriteAnimation {
public:
    CSpriteButton(int32_t command, XCmdTarget *target, XAnimationLayer *layer,
                  const XPoint &position, int32_t normalId, int32_t pressedId);

    bool HandleMouseDown(const XEvent &event) override;

    int32_t GetCommand() const { return command_; }
    XCmdTarget *GetTarget() const { return target_; }

private:
    int32_t command_;
    XCmdTarget *target_;
    int32_t normalId_;
    int32_t pressedId_;
};
