#include "framework/media/XSprite.h"

#include "framework/media/XDrawer.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"
#include "platform/Exceptions.h"

#include <map>
#include <vector>

namespace {

// Made on first use and never destroyed, so that references still held at exit stay valid.
std::map<int32_t, XSpriteRef *> &Registry() {
    static auto *registry = new std::map<int32_t, XSpriteRef *>;
    return *registry;
}

const XFixed kOne(1);

bool IsUnscaled(XFixed xScale, XFixed yScale) {
    return xScale == kOne && yScale == kOne;
}

int32_t ScaleOf(XFixed scale, int32_t value) {
    return (scale * static_cast<int16_t>(value)).ToLong();
}

} // namespace

// ---- XSpriteRef -------------------------------------------------------------------------------

XSpriteRef::XSpriteRef(int32_t id) : XPurgeable(true), id_(id) {}

XSpriteRef::~XSpriteRef() {
    if (registered_) {
        auto it = Registry().find(id_);
        if (it != Registry().end() && it->second == this) {
            Registry().erase(it);
        }
    }
    ReleaseImage();
}

void XSpriteRef::ReleaseImage() {
    if (image_ != nullptr) {
        XImageResource *image = image_;
        image_ = nullptr;
        image->Release();
    }
}

void XSpriteRef::Register() {
    if (!IsEmpty()) {
        if (image_ == nullptr) {
            image_ = GetImageResource(id_);
        }
        size_ = image_->GetSize();
        origin_ = image_->GetOrigin();
        SetPurgeLevel(kUnusedSpritePurgeLevel);
    }
    Registry().emplace(id_, this);
    registered_ = true;
}

void XSpriteRef::AddUser() {
    ++users_;
    if (!IsEmpty()) {
        if (users_ == 1) {
            SetPurgeLevel(kUsedSpritePurgeLevel);
        }
        Touch();
    }
}

void XSpriteRef::ReleaseUser() {
    --users_;
    if (users_ != 0 || IsEmpty()) {
        return;
    }
    if (!IsPurged()) {
        SetPurgeLevel(kUnusedSpritePurgeLevel); // stays cached
    } else {
        delete this;
    }
}

XSize XSpriteRef::GetScaledSize(XFixed xScale, XFixed yScale) const {
    return XSize(static_cast<int16_t>(ScaleOf(xScale, size_.width)),
                 static_cast<int16_t>(ScaleOf(yScale, size_.height)));
}

XRect XSpriteRef::GetBounds(const XPoint &position, XFixed xScale, XFixed yScale) const {
    if (IsUnscaled(xScale, yScale)) {
        return XRect(position + origin_, size_);
    }
    const XPoint offset(ScaleOf(xScale, origin_.x), ScaleOf(yScale, origin_.y));
    return XRect(position + offset, GetScaledSize(xScale, yScale));
}

int32_t XSpriteRef::HitTest(int32_t x, int32_t y, XFixed xScale, XFixed yScale) {
    if (!GetBounds(XPoint(0, 0), xScale, yScale).Contains(XPoint(x, y))) {
        return 0;
    }
    int32_t hit = 0;
    WithPixelMap([&](XPixelMap &map) {
        // The point is taken back to the frame's corner and tested at the size it is shown at.
        XPoint corner = origin_;
        XSize shown = size_;
        if (!IsUnscaled(xScale, yScale)) {
            corner = XPoint(ScaleOf(xScale, origin_.x), ScaleOf(yScale, origin_.y));
            shown = GetScaledSize(xScale, yScale);
        }
        hit = map.IsTransparentAtScaled(XPoint(x, y) - corner, shown) ? 0 : 1;
    });
    return hit;
}

template <class F> void XSpriteRef::WithPixelMap(F &&use) {
    if (IsEmpty()) {
        return;
    }
    try {
        XLocker lock(*this);
        if (pixelMap_) {
            use(*pixelMap_);
        }
    } catch (const CException &) {
    }
}

void XSpriteRef::DrawScaled(int32_t x, int32_t y, XDrawer &drawer, const XRect *clip, uint32_t mode,
                            XFixed xScale, XFixed yScale) {
    WithPixelMap([&](XPixelMap &map) {
        drawer.DrawPixelMap(GetBounds(XPoint(x, y), xScale, yScale), map, map.GetBounds(), clip,
                            mode);
    });
}

void XSpriteRef::DrawInto(int32_t x, int32_t y, XPixelMap &target, uint32_t mode, uint32_t flags,
                          XFixed xScale, XFixed yScale, const XRect *clip) {
    WithPixelMap([&](XPixelMap &map) {
        map.CopyBits(map.GetBounds(), target, GetBounds(XPoint(x, y), xScale, yScale), clip,
                     mode | flags);
    });
}

int32_t XSpriteRef::FreePixelMap() {
    if (!pixelMap_ && !IsEmpty()) {
        return 0;
    }
    pixelMap_.reset();
    return 1;
}

bool XSpriteRef::CanPurge(void * /*context*/) const {
    return !IsLocked() && (!pixelMap_ || pixelMap_->IsPurgeable());
}

int64_t XSpriteRef::Purge() {
    int64_t bytes = 0;
    if (pixelMap_) {
        bytes += pixelMap_->MemorySize();
    }
    if (image_ != nullptr) {
        bytes += image_->MemorySize();
    }
    return bytes;
}

void XSpriteRef::MarkPurged() {
    XPurgeable::MarkPurged();
    if (users_ > 0) {
        ReleaseImage();
        pixelMap_.reset();
    } else {
        delete this;
    }
}

void XSpriteRef::MarkLoaded() {
    if (!IsEmpty() && !pixelMap_) {
        XImageResource *image = image_ != nullptr ? image_ : GetImageResource(id_);
        image_ = nullptr;
        // The pixel map draws the image into itself and releases the image's reference, also
        // when it fails.
        pixelMap_ = std::make_unique<XPixelMap>(image);
    }
    XPurgeable::MarkLoaded();
}

// ---- XSprite ----------------------------------------------------------------------------------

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

// ---- The registry -----------------------------------------------------------------------------

XSpriteRef *FindSpriteRef(int32_t id) {
    auto it = Registry().find(id);
    return it != Registry().end() ? it->second : nullptr;
}

int32_t GetRegisteredSpriteCount() {
    return static_cast<int32_t>(Registry().size());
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

int32_t IsSpriteLoaded(int32_t id) {
    const XSpriteRef *ref = FindSpriteRef(id);
    return ref != nullptr && (ref->IsEmpty() || ref->GetPixelMap() != nullptr) ? 1 : 0;
}

void ReleaseUnusedSprites() {
    std::vector<XSpriteRef *> unused;
    for (const auto &[id, ref] : Registry()) {
        if (ref->GetUserCount() == 0) {
            unused.push_back(ref);
        }
    }
    for (XSpriteRef *ref : unused) {
        delete ref;
    }
}

bool XSpriteMemberStore::IsMemberLoaded(uint32_t /*type*/, int32_t id) {
    return IsSpriteLoaded(id) != 0;
}

void XSpriteMemberStore::PreloadMember(uint32_t /*type*/, int32_t id) {
    PreloadSprite(id);
}

void XSpriteMemberStore::PinMember(uint32_t /*type*/, int32_t id) {
    XSprite sprite(id);
    { XLocker lock(*sprite.GetRef()); }
    sprite.GetRef()->ForbidPurge();
}

void XSpriteMemberStore::UnpinMember(uint32_t /*type*/, int32_t id) {
    if (IsSpriteLoaded(id)) {
        XSprite sprite(id);
        sprite.GetRef()->PermitPurge();
    }
}

XSpriteMemberStore &GetSpriteMemberStore() {
    static XSpriteMemberStore store;
    return store;
}

// ---- XStaticSprite ----------------------------------------------------------------------------

XStaticSprite::XStaticSprite(MStaticSpriteLayer *layer)
    : layer_(layer), sprite_(std::make_unique<XSprite>(0)) {
    if (layer_ != nullptr) {
        layer_->AddStaticSprite(this);
    }
}

XStaticSprite::~XStaticSprite() {
    if (layer_ != nullptr) {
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

XSize XStaticSprite::GetSize() const {
    return sprite_ ? sprite_->GetSize() : XSize();
}
