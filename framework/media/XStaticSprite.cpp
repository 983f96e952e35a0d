/*
 * Draws one sprite picture at a point and tells its layer which rectangles need redrawing. A
 * change of picture or place runs in three steps: the old bounds are reported as left while the
 * old state still holds, the new state is stored, and the new bounds are reported as covered. A
 * sprite id of 0 or an empty rectangle reports nothing.
 */
#include "framework/media/XStaticSprite.h"

#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"

XStaticSprite::XStaticSprite(MStaticSpriteLayer *layer)
    : layer_(layer), sprite_(std::make_unique<XSprite>(0)) {
    if (layer_ != nullptr) {
        layer_->AddStaticSprite(this);
    }
}

XStaticSprite::~XStaticSprite() {
    if (layer_ != nullptr) {
        // Runs while sprite_ still exists, since the bounds come from it. A virtual call from a
        // destructor reaches this class's version, not a derived override.
        Invalidate(0);
        layer_->RemoveStaticSprite(this);
    }
}

void XStaticSprite::DrawInto(XPixelMap &target, uint32_t mode, const XRect *clip) {
    if (sprite_) {
        sprite_->Draw(position_.x, position_.y, target, mode, static_cast<uint32_t>(flags_),
                      XFixed(1), clip);
    }
}

void XStaticSprite::SetFlags(int32_t flags) {
    if (flags != flags_) {
        flags_ = flags;
        // The bounds stay the same, so one report is enough: the layer redraws what lies beneath
        // and then the sprite.
        Invalidate(0);
    }
}

int32_t XStaticSprite::HitTest(int32_t x, int32_t y) {
    return sprite_ ? sprite_->GetRef()->HitTest(x, y, XFixed(1)) : 0;
}

int32_t XStaticSprite::MouseDown(const XEvent & /*event*/) {
    return 0;
}

void XStaticSprite::Invalidate(int32_t appearing) {
    if (layer_ == nullptr || GetSpriteID() == 0) {
        return;
    }
    const XRect bounds = GetBounds();
    if (bounds.IsEmpty()) {
        return;
    }
    if (appearing != 0) {
        layer_->InvalidateCovered(bounds);
    } else {
        layer_->InvalidateLeft(bounds);
    }
}

void XStaticSprite::SetSpriteID(int32_t id) {
    if (id == GetSpriteID()) {
        return;
    }
    // Must come before the reset: the new picture may have another size, and only the old one
    // knows the area to restore.
    Invalidate(0);
    sprite_.reset();
    sprite_ = std::make_unique<XSprite>(id);
    Invalidate(1);
}

void XStaticSprite::MoveTo(const XPoint &position) {
    if (position == position_) {
        return;
    }
    Invalidate(0);
    position_ = position;
    Invalidate(1);
}

int32_t XStaticSprite::GetSpriteID() const {
    return sprite_ ? sprite_->GetId() : 0;
}

XRect XStaticSprite::GetBounds() const {
    return sprite_ ? sprite_->GetRef()->GetBounds(position_, XFixed(1)) : XRect(position_, XSize());
}

XSize XStaticSprite::GetSize() const {
    return sprite_ ? sprite_->GetSize() : XSize();
}
