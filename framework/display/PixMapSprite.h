#pragma once
// PixMapSprite: a lockable handle on a shared pixel-map picture (PixMapData, which tells the
// sharing and purging). Handles made with the same id share one data; the first handle's
// source is the one that stays, and a source handed with an id already cached is deleted at
// once. Id -1 asks for a fresh id of 900000..999999. Lock the handle to keep the map while its
// pixels are read or written.

#include "framework/core/XLockable.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "framework/display/PixMapData.h"
#include "framework/media/MPixMapSprite.h"

#include <cstdint>

class XDrawer;
class XPixelMap;

class PixMapSprite : public XLockable, public MPixMapSprite {
public:
    static constexpr int32_t kFreshID = -1;

    // Takes the source over (deleted at once when the id's data exists already).
    explicit PixMapSprite(int32_t id, PixMapSource *source = nullptr);
    PixMapSprite(const PixMapSprite &other);
    PixMapSprite &operator=(const PixMapSprite &other);
    ~PixMapSprite() override;

    // Makes the data's map when there is none.
    virtual void Load();

    XSize GetSize() { return data_->GetSize(); }
    void Resize(const XPoint &size, bool redraw) { data_->Resize(size, redraw); }
    void DrawAt(const XPoint &at, XDrawer &drawer, const XRect &clip, int32_t mode) {
        data_->DrawAt(at, drawer, clip, mode);
    }
    XPixelMap *GetPixelMap() const { return data_->GetPixelMap(); }
    int32_t GetID() const { return data_->GetID(); }
    PixMapData &GetData() const { return *data_; }

    // MPixMapSprite.
    XLockable &GetSpriteLock() override { return *this; }
    XPixelMap *GetSpritePixelMap() override { return GetPixelMap(); }

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;

private:
    PixMapData *data_;
};

// Keeps a map made while the owner changes the source from being drawn before the change is
// complete: made, it clears the data's render flag; destroyed, it sets it again and draws the
// map once when there was no map at the start (never made, or purged), there is one now and
// redraw was asked.
class PixMapChangeGuard {
public:
    PixMapChangeGuard(PixMapSprite &sprite, bool redraw);
    ~PixMapChangeGuard();
    PixMapChangeGuard(const PixMapChangeGuard &) = delete;
    PixMapChangeGuard &operator=(const PixMapChangeGuard &) = delete;

private:
    PixMapSprite &sprite_;
    bool hadNoMap_;
    bool redraw_;
};
