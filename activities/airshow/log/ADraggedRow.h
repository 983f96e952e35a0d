#pragma once
// ADraggedRow: what the tracker of a dragged row's tray (the schedule's or the flight log's)
// asks of the row it drags.

class ADraggedRow {
public:
    virtual ~ADraggedRow() = default;

    // The row's texts follow the tray; the other rows make room.
    virtual void FollowDrag() = 0;
    // The row settles in the slot where it was dropped.
    virtual void EndDrag() = 0;
};
