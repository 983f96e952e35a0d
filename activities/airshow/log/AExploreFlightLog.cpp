/*
 * Adds a close button to the flight log and keeps it in step with the log's states: normal while
 * editing, hidden in flight and after closing. The close command sends the rows through Fly and
 * StopFlying before the base class handles it. The button is owned here until the layer goes, and
 * is then left to the layer.
 */
#include "activities/airshow/log/AExploreFlightLog.h"

#include "game/FWButton.h"
#include "game/FWLatchButton.h"

namespace {

constexpr FWButtonImages kCloseImages{600343, 600344};

} // namespace

AExploreFlightLog::AExploreFlightLog(FarwindPane *pane, AirGame *engine, int32_t rowCount)
    : AFlightLog(pane, engine, rowCount, kLeft) {}

AExploreFlightLog::~AExploreFlightLog() {
    // The tip has to go while the button still exists; by the time the base destructor runs,
    // closeButton_ is already gone.
    tips_.Remove(closeButton_.get());
}

void AExploreFlightLog::SetLayer(XAnimationLayer *layer, bool attached) {
    if (layer == nullptr) {
        static_cast<void>(closeButton_.release());
    }
    AFlightLog::SetLayer(layer, attached);
}

void AExploreFlightLog::MakeFormButton() {
    // OnOpen calls this at each opening, so a button is made only the first time or after SetLayer
    // has let go of the old one.
    if (!closeButton_) {
        closeButton_ = std::make_unique<FWButton>(kClose, this, layer_, SideButtonAt(GetLeft()),
                                                  kCloseImages, &kAirShowButtonSounds);
        SetUpButton(*closeButton_, kCloseTip);
    }
}

void AExploreFlightLog::OnClose() {
    AFlightLog::OnClose();
    logbuttons::SetState(closeButton_.get(), FWButton::kHidden);
}

void AExploreFlightLog::ShowContents(bool show) {
    AFlightLog::ShowContents(show);
    logbuttons::Show(closeButton_.get(), show);
}

int AExploreFlightLog::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kClose) {
        // Whatever the rows say is applied at once before the log goes.
        Fly(true);
        // Fly leaves the engine in kPlayingShow; this moves it on to kApplyingShow with the rows
        // already queued.
        StopFlying();
    }
    return AFlightLog::HandleCommand(command, sender);
}

void AExploreFlightLog::EnableEditing() {
    AFlightLog::EnableEditing();
    logbuttons::SetState(closeButton_.get(), FWButton::kNormal);
}

void AExploreFlightLog::BeginFlying() {
    AFlightLog::BeginFlying();
    logbuttons::SetState(closeButton_.get(), FWButton::kHidden);
}

void AExploreFlightLog::LockEditing() {
    AFlightLog::LockEditing();
    // Fly reaches this override through its virtual call, so queuing the rows also sets the pause
    // button to normal.
    logbuttons::SetState(GetPauseButton(), FWButton::kNormal);
}

void AExploreFlightLog::UnlockEditing() {
    AFlightLog::UnlockEditing();
    logbuttons::SetState(GetPauseButton(), FWButton::kNormal);
}

void AExploreFlightLog::DimButtons() {
    logbuttons::SetState(closeButton_.get(), FWButton::kDimmed);
    AFlightLog::DimButtons();
}
