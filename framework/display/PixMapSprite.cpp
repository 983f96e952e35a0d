/*
 * Counts every handle as one reference on the shared PixMapData and passes the handle's locks on
 * to it. Both constructors set data_ and hold a reference, which the destructor releases, so the
 * other methods use it without a null test. PixMapChangeGuard brackets a change of the source on
 * that same data.
 */
#include "framework/display/PixMapSprite.h"

#include "framework/media/XPixelMap.h"

#include <memory>

PixMapSprite::PixMapSprite(int32_t id, PixMapSource *source) : data_(nullptr) {
    // Owns the source until PixMapData takes it, so the cached return or a throw from NewFreshID
    // deletes it.
    std::unique_ptr<PixMapSource> owned(source);
    if (id == kFreshID) {
        id = PixMapData::NewFreshID();
    }
    if (PixMapData *cached = PixMapData::FindCached(id)) {
        // The data keeps its own source.
        cached->AddRef();
        data_ = cached;
        return;
    }
    data_ = new PixMapData(id, owned.release());
    PixMapData::ReserveID(id);
}

PixMapSprite::PixMapSprite(const PixMapSprite &other) : XLockable(other), data_(other.data_) {
    data_->AddRef();
}

PixMapSprite &PixMapSprite::operator=(const PixMapSprite &other) {
    if (other.data_ != data_) {
        // The new data gains its reference and lock before the old one loses its own; handles
        // already sharing data skip all this.
        other.data_->AddRef();
        PixMapData *old = data_;
        if (IsLocked()) {
            // The lock this handle holds moves with it to the new data.
            other.data_->Lock();
            old->Unlock();
        }
        data_ = other.data_;
        old->Release();
    }
    return *this;
}

PixMapSprite::~PixMapSprite() {
    data_->Release();
}

void PixMapSprite::Load() {
    data_->MarkLoaded();
}

void PixMapSprite::DoLock(void *context) {
    data_->Lock(context);
}

void PixMapSprite::DoUnlock() {
    data_->Unlock();
}

PixMapChangeGuard::PixMapChangeGuard(PixMapSprite &sprite, bool redraw)
    : sprite_(sprite), hadNoMap_(sprite.GetPixelMap() == nullptr), redraw_(redraw) {
    sprite_.GetData().ClearRender();
}

PixMapChangeGuard::~PixMapChangeGuard() {
    const bool drawNow = hadNoMap_ && sprite_.GetPixelMap() != nullptr && redraw_;
    try {
        sprite_.GetData().SetRender(drawNow);
    } catch (...) {
        // A destructor lets nothing out; the map keeps what it held.
    }
}
