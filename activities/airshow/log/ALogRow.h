#pragma once
// ALogRow: one row of the flight log: its slot and its tray. The row turns presses on the tray
// into tile take-outs or a row drag, snaps a dragged tray to a slot and shows a loaded command.

#include "activities/airshow/log/ADraggedRow.h"
#include "framework/core/XEvent.h"

#include <cstdint>
#include <memory>

class MFlightLog;
class AGameCommand;
class ALogTray;

class ALogRow : public ADraggedRow {
public:
    static constexpr int32_t kFirstTop = 27;
    static constexpr int32_t kRowStep = 21;
    static constexpr int32_t kMaxRows = 15;
    // A tray dragged further below the first row than this snaps to the last one.
    static constexpr int32_t kBelowRows = 315;

    ALogRow(MFlightLog *log, int32_t index, int32_t count);
    ~ALogRow();
    ALogRow(const ALogRow &) = delete;
    ALogRow &operator=(const ALogRow &) = delete;

    // The tray's answer (see ALogTray::PressAt); a real press on the tray starts a row drag, a
    // test press on a tile answers 0.
    int32_t PressAt(const XEvent &event, bool test);
    void BeginDrag(const XEvent &event);
    // The log's part of the drag: the other rows make room, then the row settles.
    void FollowDrag() override;
    void EndDrag() override;
    // The top of the slot the tray is over; negative when the tray is below the last slot.
    int32_t SnappedTop() const;
    void MoveToSlot(int32_t slot);
    void FillFromCommand(const AGameCommand &command);
    void AddPlaneTile(int32_t code);
    void SetActionTile(int32_t code);

    ALogTray &GetTray() const { return *tray_; }
    // The layer is going and deletes the tray itself.
    void ReleaseTray() { static_cast<void>(tray_.release()); }
    int32_t GetSlot() const { return slot_; }
    static int32_t SlotTop(int32_t slot) { return kFirstTop + kRowStep * slot; }

private:
    MFlightLog *log_;
    int16_t slot_;
    std::unique_ptr<ALogTray> tray_;
    // The rows of the log, this one among them.
    int16_t rowCount_;
};
