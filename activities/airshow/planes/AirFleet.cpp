/*
 * Builds and removes the planes of the show together with their buttons, gauges and schedule
 * board, and passes calls on to them. Build makes everything in one go, and Delete takes it down.
 * In between, the show and hide methods switch groups of controls, Step advances the planes, and
 * OnMotionDone carries a finished motion to the game. Many methods may be called while nothing is
 * built and then do nothing.
 */
#include "activities/airshow/planes/AirFleet.h"

#include "activities/airshow/AirShowPaneLayout.h"
#include "activities/airshow/AirShowSession.h"
#include "activities/airshow/MAirShowPane.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/planes/PlaneAnimation.h"
#include "activities/airshow/scene/AirButton.h"
#include "activities/airshow/scene/AirShowSpeech.h"
#include "activities/airshow/schedule/AScheduleBoard.h"
#include "game/FarwindPane.h"

#include <algorithm>

using namespace airshowlayout;

AirFleet::AirFleet(MAirShowPane &owner) : owner_(owner) {}

AirFleet::~AirFleet() = default;

void AirFleet::Build(bool explore) {
    // The refuel button stands for the whole set: while it exists, a second call changes nothing.
    if (refuelButton_) {
        return;
    }
    FarwindPane *pane = &owner_.GetScenePane();
    XAnimationLayer *layer = owner_.GetSceneLayer();
    refuelButton_ =
        std::make_unique<AirButton>(kRefuelCommand, pane, layer, kRefuelAt,
                                    FWButtonImages{600014, 600015, 0, 0, 0}, &kAirShowButtonSounds);
    // Tips are added only when exploring, here and for the other buttons below.
    if (explore) {
        owner_.AddTip(refuelButton_.get(), kRefuelTip);
    }
    for (int32_t i = 0; i < kAirShowPlaneCount; ++i) {
        auto &button = planeButtons_[static_cast<size_t>(i)];
        button =
            std::make_unique<PlaneButton>(kPlaneCommand + i, pane, layer, XPoint(348 + 49 * i, 339),
                                          AirShowPlaneButtonImages(i), &kAirShowButtonSounds);
        if (explore) {
            owner_.AddTip(button.get(), kPlaneTip);
        }
    }
    for (int32_t i = 0; i < kLevelCount; ++i) {
        auto &button = levelButtons_[static_cast<size_t>(i)];
        button = std::make_unique<AirButton>(
            kLevelCommand + i, pane, layer, XPoint(318, 459 - 21 * i),
            kLevelImages[static_cast<size_t>(i)], &kAirShowButtonSounds);
        if (explore) {
            owner_.AddTip(button.get(), kLevelTip + i);
        }
    }
    for (int32_t i = 0; i < kTrickCount; ++i) {
        const auto &frames = kTrickImages[static_cast<size_t>(i)];
        auto &button = trickButtons_[static_cast<size_t>(i)];
        button = std::make_unique<AirButton>(
            kTrickCommand + i, pane, layer,
            XPoint(kTrickX[static_cast<size_t>(i)], kTrickY[static_cast<size_t>(i / 3)]),
            FWButtonImages{frames[0], frames[1], 0, 0, 0}, &kAirShowButtonSounds);
        if (explore) {
            owner_.AddTip(button.get(), kTrickTip);
        }
    }
    for (int32_t i = 0; i < kAirShowPlaneCount; ++i) {
        const auto at = static_cast<size_t>(i);
        planes_[at] = std::make_unique<PlaneAnimation>(this, layer, i, kPlaneHomes[at],
                                                       kPlaneDepths[at], kPlaneHeadings[at]);
        planes_[at]->PlaceAtHome(true);
        fuelGauges_[at] = std::make_unique<FuelGauge>(
            layer, XRect(350 + 49 * i, 375, 391 + 49 * i, 384), &owner_.GetSession().gaugesCovered);
        fuelGauges_[at]->SetOrder(kGaugeOrder);
    }
    scheduleBoard_ = std::make_unique<AScheduleBoard>(pane, AScheduleBoard::kOrigin);
    scheduleBoard_->SetRowCount(AScheduleBoard::kRows);
}

void AirFleet::Delete() {
    owner_.DeleteButton(refuelButton_);
    for (auto &button : planeButtons_) {
        owner_.DeleteButton(button);
    }
    // The level slots are emptied before the planes go, the same order SendHome uses before moving
    // them.
    levelSlots_.Clear();
    for (auto &plane : planes_) {
        plane.reset();
    }
    for (auto &gauge : fuelGauges_) {
        gauge.reset();
    }
    for (auto &button : levelButtons_) {
        owner_.DeleteButton(button);
    }
    for (auto &button : trickButtons_) {
        owner_.DeleteButton(button);
    }
    scheduleBoard_.reset();
}

// Removes the board alone. Build will not bring it back while the refuel button exists, and
// ShowTaskList then does nothing.
void AirFleet::DeleteScheduleBoard() {
    scheduleBoard_.reset();
}

void AirFleet::ShowPlaneButtons(bool show) {
    // Build makes the plane buttons together, so the first one answers for all of them.
    if (!planeButtons_[0]) {
        return;
    }
    for (auto &button : planeButtons_) {
        if (show) {
            button->SetState(FWButton::kNormal, true);
            // Needed after HoldPlaneButton, which disables a button. Hiding leaves the enabled
            // flag alone.
            button->SetEnabled(true);
        } else {
            button->SetState(FWButton::kHidden, true);
        }
        owner_.SetTipEnabled(button.get(), show);
    }
}

// Shared by ShowActionButtons and ShowFuelGauges, so the refuel button follows whichever was
// called last.
void AirFleet::ShowRefuelButton(bool show) {
    if (!refuelButton_) {
        return;
    }
    owner_.SetButton(refuelButton_.get(), show ? FWButton::kNormal : FWButton::kHidden, true);
    if (show) {
        refuelButton_->SetEnabled(true);
    }
}

void AirFleet::ShowActionButtons(bool show) {
    if (!levelButtons_[0]) {
        return;
    }
    ShowRefuelButton(show);
    auto apply = [&](AirButton &button) {
        owner_.SetButton(&button, show ? FWButton::kNormal : FWButton::kHidden, true);
        if (show) {
            button.SetEnabled(true);
        }
    };
    for (auto &button : levelButtons_) {
        apply(*button);
    }
    for (auto &button : trickButtons_) {
        apply(*button);
    }
}

// Switches the refuel button along with the gauges; SetGaugesVisible changes the gauges alone.
void AirFleet::ShowFuelGauges(bool show) {
    ShowRefuelButton(show);
    for (auto &gauge : fuelGauges_) {
        if (gauge) {
            gauge->SetVisible(show);
        }
    }
}

void AirFleet::SetGaugesVisible(bool show, bool redraw) {
    for (auto &gauge : fuelGauges_) {
        if (gauge) {
            gauge->SetVisible(show);
            // The redraw is asked for even if the visibility stayed the same, for callers that
            // changed what the gauge shows.
            if (redraw) {
                gauge->Invalidate(true);
            }
        }
    }
}

// Checks each button, so it can be called before Build. Unlike ShowPlaneButtons(false), it does
// not switch off the tips.
void AirFleet::HidePlaneButtons() {
    for (auto &button : planeButtons_) {
        if (button) {
            button->SetState(FWButton::kHidden, true);
        }
    }
}

bool AirFleet::AnyPlaneSelected() const {
    bool any = false;
    // The callback returns nothing, so it only records that at least one plane was visited.
    ForEachSelectedPlane([&](int32_t) { any = true; });
    return any;
}

// Keeps the button down and deaf to presses until ShowPlaneButtons(true) restores it. A plane
// number out of range is ignored.
void AirFleet::HoldPlaneButton(int32_t plane) {
    if (PlaneButton *button = GetPlaneButton(plane)) {
        button->SetEnabled(false);
        button->SetState(FWButton::kLatched, true);
    }
}

void AirFleet::HidePlaneButton(int32_t plane) {
    if (PlaneButton *button = GetPlaneButton(plane)) {
        button->SetState(FWButton::kHidden, true);
    }
}

// Finds the button for a command: kind 9 with value 3 gives the fourth trick button, while kind 4
// ignores the value. The result is null for other kinds, for a value out of range or before the
// button is built.
AirButton *AirFleet::CommandButton(uint32_t kind, int32_t value) const {
    switch (kind) {
    case 2:
        return GetLevelButton(value);
    case 9:
        return GetTrickButton(value);
    case 4:
        return refuelButton_.get();
    default:
        return nullptr;
    }
}

void AirFleet::SendHome() {
    // The loop below uses the planes without checking them, so it may run only once they are
    // built.
    if (!IsBuilt()) {
        return;
    }
    levelSlots_.Clear();
    for (auto &plane : planes_) {
        plane->PlaceAtHome(true);
    }
    HidePlaneButtons();
}

void AirFleet::SilenceSounds() {
    for (auto &plane : planes_) {
        // Planes are checked one by one, so sounds can be silenced when no plane exists;
        // RestoreSounds does the same.
        if (plane) {
            plane->SilenceSounds();
        }
    }
}

void AirFleet::RestoreSounds() {
    for (auto &plane : planes_) {
        if (plane) {
            plane->RestoreSounds();
        }
    }
}

void AirFleet::Step() {
    if (IsBuilt()) {
        for (auto &plane : planes_) {
            plane->Step();
        }
    }
}

bool AirFleet::AnyStepping() const {
    // A missing plane counts as standing still, so the answer is false before Build and after
    // Delete.
    return std::any_of(planes_.begin(), planes_.end(),
                       [](const auto &plane) { return plane && plane->IsStepping(); });
}

void AirFleet::ShowTaskList(ATaskList *tasks) {
    if (scheduleBoard_) {
        scheduleBoard_->SetList(tasks);
    }
}

PlaneAnimation *AirFleet::GetPlane(int32_t plane) const {
    // Numbers out of range give null instead of reading past the array, and so does a plane not
    // yet built. The getters below follow the same rule, which lets callers test just the pointer.
    return plane >= 0 && plane < kAirShowPlaneCount ? planes_[static_cast<size_t>(plane)].get()
                                                    : nullptr;
}

PlaneButton *AirFleet::GetPlaneButton(int32_t plane) const {
    return plane >= 0 && plane < kAirShowPlaneCount
               ? planeButtons_[static_cast<size_t>(plane)].get()
               : nullptr;
}

AirButton *AirFleet::GetLevelButton(int32_t level) const {
    return level >= 0 && level < kLevelCount ? levelButtons_[static_cast<size_t>(level)].get()
                                             : nullptr;
}

AirButton *AirFleet::GetTrickButton(int32_t trick) const {
    return trick >= 0 && trick < kTrickCount ? trickButtons_[static_cast<size_t>(trick)].get()
                                             : nullptr;
}

FuelGauge *AirFleet::GetFuelGauge(int32_t plane) const {
    return plane >= 0 && plane < kAirShowPlaneCount ? fuelGauges_[static_cast<size_t>(plane)].get()
                                                    : nullptr;
}

void AirFleet::OnMotionDone(int32_t code, int32_t plane) {
    // Without a game the report is dropped.
    if (AirGame *game = owner_.GetGame()) {
        game->MotionDone(code, plane);
    }
}

void AirFleet::PlayEngineSound(int32_t n) {
    owner_.GetSpeech().PlayEngineSound(n);
}

int32_t AirFleet::GetStepPeriod() const {
    return kStepMs;
}
