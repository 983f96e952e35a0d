/*
 * Draws one schedule row: the frame, then plane icons and extra icons from the left, then a status
 * badge near the right edge. The task is read afresh at each drawing, so a change in it shows once
 * the tray is redrawn. All trays share one set of sprites, counted by the constructor and
 * destructor. GetBounds and Draw take the badge's place from the same function, so the area
 * redrawn fits what is drawn.
 */
#include "activities/airshow/schedule/AScheduleTextTray.h"

#include "activities/airshow/schedule/ATask.h"
#include "framework/media/XSpriteRef.h"

#include <array>
#include <memory>

namespace {

// Plane icons 0-5, the extra-plane icon, the check mark and the three badges.
constexpr size_t kExtra = 6;
constexpr size_t kCheckMark = 7;
constexpr size_t kBadge = 8; // + status - 1

// The count of living trays decides when the sprites are read and dropped; a sprite's place in the
// array is the index Draw uses.
struct Pictures {
    int32_t live = 0;
    std::array<std::unique_ptr<XSprite>, 11> sprites;
};

Pictures &Shared() {
    static Pictures pictures;
    return pictures;
}

// Where a tray whose frame stands at `frame` draws its status badge.
XPoint BadgePoint(const XPoint &frame, int16_t lift) {
    // A frame at (70, 300) with no lift has its badge at (283, 304).
    return frame + XPoint(3 + 210, 3 + lift + 1);
}

void DrawPicture(size_t which, int32_t x, int32_t y, XDrawer &drawer, const XRect &clip) {
    if (const std::unique_ptr<XSprite> &sprite = Shared().sprites[which]) {
        sprite->GetRef()->DrawScaled(x, y, drawer, &clip, 1, kFixedOne, kFixedOne);
    }
}

} // namespace

int32_t AScheduleTextTray::GetLiveCount() {
    return Shared().live;
}

bool AScheduleTextTray::HasPictures() {
    return Shared().sprites[0] != nullptr;
}

AScheduleTextTray::AScheduleTextTray(XAnimationLayer *layer, const ATask *task)
    : XSpriteAnimation(layer), task_(task) {
    Pictures &shared = Shared();
    if (shared.live++ == 0) {
        // The order must match the indexes above: six planes, the extra icon, the check mark, then
        // the badges for status 1, 2 and 3.
        const std::array<int32_t, 11> ids{kPlaneIcon,     kPlaneIcon + 1, kPlaneIcon + 2,
                                          kPlaneIcon + 3, kPlaneIcon + 4, kPlaneIcon + 5,
                                          kExtraIcon,     kCheck,         kDoneBadge,
                                          kRefusedBadge,  kCutShortBadge};
        for (size_t i = 0; i < ids.size(); ++i) {
            shared.sprites[i] = MakeSpriteHandle(ids[i]);
        }
    }
}

AScheduleTextTray::~AScheduleTextTray() {
    // The sprite's own erase, later, no longer knows the badge's place.
    Invalidate(false);
    // The sprites may go only after the invalidation above, because GetBounds measures the badge
    // sprites.
    Pictures &shared = Shared();
    if (--shared.live == 0) {
        for (std::unique_ptr<XSprite> &sprite : shared.sprites) {
            sprite.reset();
        }
    }
}

XRect AScheduleTextTray::GetFrameBounds() const {
    XRect frame;
    // The qualified call passes over this class's own GetBounds, which would add the badge.
    XSpriteAnimation::GetBounds(frame);
    return frame;
}

void AScheduleTextTray::GetBounds(XRect &bounds) const {
    XSpriteAnimation::GetBounds(bounds);
    if (!badgeRoom_ || GetSpriteID() == 0) {
        return;
    }
    const XPoint at = BadgePoint(XPoint(bounds.left, bounds.top), lift_);
    // Room is made for all three badges whatever the task's status, so the bounds stay the same
    // when the status changes.
    for (size_t badge = kBadge; badge < Shared().sprites.size(); ++badge) {
        const std::unique_ptr<XSprite> &sprite = Shared().sprites[badge];
        if (sprite && sprite->GetId() != 0) {
            bounds |= sprite->GetRef()->GetBounds(at, kFixedOne);
        }
    }
}

void AScheduleTextTray::SetBadgeRoom(bool room) {
    if (room != badgeRoom_) {
        // The bounds depend on the flag, so the tray is invalidated once with the old bounds and
        // once with the new.
        Invalidate(false);
        badgeRoom_ = room;
        Invalidate(true);
    }
}

void AScheduleTextTray::Draw(XDrawer &drawer, const XRect &clip) {
    XSpriteAnimation::Draw(drawer, clip);
    if (task_ == nullptr) {
        return;
    }
    const XRect bounds = GetFrameBounds();
    const int32_t x0 = bounds.left + 3;
    const int32_t y = bounds.top + lift_ + 3;
    // Counts the icons drawn, across both loops, so that no gaps appear. With planes 1 and 4
    // required and one extra, the icons stand at x0, x0 + 18 and x0 + 36.
    int32_t n = 0;
    for (int32_t plane = 0; plane < ATask::kPlaneCount; ++plane) {
        if (!task_->IsRequired(plane)) {
            continue;
        }
        const int32_t x = x0 + kIconStep * n++;
        DrawPicture(static_cast<size_t>(plane), x, y, drawer, clip);
        if (task_->GetPlaneState(plane) == ATask::kPlaneDone) {
            DrawPicture(kCheckMark, x + 3, y + 2, drawer, clip);
        }
    }
    const int32_t extras = task_->GetRepeats();
    // With 3 repeats and 1 left, the first two extras are checked. A repeat is used up when a
    // plane is matched, so its mark appears before the flight is finished, unlike a plane's.
    const int32_t checked = extras - task_->GetRepeatsLeft();
    for (int32_t e = 0; e < extras; ++e) {
        const int32_t x = x0 + kIconStep * n++;
        DrawPicture(kExtra, x, y, drawer, clip);
        if (e < checked) {
            DrawPicture(kCheckMark, x + 3, y + 2, drawer, clip);
        }
    }
    const int32_t badge = task_->GetBadgeKind();
    // Status 1 waits until the task is done, while 2 and 3 show at once. Any other value draws
    // nothing and never reaches the index below.
    if ((badge == 1 && task_->IsDone()) || badge == 2 || badge == 3) {
        const XPoint at = BadgePoint(XPoint(bounds.left, bounds.top), lift_);
        DrawPicture(kBadge + static_cast<size_t>(badge - 1), at.x, at.y, drawer, clip);
    }
}
