/*
 * Shows one sprite at a position, scaled, through the handle in sprite_. Changes of sprite go
 * through MakeSpriteHandle, and SetSprite also marks the old and the new area for repainting.
 * Sprite id 0 stands for nothing shown: it has no size, is not invalidated and cannot be hit.
 */
#include "framework/display/XSpriteAnimation.h"

XSpriteAnimation::XSpriteAnimation(XAnimationLayer *layer)
    : XAnimation(layer), sprite_(MakeSpriteHandle(0)) {}

XSpriteAnimation::~XSpriteAnimation() {
    // Done while the sprite is still held, because without one GetSpriteID answers 0 and nothing
    // would be invalidated.
    XSpriteAnimation::Invalidate(false);
    sprite_.reset();
}

// A sprite that cannot be made is replaced by sprite 0, so the animation plays on without it. A
// failure for 0 itself reaches the caller.
std::unique_ptr<XSprite> XSpriteAnimation::MakeSpriteHandle(int32_t id) {
    try {
        return std::make_unique<XSprite>(id);
    } catch (...) {
        return std::make_unique<XSprite>(0);
    }
}

void XSpriteAnimation::SetSprite(std::unique_ptr<XSprite> sprite, int32_t x, int32_t y) {
    if (!sprite) {
        sprite = MakeSpriteHandle(0);
    }
    // The old area has to be marked before sprite and position change; the second call marks the
    // new one and asks for the redraw.
    Invalidate(false);
    sprite_ = std::move(sprite);
    position_ = XPoint(x, y);
    Invalidate(true);
}

void XSpriteAnimation::SetSprite(std::unique_ptr<XSprite> sprite) {
    SetSprite(std::move(sprite), position_.x, position_.y);
}

void XSpriteAnimation::SetSpriteIDAndMoveTo(int32_t id, const XPoint &point) {
    if (id == GetSpriteID()) {
        MoveTo(point);
    } else {
        SetSprite(MakeSpriteHandle(id), point.x, point.y);
    }
}

void XSpriteAnimation::SetSpriteID(int32_t id) {
    SetSpriteIDAndMoveTo(id, position_);
}

// Keeps the position and invalidates nothing, so repainting is left to the caller.
void XSpriteAnimation::ReplaceSpriteID(int32_t id) {
    if (id != GetSpriteID()) {
        sprite_ = MakeSpriteHandle(id);
    }
}

int32_t XSpriteAnimation::GetSpriteID() const {
    return sprite_ ? sprite_->GetId() : 0;
}

XSize XSpriteAnimation::GetFrameSize() const {
    if (GetSpriteID() == 0) {
        return XSize(0, 0);
    }
    return sprite_->GetRef()->GetScaledSize(xScale_, yScale_);
}

void XSpriteAnimation::SetCopyMode(int32_t mode) {
    if (mode != copyMode_) {
        copyMode_ = mode;
        Invalidate(false);
    }
}

void XSpriteAnimation::Draw(XDrawer &drawer, const XRect &clip) {
    if (sprite_) {
        sprite_->GetRef()->DrawScaled(position_.x, position_.y, drawer, &clip,
                                      static_cast<uint32_t>(copyMode_), xScale_, yScale_);
    }
}

void XSpriteAnimation::Invalidate(bool redraw) {
    if (GetSpriteID() != 0) {
        XAnimation::Invalidate(redraw);
    }
}

void XSpriteAnimation::GetBounds(XRect &bounds) const {
    if (GetSpriteID() == 0) {
        bounds = XRect(position_.x, position_.y, position_.x, position_.y);
        return;
    }
    bounds = sprite_->GetRef()->GetBounds(position_, xScale_, yScale_);
}

bool XSpriteAnimation::HitTest(const XPoint &point) {
    if (visible_ == 0 || GetSpriteID() == 0) {
        return false;
    }
    const XPoint local = point - position_;
    return sprite_->GetRef()->HitTest(local.x, local.y, xScale_, yScale_) != 0;
}
