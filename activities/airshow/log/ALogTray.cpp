/*
 * Shows a row's planes, action and mark, and gives its tiles up to presses. A tile that is taken
 * out keeps its sprite object with picture 0, so a tile is present only if the object exists and
 * its picture is not 0. The shared state remembers which tray last lost a tile; that tray keeps
 * its gap until a test press reaches another tray or its tiles are laid out again.
 */
#include "activities/airshow/log/ALogTray.h"

#include "activities/airshow/log/ALogShared.h"
#include "activities/airshow/log/ALogTile.h"
#include "activities/airshow/log/MFlightLog.h"
#include "framework/media/XSprite.h"
#include "framework/media/XSpriteRef.h"

ALogTray::ALogTray(MFlightLog *log) : XSpriteAnimation(log->GetLogLayer()), log_(log) {
    SetSpriteID(kFrame);
    SetOrder(kOrder);
}

ALogTray::~ALogTray() {
    // The shared pointer does not own the tray, so it must be cleared here or it would point to a
    // destroyed one.
    if (log_->GetShared().GetTrayLastTakenFrom() == this) {
        log_->GetShared().SetTrayLastTakenFrom(nullptr);
    }
    action_.reset();
    for (std::unique_ptr<XSpriteAnimation> &tile : planes_) {
        tile.reset();
    }
}

// Visits emptied tiles too, so they keep the same order, visibility and lift as the others.
template <typename Fn> void ALogTray::ForEachTile(Fn fn) {
    for (std::unique_ptr<XSpriteAnimation> &tile : planes_) {
        if (tile) {
            fn(*tile);
        }
    }
    if (action_) {
        fn(*action_);
    }
}

void ALogTray::SetLayer(XAnimationLayer *layer, bool attached) {
    if (layer == nullptr) {
        // The going layer deletes the tiles (some may be gone already).
        for (std::unique_ptr<XSpriteAnimation> &tile : planes_) {
            static_cast<void>(tile.release());
        }
        static_cast<void>(action_.release());
    }
    XSpriteAnimation::SetLayer(layer, attached);
}

void ALogTray::SetVisible(bool visible) {
    XSpriteAnimation::SetVisible(visible);
    ForEachTile([visible](XSpriteAnimation &tile) { tile.SetVisible(visible); });
}

void ALogTray::Draw(XDrawer &drawer, const XRect &clip) {
    XSpriteAnimation::Draw(drawer, clip);
    // Mark 0 gives no picture, so a row without a mark draws just its frame.
    if (const XSprite *picture = log_->GetShared().GetMarkPicture(mark_)) {
        const XRect bounds = GetBoundsRect();
        picture->GetRef()->DrawScaled(bounds.right - 16, bounds.top + 4 - lifted_, drawer, &clip, 1,
                                      kFixedOne, kFixedOne);
    }
}

bool ALogTray::HasPlane(int32_t plane) const {
    if (plane < 0 || plane >= static_cast<int32_t>(planes_.size())) {
        return false;
    }
    const std::unique_ptr<XSpriteAnimation> &tile = planes_[static_cast<size_t>(plane)];
    // `plane` counts from 0 here, while tile codes count from 1. A taken tile has picture 0 and
    // counts as absent, so the plane can be added again.
    return tile && tile->GetSpriteID() != 0;
}

void ALogTray::SetMark(int32_t mark) {
    if (mark != mark_) {
        mark_ = mark;
        Invalidate(true);
    }
}

// Packs the planes from the left in plane order, whatever order they were added in. Emptied tiles
// take no width: with planes 1 and 4 present, plane 4 starts right after plane 1.
void ALogTray::LayOutTiles() {
    const XRect bounds = GetBoundsRect();
    int32_t x = bounds.left;
    const int32_t y = bounds.top + lifted_;
    for (std::unique_ptr<XSpriteAnimation> &tile : planes_) {
        if (tile && tile->GetSpriteID() != 0) {
            tile->MoveTo(XPoint(x, y));
            x += tile->GetBoundsRect().Width();
        }
    }
}

void ALogTray::MoveToRowTop(int32_t y) {
    MoveTo(XPoint(log_->GetLeft() + kTrayOffset, y));
    LayOutTiles();
    if (action_) {
        action_->MoveTo(XPoint(log_->GetLeft() + kActionOffset, y - lifted_));
    }
}

// Makes the tile but does not place it; callers must do that. Codes 1-6 go to the plane array at
// code - 1, others become the action. The tray owns the result, and an emptied tile in the same
// place is destroyed.
XSpriteAnimation *ALogTray::MakeTile(int32_t code) {
    auto tile = std::make_unique<XSpriteAnimation>(log_->GetLogLayer());
    tile->SetSpriteID(LogTileDescriptor(code, log_->GetShared().IsTableB()).tray);
    tile->SetOrder(lifted_ != 0 ? kLiftedTileOrder : kTileOrder);
    tile->SetVisible(IsVisible());
    XSpriteAnimation *made = tile.get();
    if (code >= ALogTile::kFirstPlane && code <= ALogTile::kLastPlane) {
        planes_[static_cast<size_t>(code - 1)] = std::move(tile);
    } else {
        action_ = std::move(tile);
    }
    return made;
}

void ALogTray::AddPlaneTile(int32_t code) {
    if (code < ALogTile::kFirstPlane || code > ALogTile::kLastPlane || HasPlane(code - 1)) {
        return;
    }
    MakeTile(code);
    LayOutTiles();
    // The mark belonged to the row's earlier contents, so a change of tiles clears it.
    SetMark(0);
    Invalidate(true);
}

void ALogTray::SetActionTile(int32_t code) {
    // Codes above 20 become 21 before the comparison, so asking an empty tray for no action
    // changes nothing and makes no tile.
    code = LogTileCode(code);
    if (code == actionCode_) {
        return;
    }
    actionCode_ = code;
    if (!action_) {
        MakeTile(code);
    } else {
        // The sprite left behind by a taken action is used again. Code 21 has an empty descriptor,
        // which blanks it.
        action_->SetSpriteID(LogTileDescriptor(code, log_->GetShared().IsTableB()).tray);
    }
    const XRect bounds = GetBoundsRect();
    action_->MoveTo(XPoint(log_->GetLeft() + kActionOffset, bounds.top - lifted_));
    SetMark(0);
    Invalidate(true);
}

void ALogTray::SetLifted(bool lifted) {
    // The tiles are shifted by a relative step below, so lifting twice without this check would
    // move them twice.
    if ((lifted_ != 0) == lifted) {
        return;
    }
    // Serves as a flag and as the lift in pixels.
    lifted_ = lifted ? 1 : 0;
    SetSpriteID(lifted ? kLiftedFrame : kFrame);
    SetOrder(lifted ? kLiftedOrder : kOrder);
    ForEachTile([lifted](XSpriteAnimation &tile) {
        tile.SetOrder(lifted ? kLiftedTileOrder : kTileOrder);
        tile.OffsetBy(0, lifted ? -1 : 1);
    });
}

// Plane tiles are tried first, then the action, then the frame, so a press on a tile does not
// start a row drag.
int32_t ALogTray::PressAt(const XEvent &event, bool test) {
    const XPoint where = event.GetWhere();
    for (size_t p = 0; p < planes_.size(); ++p) {
        XSpriteAnimation *tile = planes_[p].get();
        if (tile == nullptr || tile->GetSpriteID() == 0 || !tile->GetBoundsRect().Contains(where)) {
            continue;
        }
        if (test) {
            return kOnTile;
        }
        const XPoint at = tile->GetPosition();
        tile->SetSpriteID(0);
        log_->GetShared().SetTrayLastTakenFrom(this);
        log_->TakeTileFromRow(event, static_cast<int32_t>(p) + 1, at);
        return kTookTile;
    }
    if (action_ && action_->GetSpriteID() != 0 && action_->GetBoundsRect().Contains(where)) {
        if (test) {
            return kOnTile;
        }
        const XPoint at = action_->GetPosition();
        // The code is copied before the field is reset, since the log still needs it for the drag.
        const int32_t code = actionCode_;
        actionCode_ = ALogTile::kNoAction;
        action_->SetSpriteID(0);
        log_->GetShared().SetTrayLastTakenFrom(this);
        log_->TakeTileFromRow(event, code, at);
        return kTookTile;
    }
    if (test && log_->GetShared().GetTrayLastTakenFrom() != nullptr &&
        log_->GetShared().GetTrayLastTakenFrom() != this) {
        // The gap the tile left in its row closes.
        log_->GetShared().GetTrayLastTakenFrom()->LayOutTiles();
        log_->GetShared().SetTrayLastTakenFrom(nullptr);
    }
    // The frame accepts points two pixels beyond its top and bottom; a top edge at 27 counts as
    // 25.
    XRect grown = GetBoundsRect();
    grown.top -= 2;
    grown.bottom += 2;
    return grown.Contains(where) ? kOnTray : kOutside;
}
