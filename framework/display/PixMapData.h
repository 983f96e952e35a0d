#pragma once
// PixMapData: the shared, purgeable picture behind pixel-map sprites (PixMapSprite).
//
// A pixel-map sprite shows a picture the program makes rather than reads as a sprite, most
// often a piece of text rendered into an 8-bit map. Every handle on one id shares one data
// object, found in a program-wide cache, and so one pixel map and one source. The map comes
// from the source the data owns (which makes a map of the right size and draws into it) or,
// without a source, from the image resource of the id; id 0 has no picture at all.
//
// The data is purgeable at level 2: while nobody holds it locked the purge may take its map,
// and the next lock, GetSize or Resize makes it again, drawing it through the source at once
// while `render` is set (PixMapChangeGuard clears it around a change of the source).
//
// Ids 900000..999999 are handed out fresh to handles that do not care about theirs: a data
// object in that range holds its id reserved until it dies (one reservation per id, however
// many handles were made on it).

#include "framework/core/XPoint.h"
#include "framework/core/XPurgeable.h"
#include "framework/core/XRect.h"
#include "framework/core/XReferenceCounted.h"
#include "framework/core/XSize.h"

#include <cstdint>
#include <memory>

class XDrawer;
class XPixelMap;

// What makes a data's picture; the data owns it. Its users (the text sprites) implement it.
class PixMapSource {
public:
    virtual ~PixMapSource() = default;
    // A new map of the right size, or none.
    virtual XPixelMap *Make() = 0;
    // Draws the picture into a map this source made.
    virtual void Draw(XPixelMap &map) = 0;
};

class PixMapData : public XReferenceCounted, public XPurgeable {
public:
    static constexpr int32_t kFirstFreshID = 900000;
    static constexpr int32_t kLastFreshID = 999999;
    static constexpr int16_t kPurgeLevel = 2;

    // Takes the source over; joins the end of the cache with one reference for the maker.
    PixMapData(int32_t id, PixMapSource *source);
    ~PixMapData() override;

    // Makes the map when there is none: the source's (drawn at once while render is set), else
    // the image resource of the id (CResourceException when missing), else a blank 1 x 1 map.
    void Load();
    // (0, 0) while there is no map after loading.
    XSize GetSize();
    // Nothing without a source or a map; the old contents are not kept.
    void Resize(const XPoint &size, bool redraw);
    // The whole map at `at`, cut to the clip; nothing for id 0.
    void DrawAt(const XPoint &at, XDrawer &drawer, const XRect &clip, int32_t mode);
    void CopyInto(const XPoint &at, XPixelMap &target, int32_t mode, int32_t flags);
    // Render becomes true; with redraw the source draws into an existing map.
    void SetRender(bool redraw);
    bool GetRender() const { return render_; }
    void ClearRender() { render_ = false; }

    int32_t GetID() const { return id_; }
    // Possibly none (not made yet, or purged).
    XPixelMap *GetPixelMap() const { return pixelMap_.get(); }
    PixMapSource *GetSource() const { return source_.get(); }

    int64_t Purge() override;
    void MarkPurged() override;
    void MarkLoaded() override;

    // The live data of the id, first made first; none when there is none.
    static PixMapData *FindCached(int32_t id);
    // Reserves an id of the fresh range (nothing for ids outside it or already reserved).
    static void ReserveID(int32_t id);
    // The lowest id of the fresh range not reserved; XRangeException when all are.
    static int32_t NewFreshID();
    static bool IsReserved(int32_t id);
    static bool IsFreshRange(int32_t id) { return id >= kFirstFreshID && id <= kLastFreshID; }

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;

private:
    bool render_ = true;
    int32_t id_;
    std::unique_ptr<XPixelMap> pixelMap_;
    std::unique_ptr<PixMapSource> source_;
};
