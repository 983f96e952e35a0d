/*
 * Maps tile codes to pictures and places, and runs the drag of a palette tile. The tile itself
 * stays put: BeginDrag shows a second sprite and hands it to a tracker, whose release calls Drop,
 * and Drop passes the code to the log. The lock in the shared state is checked before a drag
 * starts.
 */
#include "activities/airshow/log/ALogTile.h"

#include "activities/airshow/log/ALogShared.h"
#include "activities/airshow/log/ATileTracker.h"
#include "activities/airshow/log/MFlightLog.h"

int32_t LogTileCode(int32_t number) {
    return number > ALogTile::kLastAction ? ALogTile::kNoAction : number;
}

ALogTileDescriptor LogTileDescriptor(int32_t code, bool tableB) {
    if (code == ALogTile::kRefuel) {
        return {600210, 600294, 600210, 182, 366};
    }
    if (code >= ALogTile::kFirstPlane && code <= ALogTile::kLastPlane) {
        // Code 3 gives n = 2: palette picture 600213, drag picture 600243 and x = 8 + 58 = 66.
        const int32_t n = code - 1;
        return {600211 + n, 600241 + n, 600211 + n, 8 + 29 * n, 366};
    }
    switch (code) {
    case 7:
        return {600220, 600257, 600256, 8, 454};
    case 8:
        return {600217, 600251, 600250, 8, 433};
    case 9:
        return {600218, 600253, 600252, 8, 412};
    case 10:
        return {600219, 600255, 600254, 8, 391};
    default:
        break;
    }
    if (code >= ALogTile::kFirstTrick && code < ALogTile::kPaletteCount) {
        // Tricks stand three to a row. Code 15 is index 4, so r = 1 and c = 1: in table A the
        // palette picture is 600225, the tray picture 600266 and the drag picture 600267, at (109,
        // 412).
        const int32_t r = (code - ALogTile::kFirstTrick) / 3;
        const int32_t c = (code - ALogTile::kFirstTrick) % 3;
        const int32_t palette = (tableB ? 600230 : 600221) + 3 * r + c;
        const int32_t tray = (tableB ? 600276 : 600258) + 6 * r + 2 * c;
        return {palette, tray + 1, tray, 46 + 7 * r + 56 * c, 391 + 21 * r};
    }
    // Code 20, code 21 and other codes outside the palette end here with picture 0.
    return {};
}

ALogTile::ALogTile(MFlightLog *log, int32_t code, const ALogTileDescriptor &descriptor)
    : XSpriteAnimation(log->GetLogLayer()), log_(log), code_(code), descriptor_(descriptor) {
    SetSpriteIDAndMoveTo(descriptor.palette, XPoint(descriptor.x + log->GetLeft(), descriptor.y));
    SetOrder(kOrder);
    dragSprite_ = std::make_unique<XSpriteAnimation>(log->GetLogLayer());
    dragSprite_->SetVisible(false);
}

ALogTile::~ALogTile() = default;

void ALogTile::SetLayer(XAnimationLayer *layer, bool attached) {
    if (layer == nullptr) {
        // The going layer deletes the drag picture.
        static_cast<void>(dragSprite_.release());
    }
    XSpriteAnimation::SetLayer(layer, attached);
}

bool ALogTile::HandleMouseDown(const XEvent &event) {
    if (!log_->GetShared().IsTileDragAllowed() || !HitTest(event.GetWhere())) {
        return XSpriteAnimation::HandleMouseDown(event);
    }
    return BeginDrag(event, GetPosition());
}

bool ALogTile::BeginDrag(const XEvent &event, const XPoint &from) {
    // Checked again because this method is public and can be entered without HandleMouseDown.
    if (!log_->GetShared().IsTileDragAllowed()) {
        return false;
    }
    dragSprite_->SetSpriteIDAndMoveTo(descriptor_.drag, from);
    // One above the tile's own order, so the moving picture is drawn over the palette.
    dragSprite_->SetOrder(GetOrder() + 1);
    dragSprite_->SetVisible(true);
    new ATileTracker(this, dragSprite_.get(), event);
    log_->PlaySoundIfSet(MFlightLog::kTilePickedUpSound);
    log_->SetDragCursor();
    return true;
}

void ALogTile::Drop(const XEvent &event) {
    dragSprite_->SetVisible(false);
    dragSprite_->SetSpriteID(0);
    log_->DropTile(event, code_);
}
