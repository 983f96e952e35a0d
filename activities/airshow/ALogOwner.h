#pragma once
// ALogOwner: what the rows, trays and palette tiles of a flight log ask of the log they stand
// in: its layer and place, whether tiles may be dragged now, which tray pictures it uses, the
// pictures of the rows' marks, the tray a tile was last taken from, and its part in row drags and
// tile drags.

#include "framework/core/XEvent.h"
#include "framework/core/XPoint.h"

#include <cstdint>

class ALogTray;
class XAnimationLayer;
class XSprite;

class ALogOwner {
public:
    static constexpr int32_t kTilePickedUpSound = 600178;

    virtual ~ALogOwner() = default;

    virtual XAnimationLayer *GetLogLayer() const = 0;
    virtual int32_t GetLeft() const = 0;
    // False while the log is locked.
    virtual bool IsTileDragAllowed() const = 0;
    // The tray pictures of tricks with limited fuel.
    virtual bool IsTableB() const = 0;
    // The picture of a row's mark 1-3 (flown, refused, cut short); null for another mark.
    virtual const XSprite *GetMarkPicture(int32_t mark) const = 0;
    virtual ALogTray *GetTrayLastTakenFrom() const = 0;
    virtual void SetTrayLastTakenFrom(ALogTray *tray) = 0;

    virtual void PickUp(int32_t top) = 0;
    virtual void MoveDraggedRow(int32_t top) = 0;
    virtual void Drop(int32_t top) = 0;
    virtual void PlaySoundIfSet(int32_t id) = 0;
    virtual void SetDragCursor() = 0;
    virtual void TakeTileFromRow(const XEvent &event, int32_t code, const XPoint &at) = 0;
    virtual void DropTile(const XEvent &event, int32_t code) = 0;
};
