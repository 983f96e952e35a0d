#pragma once
// Sprites: image resources shown on screen (animation frames, button states, pictures on a
// static layer), each named by the id of its image.
//
// The sprite registry keeps one shared reference (XSpriteRef) per id. The reference reads the
// image's size and origin when the sprite is first asked for, turns the image into an 8-bit
// pixel map at its first lock, draws it (scaled or not) through a drawer or into another pixel
// map, and tests points against its opaque pixels (pixel value 0 is transparent). Code holds
// sprites by the value handle XSprite, which counts itself as a user of the reference.
//
// Memory: a reference is purgeable. A sprite in use has purge level 2 and an unused one level 5,
// under resource data at 9, so when memory runs short resource data goes first, then unused
// sprites (deleted outright, registry entry and all), then the pixel maps of sprites in use that
// nobody has locked (rebuilt at their next lock). A reference whose last user leaves stays
// cached when its pixel map is loaded, and is deleted when it is not; ReleaseUnusedSprites,
// run when a module closes, deletes every reference without users. The registry is an
// XIdRegistry: a reference is found from Register until it is deleted.
//
// Id 0 is the empty sprite: no image, it draws nothing and hits nothing, and it is registered
// under 0 like any other.
//
// Failures while loading, drawing or hit-testing a sprite are dropped (nothing is drawn, the
// hit test answers 0); a sprite whose image does not exist fails when its handle is made.
//
// Main thread only; the registry and the counts are not locked.

#include "framework/core/XFixed.h"
#include "framework/core/XPoint.h"
#include "framework/core/XPurgeable.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"

#include <cstdint>
#include <memory>

class XDrawer;
class XImageResource;
class XPixelMap;

inline constexpr int16_t kUnusedSpritePurgeLevel = 5;
inline constexpr int16_t kUsedSpritePurgeLevel = 2;

class XSpriteRef : public XPurgeable {
public:
    // Not yet registered: Register reads the image and enters the reference in the registry.
    explicit XSpriteRef(int32_t id);
    // Leaves the registry and gives up the image and the pixel map.
    ~XSpriteRef() override;
    XSpriteRef(const XSpriteRef &) = delete;
    XSpriteRef &operator=(const XSpriteRef &) = delete;

    // Reads the image's size and origin (CResourceException when there is no image with the id)
    // and enters the registry.
    void Register();
    void AddUser();
    // May delete this reference (see above).
    void ReleaseUser();

    int32_t GetId() const { return id_; }
    bool IsEmpty() const { return id_ == 0; }
    int32_t GetUserCount() const { return users_; }
    XSize GetSize() const { return size_; }
    XPoint GetOrigin() const { return origin_; }
    XPixelMap *GetPixelMap() const { return pixelMap_.get(); }
    bool HasImage() const { return image_ != nullptr; }

    // Each dimension times its scale (16.16 times a 16-bit whole number), cut to its integer
    // part.
    XSize GetScaledSize(XFixed xScale, XFixed yScale) const;
    // Where the sprite lands when placed at the position: offset by its (scaled) origin.
    XRect GetBounds(const XPoint &position, XFixed xScale, XFixed yScale) const;
    XRect GetBounds(const XPoint &position, XFixed scale) const {
        return GetBounds(position, scale, scale);
    }
    // 1 when the point lies on an opaque pixel of the sprite placed at (0, 0).
    int32_t HitTest(int32_t x, int32_t y, XFixed xScale, XFixed yScale);
    int32_t HitTest(int32_t x, int32_t y, XFixed scale) { return HitTest(x, y, scale, scale); }
    // Draws the whole pixel map through the drawer at the sprite's bounds; `mode` is the copy
    // flags.
    void DrawScaled(int32_t x, int32_t y, XDrawer &drawer, const XRect *clip, uint32_t mode,
                    XFixed xScale, XFixed yScale);
    // Copies the whole pixel map into the target at the sprite's bounds with the copy flags of
    // both `mode` and `flags`, limited to the clip when there is one.
    void DrawInto(int32_t x, int32_t y, XPixelMap &target, uint32_t mode, uint32_t flags,
                  XFixed xScale, XFixed yScale, const XRect *clip = nullptr);
    // Deletes the pixel map; non-zero when there was one (or the sprite is empty).
    virtual int32_t FreePixelMap();

    bool CanPurge(void *context) const override;
    int64_t Purge() override;
    // With users the image and pixel map go; without, the reference deletes itself.
    void MarkPurged() override;
    // Makes the pixel map from the image when there is none.
    void MarkLoaded() override;

private:
    void ReleaseImage();
    // Calls use (pixel map) with the reference locked and its pixel map loaded; nothing for the
    // empty sprite, and failures to load are dropped.
    template <class F> void WithPixelMap(F &&use);

    int32_t id_;
    XImageResource *image_ = nullptr; // one counted reference
    std::unique_ptr<XPixelMap> pixelMap_;
    XSize size_;
    XPoint origin_;
    int32_t users_ = 0;
};

// 1 when the id is registered and its reference is empty or holds its pixel map.
int32_t IsSpriteLoaded(int32_t id);
// Deletes every registered reference that has no users.
void ReleaseUnusedSprites();
// The registered reference of the id, or null; and how many are registered.
XSpriteRef *FindSpriteRef(int32_t id);
int32_t GetRegisteredSpriteCount();
