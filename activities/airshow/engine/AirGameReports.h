#pragma once
// AirGameReports: the Air Show engine's owner (MAirGameReports), held by the pane: it carries the
// engine's reports out on the scene's pieces (the planes and their controls, the scene's buttons,
// the dialogs, the show files, the speech and the session) and answers the engine's questions
// from them. What it needs of the pane itself (media, waits, the ambient animations, the next
// command) it reaches through MAirShowPane.

#include "activities/airshow/engine/MAirGameReports.h"

#include <cstdint>

class AirFleet;
class AirSceneButtons;
class MAirShowPane;
class AirShowDialogs;
class AirShowFiles;

class AirGameReports : public MAirGameReports {
public:
    AirGameReports(MAirShowPane &scene, AirFleet &fleet, AirSceneButtons &buttons,
                   AirShowDialogs &dialogs, AirShowFiles &files);

    void OnPlaneEvent(int32_t event, int32_t plane, int32_t value, int32_t extra) override;
    void OnEngineSignal(int32_t kind, int32_t value) override;
    void ShowPlaneButtons(bool show) override;
    void SayEvent(int32_t event, int32_t plane, int32_t value) override;
    void HoldPlaneButton(int32_t plane) override;
    void PressCommandButton(uint32_t kind, int32_t value) override;
    void HidePlaneButton(int32_t plane) override;
    void HideCommandButton(uint32_t kind, int32_t value) override;
    void RefreshSchedule() override;
    // Said once as the indicator fills.
    void SetScheduleFull(int32_t full) override;
    void OnFlightEnded(bool solved) override;
    void OnPlaybackEnded() override;
    bool IsSpeaking() const override;
    bool IsExploreMode() const override;
    int32_t GetTaskListMode() const override;
    AirGameFlightLog *GetFlightLog() override;
    AirGameSchedule *GetScheduleDialog() override;
    AirGameSimulator *GetSimulator() override;

private:
    MAirShowPane &scene_;
    AirFleet &fleet_;
    AirSceneButtons &buttons_;
    AirShowDialogs &dialogs_;
    AirShowFiles &files_;
};
