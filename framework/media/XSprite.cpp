/*
 * Hands out counted handles on shared sprite references. Construction finds or registers the
 * reference and adds a user, copying adds another, and destruction gives one back, which may
 * delete the reference. A handle that was constructed has a non-null ref_, so the methods use it
 * unchecked.
 */
#include "framework/media/XSprite.h"

#include "platform/Exceptions.h"

#include <memory>

XSprite::XSprite(int32_t id) {
    XSpriteRef *ref = FindSpriteRef(id);
    if (ref == nullptr) {
        auto fresh = std::make_unique<XSpriteRef>(id);
        fresh->Register(); // a missing image throws here and the reference goes
        ref = fresh.release();
    }
    ref->AddUser();
    ref_ = ref;
}

XSprite::XSprite(const XSprite &other) : ref_(other.ref_) {
    ref_->AddUser();
}

XSprite &XSprite::operator=(const XSprite &other) {
    // Handles on the same reference need no change of count. Otherwise the old reference is
    // released last, as that may delete it.
    if (ref_ != other.ref_) {
        XSpriteRef *old = ref_;
        ref_ = other.ref_;
        ref_->AddUser();
        old->ReleaseUser();
    }
    return *this;
}

XSprite::~XSprite() {
    ref_->ReleaseUser();
}

void XSprite::Preload() {
    try {
        XLocker lock(*ref_);
    } catch (const CException &) {
    }
}

void XSprite::Draw(int32_t x, int32_t y, XPixelMap &target, uint32_t mode, uint32_t flags,
                   XFixed scale, const XRect *clip) {
    ref_->DrawInto(x, y, target, mode, flags, scale, scale, clip);
}

void PreloadSprite(int32_t id) {
    if (id == 0) {
        return;
    }
    try {
        XSprite sprite(id);
        sprite.Preload();
    } catch (const CException &) {
    }
}
