/*
 * Holds the pixel map of one id, makes it on demand and lets it go when it is purged. Drawing
 * locks the data first, while GetSize and Resize call MarkLoaded themselves if the map is absent;
 * MarkLoaded leads to Load, and MarkPurged drops the map. Live data are entered in a shared
 * registry by id, and a separate set of reserved ids lets NewFreshID find a free one.
 */
#include "framework/display/PixMapData.h"

#include "framework/core/XException.h"
#include "framework/core/XIdRegistry.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPixelMap.h"

#include <set>

namespace {

// Both belong to the main thread. A lookup finds the oldest live data of an id.
XIdRegistry<int32_t, PixMapData> &Cache() {
    return XIdRegistry<int32_t, PixMapData>::Shared();
}

std::set<int32_t> &Reserved() {
    static std::set<int32_t> reserved;
    return reserved;
}

} // namespace

// Made without a map, the data counts as purged: its first lock joins the purge list, and a
// change guard over that first making draws it.
PixMapData::PixMapData(int32_t id, PixMapSource *source)
    : XReferenceCounted(1), XPurgeable(true), id_(id), source_(source) {
    SetPurgeLevel(kPurgeLevel);
    Cache().Enter(id, this);
}

PixMapData::~PixMapData() {
    if (IsFreshRange(id_)) {
        Reserved().erase(id_);
    }
    Cache().Leave(id_, this);
}

PixMapData *PixMapData::FindCached(int32_t id) {
    return Cache().Find(id);
}

void PixMapData::ReserveID(int32_t id) {
    if (IsFreshRange(id)) {
        Reserved().insert(id);
    }
}

bool PixMapData::IsReserved(int32_t id) {
    return Reserved().count(id) != 0;
}

int32_t PixMapData::NewFreshID() {
    int32_t candidate = kFirstFreshID;
    // The set is in ascending order, so the first gap ends the search. With kFirstFreshID, +1 and
    // +3 reserved, the candidate rises to +2 and the loop stops at +3. The result is not reserved
    // here; until ReserveID is called for it, another call returns the same id.
    for (int32_t id : Reserved()) {
        if (id > candidate) {
            break;
        }
        candidate = id + 1;
    }
    if (candidate > kLastFreshID) {
        throw XRangeException("Every pixel-map sprite id is in use.");
    }
    return candidate;
}

void PixMapData::Load() {
    if (pixelMap_) {
        return;
    }
    if (source_) {
        pixelMap_.reset(source_->Make());
        // Drawn only once render_ is set; otherwise the map is left as Make returned it.
        if (render_ && pixelMap_) {
            source_->Draw(*pixelMap_);
        }
    } else if (id_ != 0) {
        pixelMap_ = std::make_unique<XPixelMap>(id_);
    } else {
        // With neither a source nor an id, a single pixel stands in so that there is a map to
        // measure and lock.
        pixelMap_ = std::make_unique<XPixelMap>(XSize(1, 1));
    }
}

XSize PixMapData::GetSize() {
    if (!pixelMap_) {
        MarkLoaded();
    }
    // The source's Make can yield no map; the size is then a default XSize.
    return pixelMap_ ? pixelMap_->GetSize() : XSize();
}

void PixMapData::Resize(const XPoint &size, bool redraw) {
    if (!source_) {
        return;
    }
    if (!pixelMap_) {
        MarkLoaded();
        if (!pixelMap_) {
            return;
        }
    }
    pixelMap_->Resize(XSize(size.x, size.y));
    if (redraw && render_) {
        source_->Draw(*pixelMap_);
    }
    Touch();
}

void PixMapData::DrawAt(const XPoint &at, XDrawer &drawer, const XRect &clip, int32_t mode) {
    if (id_ == 0) {
        return;
    }
    XLocker lock(*this);
    if (pixelMap_) {
        drawer.DrawPixelMapAt(at, *pixelMap_, &clip, static_cast<uint32_t>(mode));
    }
}

void PixMapData::CopyInto(const XPoint &at, XPixelMap &target, int32_t mode, int32_t flags) {
    if (id_ == 0) {
        return;
    }
    XLocker lock(*this);
    if (pixelMap_) {
        pixelMap_->CopyBits(pixelMap_->GetBounds(), target, XRect(at, pixelMap_->GetSize()),
                            nullptr, static_cast<uint32_t>(mode | flags));
    }
}

void PixMapData::SetRender(bool redraw) {
    // The flag outlasts the present map: when Load makes a new one from the source after a purge,
    // it is drawn again.
    render_ = true;
    if (redraw && source_ && pixelMap_) {
        source_->Draw(*pixelMap_);
    }
}

int64_t PixMapData::Purge() {
    return XPurgeable::Purge() + (pixelMap_ ? pixelMap_->MemorySize() : 0);
}

void PixMapData::MarkPurged() {
    XPurgeable::MarkPurged();
    pixelMap_.reset();
}

void PixMapData::MarkLoaded() {
    XPurgeable::MarkLoaded();
    // Not purgeable while its own map is made: the making allocates, and an allocation may
    // purge. Permitting again stamps the use.
    ForbidPurge();
    try {
        Load();
    } catch (...) {
        // Balances ForbidPurge on failure too; otherwise the data would stay barred from purging.
        PermitPurge();
        throw;
    }
    PermitPurge();
}

void PixMapData::DoLock(void *context) {
    XPurgeable::DoLock(context);
    if (pixelMap_) {
        pixelMap_->Lock(context);
    }
}

void PixMapData::DoUnlock() {
    XPurgeable::DoUnlock();
    if (pixelMap_) {
        pixelMap_->Unlock();
    }
}
