/*
 * Creates the dialogs over the scene, keeps a pointer to each while it is in use, and passes their
 * callbacks on to the pane, the help buttons and the schedule. The open methods build the dialogs,
 * give all but the hangar this object as host, and then open them. Closing drops the pointer
 * although the dialog may still be sliding out, so a null pointer does not mean that the dialog
 * has left the layer. That is why DeleteAll and DeleteSchedules also search the layer by type.
 */
#include "activities/airshow/dialogs/AirShowDialogs.h"

#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/AirShowSession.h"
#include "activities/airshow/MAirShowPane.h"
#include "activities/airshow/dialogs/AHangarDialog.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/log/AExploreFlightLog.h"
#include "activities/airshow/log/AQAFlightLog.h"
#include "activities/airshow/scene/AirSceneButtons.h"
#include "activities/airshow/scene/AirShowSpeech.h"
#include "activities/airshow/schedule/AScheduleDialog.h"
#include "activities/airshow/simulator/ASimulator.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/sound/XSound.h"
#include "game/FarwindPane.h"

#include <memory>
#include <vector>

AirShowDialogs::AirShowDialogs(MAirShowPane &owner, AirSceneButtons &buttons)
    : owner_(owner), buttons_(buttons) {}

AirShowDialogs::~AirShowDialogs() = default;

void AirShowDialogs::PreloadSounds() {
    for (int32_t id : {kAirShowMediaIds.open, kAirShowMediaIds.close, kAirShowMediaIds.pickUp,
                       kAirShowMediaIds.drop}) {
        PreloadSound(id);
    }
}

void AirShowDialogs::OpenSchedule() {
    PreloadSounds();
    FarwindPane *pane = &owner_.GetScenePane();
    AirGame *game = owner_.GetGame();
    schedule_ = new AScheduleDialog(pane, game->GetTaskList(), game->GetScheduleRows());
    schedule_->SetHost(this);
    auto *log = new AQAFlightLog(pane, game, game->GetShowLength());
    log->SetHost(this);
    flightLog_ = log;
    simulator_ = new ASimulator(pane, game->GetSetup(), &owner_.GetSession().gaugesCovered);
    simulator_->SetHost(this);
    // All three dialogs exist and have their host before the first one opens, so a callback made
    // during an Open finds every pointer set.
    schedule_->Open();
    flightLog_->Open();
    simulator_->Open();
}

void AirShowDialogs::OpenExploreLog(int32_t rows) {
    PreloadSounds();
    FarwindPane *pane = &owner_.GetScenePane();
    AirGame *game = owner_.GetGame();
    auto *log = new AExploreFlightLog(pane, game, rows);
    log->SetHost(this);
    flightLog_ = log;
    simulator_ = new ASimulator(pane, game->GetSetup(), &owner_.GetSession().gaugesCovered);
    simulator_->SetHost(this);
    flightLog_->Open();
    simulator_->Open();
}

void AirShowDialogs::CloseAll() {
    if (simulator_ != nullptr) {
        // The member is cleared before Close runs, here and for the two dialogs below. A callback
        // made while a dialog closes then finds null and leaves it alone, as ShowNextHint and
        // ClearScheduleHighlights do for the schedule.
        ASimulator *simulator = simulator_;
        simulator_ = nullptr;
        simulator->Close();
    }
    if (flightLog_ != nullptr) {
        AFlightLog *log = flightLog_;
        flightLog_ = nullptr;
        log->Close();
    }
    if (schedule_ != nullptr) {
        AScheduleDialog *schedule = schedule_;
        schedule_ = nullptr;
        schedule->Close();
    }
}

void AirShowDialogs::CloseFlightLog() {
    // The flight log decides: without one, a simulator that is open stays open.
    if (flightLog_ != nullptr) {
        if (simulator_ != nullptr) {
            simulator_->Close();
            simulator_ = nullptr;
        }
        flightLog_->Close();
        flightLog_ = nullptr;
    }
}

void AirShowDialogs::OpenHangar() {
    PreloadSounds();
    hangar_ = new AHangarDialog(&owner_.GetScenePane());
    hangar_->Open();
}

// Clears the pointer only; the dialog itself is neither closed nor deleted here.
void AirShowDialogs::ForgetHangar() {
    hangar_ = nullptr;
}

void AirShowDialogs::DeleteAll() {
    for (XAnimDialog *dialog :
         {static_cast<XAnimDialog *>(schedule_), static_cast<XAnimDialog *>(flightLog_),
          static_cast<XAnimDialog *>(simulator_), static_cast<XAnimDialog *>(hangar_)}) {
        if (dialog != nullptr && dialog->IsOpen()) {
            // An open dialog is the pane's to end here; one sliding out ends itself below.
            const std::unique_ptr<XAnimDialog> open(dialog);
        }
    }
    // Cleared before the layer is searched, so a dialog that calls back while it is being deleted
    // below reaches no schedule through this object.
    schedule_ = nullptr;
    flightLog_ = nullptr;
    simulator_ = nullptr;
    hangar_ = nullptr;
    // A dialog still sliding out is no longer ours to name but still calls on the pane as it
    // goes (its tips): it goes now too, not with the layer after the pane is gone.
    DeleteInLayer([](XAnimation *animation) {
        // AFlightLog matches both the challenge's log and explore's, since both derive from it.
        return dynamic_cast<AFlightLog *>(animation) != nullptr ||
               dynamic_cast<AScheduleDialog *>(animation) != nullptr ||
               dynamic_cast<ASimulator *>(animation) != nullptr ||
               dynamic_cast<AHangarDialog *>(animation) != nullptr;
    });
}

void AirShowDialogs::DeleteSchedules() {
    DeleteInLayer([this](XAnimation *animation) {
        auto *schedule = dynamic_cast<AScheduleDialog *>(animation);
        // The test runs before anything is deleted, so schedule_ is already null when its dialog
        // goes. A schedule that is sliding out no longer equals schedule_ but is picked all the
        // same.
        if (schedule != nullptr && schedule == schedule_) {
            schedule_ = nullptr;
        }
        return schedule != nullptr;
    });
}

void AirShowDialogs::DeleteInLayer(const std::function<bool(XAnimation *)> &which) {
    XAnimationLayer *layer = owner_.GetSceneLayer();
    if (layer == nullptr) {
        return;
    }
    // Picked first and ended after, in the layer's order: ending one changes the layer's list.
    std::vector<std::unique_ptr<XAnimation>> doomed;
    for (int32_t i = 0; i < layer->GetAnimationCount(); ++i) {
        XAnimation *animation = layer->GetAnimationByIndex(i);
        if (which(animation)) {
            doomed.emplace_back(animation);
        }
    }
    // Reset one by one because the vector's own destructor does not promise an order.
    for (std::unique_ptr<XAnimation> &animation : doomed) {
        animation.reset();
    }
}

CToolTipManager *AirShowDialogs::GetToolTips() {
    return owner_.GetToolTips();
}

void AirShowDialogs::ShowNextHint() {
    // Explore opens no schedule, so a hint asked for there does nothing and is not recorded as
    // used.
    if (schedule_ == nullptr) {
        return;
    }
    // Set before the schedule is asked, so the use counts whatever the schedule then shows.
    owner_.GetSession().settings.hintUsed = 1;
    schedule_->ShowNextHint();
}

void AirShowDialogs::ShowHelpButtons(bool show) {
    buttons_.ShowHelpButtons(show);
}

void AirShowDialogs::ClearScheduleHighlights() {
    if (schedule_ != nullptr) {
        schedule_->ClearHighlights();
    }
}

void AirShowDialogs::SayEvent(int32_t messageId, int32_t plane, int32_t value) {
    owner_.GetSpeech().SayEvent(messageId, plane, value);
}
