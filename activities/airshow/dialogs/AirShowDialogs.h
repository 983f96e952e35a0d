#pragma once
// AirShowDialogs: the dialogs that slide or pop up over the Air Show scene: the schedule, the
// flight log (the challenge's or explore's), the simulator and the hangar. They delete
// themselves when closed; this piece forgets each as it closes it. It is also the host the
// dialogs call back: tips, hints, the help buttons and spoken check messages.

#include "activities/airshow/dialogs/AirShowDialogHost.h"

#include <cstdint>
#include <functional>

class AFlightLog;
class AHangarDialog;
class AScheduleDialog;
class ASimulator;
class AirSceneButtons;
class MAirShowPane;
class XAnimation;

class AirShowDialogs : public AirShowDialogHost {
public:
    AirShowDialogs(MAirShowPane &owner, AirSceneButtons &buttons);
    ~AirShowDialogs() override;
    AirShowDialogs(const AirShowDialogs &) = delete;
    AirShowDialogs &operator=(const AirShowDialogs &) = delete;

    // The challenge's schedule, flight log and simulator, sliding in together.
    void OpenSchedule();
    // Explore's flight log of `rows` rows with the simulator.
    void OpenExploreLog(int32_t rows);
    // The simulator, the flight log and the schedule slide out.
    void CloseAll();
    // The flight log and its simulator slide out.
    void CloseFlightLog();
    void OpenHangar();
    void ForgetHangar();
    // The open dialogs go at once, and those still sliding out too.
    void DeleteAll();
    // Any schedule dialog, even one still sliding out, goes at once.
    void DeleteSchedules();

    AScheduleDialog *GetSchedule() const { return schedule_; }
    AFlightLog *GetFlightLog() const { return flightLog_; }
    ASimulator *GetSimulator() const { return simulator_; }
    AHangarDialog *GetHangar() const { return hangar_; }

    CToolTipManager *GetToolTips() override;
    void ShowNextHint() override;
    void ShowHelpButtons(bool show) override;
    void ClearScheduleHighlights() override;
    void SayEvent(int32_t messageId, int32_t plane, int32_t value) override;

private:
    // Deletes the animations of the scene's layer that `which` picks.
    void DeleteInLayer(const std::function<bool(XAnimation *)> &which);
    void PreloadSounds();

    MAirShowPane &owner_;
    AirSceneButtons &buttons_;
    AScheduleDialog *schedule_ = nullptr;
    AFlightLog *flightLog_ = nullptr;
    ASimulator *simulator_ = nullptr;
    AHangarDialog *hangar_ = nullptr;
};
