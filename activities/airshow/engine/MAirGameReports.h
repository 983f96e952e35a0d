#pragma once
// MAirGameReports: the engine's owner, the Air Show pane: everything the engine reports and asks
// while it flies. The dialogs are answered null while they are closed.

#include <cstdint>

class AirGameFlightLog;
class AirGameSchedule;
class AirGameSimulator;

class MAirGameReports {
public:
    // The engine's signal that says whether it takes live commands (value 1) or is flying.
    static constexpr int32_t kIdleSignal = 7;

    virtual ~MAirGameReports() = default;

    // A plane's (or the clearance's) report, unchanged: 2 moved to a level, 3 state changed
    // (value: state, extra: busy), 5 clearance holder (plane 8, value holder or 6), 6 fuel,
    // 7 grounded dry, 8 trick ordered, 9 trick begins, 10 set up at a level, 11 grounded while
    // a show was applied at once.
    virtual void OnPlaneEvent(int32_t event, int32_t plane, int32_t value, int32_t extra) = 0;
    virtual void OnEngineSignal(int32_t signal, int32_t value) = 0;
    virtual void ShowPlaneButtons(bool show) = 0;
    // Speaks a check message.
    virtual void SayEvent(int32_t messageId, int32_t plane, int32_t value) = 0;
    virtual void HoldPlaneButton(int32_t plane) = 0;
    virtual void PressCommandButton(uint32_t kind, int32_t arg) = 0;
    virtual void HidePlaneButton(int32_t plane) = 0;
    virtual void HideCommandButton(uint32_t kind, int32_t value) = 0;
    virtual void RefreshSchedule() = 0;
    virtual void SetScheduleFull(int32_t full) = 0;
    // The show is over; the pane suspends the engine's timer.
    virtual void OnFlightEnded(bool solved) = 0;
    // A replay of live commands ran out (outside explore mode).
    virtual void OnPlaybackEnded() = 0;

    // A sound of the speech queue plays or waits.
    virtual bool IsSpeaking() const = 0;
    virtual bool IsExploreMode() const = 0;
    // The mode for a new task list.
    virtual int32_t GetTaskListMode() const = 0;
    virtual AirGameFlightLog *GetFlightLog() = 0;
    virtual AirGameSchedule *GetScheduleDialog() = 0;
    virtual AirGameSimulator *GetSimulator() = 0;
};
