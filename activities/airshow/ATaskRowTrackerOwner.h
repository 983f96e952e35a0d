#pragma once
// ATaskRowTrackerOwner: what the tracker of a dragged schedule tray asks of the row it drags.

class ATaskRowTrackerOwner {
public:
    virtual ~ATaskRowTrackerOwner() = default;

    // The row's texts follow the tray; the other rows make room.
    virtual void FollowDrag() = 0;
    // The row settles in the slot where it was dropped.
    virtual void EndDrag() = 0;
};
