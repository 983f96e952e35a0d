#pragma once
// AirFleet: the six planes of the Air Show scene and the controls that command them: a button
// and a fuel gauge for each plane, the four level buttons, the nine trick buttons, the refuel
// button, the schedule board below them and the circling slots the planes share. Made when a
// mode builds its scene and deleted when the scene is cleared. The planes it steps report to it;
// it hands their motion codes to the engine and their engine sounds to the speech.

#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/planes/LevelSlots.h"
#include "activities/airshow/planes/MAirFleet.h"
#include "activities/airshow/planes/PlaneButton.h"

#include <array>
#include <cstdint>
#include <memory>

class AirButton;
class MAirShowPane;
class AScheduleBoard;
class ATaskList;
class FuelGauge;
class PlaneAnimation;

class AirFleet : public MAirFleet {
public:
    static constexpr int32_t kLevelCount = 4;
    static constexpr int32_t kTrickCount = 9;

    explicit AirFleet(MAirShowPane &owner);
    ~AirFleet() override;
    AirFleet(const AirFleet &) = delete;
    AirFleet &operator=(const AirFleet &) = delete;

    // Nothing when the planes exist; in explore mode the controls get their tips.
    void Build(bool explore);
    void Delete();
    bool IsBuilt() const { return planes_[0] != nullptr; }

    void ShowPlaneButtons(bool show);
    void ShowRefuelButton(bool show);
    // The level, trick and refuel buttons.
    void ShowActionButtons(bool show);
    // The gauges with the refuel button.
    void ShowFuelGauges(bool show);
    // The gauges alone; `redraw` draws them again at once.
    void SetGaugesVisible(bool show, bool redraw);
    void HidePlaneButtons();
    bool AnyPlaneSelected() const;
    template <class Op> void ForEachSelectedPlane(Op op) const;
    void HoldPlaneButton(int32_t plane);
    void HidePlaneButton(int32_t plane);
    // The button of an engine command kind (2 level, 9 trick, 4 refuel); null for others.
    AirButton *CommandButton(uint32_t kind, int32_t value) const;

    // The planes go home, their circling slots empty and their buttons hidden.
    void SendHome();
    void SilenceSounds();
    void RestoreSounds();
    void Step();
    bool AnyStepping() const;
    // The board shows the task list (none: it lets go of the old one).
    void ShowTaskList(ATaskList *tasks);

    PlaneAnimation *GetPlane(int32_t plane) const;
    PlaneButton *GetPlaneButton(int32_t plane) const;
    AirButton *GetLevelButton(int32_t level) const;
    AirButton *GetTrickButton(int32_t trick) const;
    AirButton *GetRefuelButton() const { return refuelButton_.get(); }
    FuelGauge *GetFuelGauge(int32_t plane) const;
    AScheduleBoard *GetScheduleBoard() const { return scheduleBoard_.get(); }
    void DeleteScheduleBoard();

    void OnMotionDone(int32_t code, int32_t plane) override;
    void PlayEngineSound(int32_t n) override;
    LevelSlots &GetLevelSlots() override { return levelSlots_; }
    int32_t GetStepPeriod() const override;

private:
    MAirShowPane &owner_;
    LevelSlots levelSlots_;
    std::array<std::unique_ptr<PlaneAnimation>, kAirShowPlaneCount> planes_;
    std::array<std::unique_ptr<PlaneButton>, kAirShowPlaneCount> planeButtons_;
    std::array<std::unique_ptr<AirButton>, kLevelCount> levelButtons_;
    std::array<std::unique_ptr<AirButton>, kTrickCount> trickButtons_;
    std::unique_ptr<AirButton> refuelButton_;
    std::array<std::unique_ptr<FuelGauge>, kAirShowPlaneCount> fuelGauges_;
    std::unique_ptr<AScheduleBoard> scheduleBoard_;
};

template <class Op> void AirFleet::ForEachSelectedPlane(Op op) const {
    for (int32_t plane = 0; plane < kAirShowPlaneCount; ++plane) {
        const PlaneButton *button = GetPlaneButton(plane);
        if (button != nullptr && button->IsLatched() && button->IsEnabled()) {
            op(plane);
        }
    }
}
