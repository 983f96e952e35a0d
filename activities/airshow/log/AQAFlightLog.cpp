/*
 * Adds a hint button to the common flight log and keeps its state in step with the log's phases.
 * Most overrides set the button and leave the rest to AFlightLog. The log opens locked, with the
 * hint in its alternate state; enabling or unlocking editing makes it normal, and flying or
 * closing hides it.
 */
#include "activities/airshow/log/AQAFlightLog.h"

#include "activities/airshow/dialogs/AirShowDialogHost.h"
#include "game/FWButton.h"
#include "game/FWLatchButton.h"

namespace {

constexpr FWButtonImages kHintImages{600205, 600204, 600205, 600345};

} // namespace

AQAFlightLog::AQAFlightLog(FarwindPane *pane, AirGame *engine, int32_t rowCount)
    : AFlightLog(pane, engine, rowCount, kLeft) {}

AQAFlightLog::~AQAFlightLog() {
    // Runs before the members are destroyed, so the tip is removed while the button still exists.
    tips_.Remove(hintButton_.get());
}

void AQAFlightLog::SetLayer(XAnimationLayer *layer, bool attached) {
    if (layer == nullptr) {
        // The pointer is given up without deleting, as the going layer deletes the button.
        static_cast<void>(hintButton_.release());
    }
    AFlightLog::SetLayer(layer, attached);
}

void AQAFlightLog::MakeFormButton() {
    if (!hintButton_) {
        hintButton_ = std::make_unique<FWButton>(kHint, this, layer_, SideButtonAt(GetLeft()),
                                                 kHintImages, &kAirShowButtonSounds);
        SetUpButton(*hintButton_, kHintTip);
    }
}

void AQAFlightLog::OnOpen() {
    AFlightLog::OnOpen();
    // Set after the base has opened, so these states are the ones that remain.
    logbuttons::SetState(GetFlyButton(), FWButton::kDimmed);
    logbuttons::SetState(hintButton_.get(), FWButton::kAlternate);
    AFlightLog::LockEditing();
}

void AQAFlightLog::OnClose() {
    AFlightLog::OnClose();
    logbuttons::SetState(hintButton_.get(), FWButton::kHidden);
}

void AQAFlightLog::ShowContents(bool show) {
    logbuttons::Show(hintButton_.get(), show);
    AFlightLog::ShowContents(show);
}

int AQAFlightLog::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kHint) {
        if (host_ != nullptr) {
            host_->ShowNextHint();
        }
        // The command counts as handled even without a host, so the base does not see it.
        return 1;
    }
    return AFlightLog::HandleCommand(command, sender);
}

void AQAFlightLog::EnableEditing() {
    logbuttons::SetState(hintButton_.get(), FWButton::kNormal);
    AFlightLog::EnableEditing();
}

void AQAFlightLog::BeginFlying() {
    logbuttons::SetState(hintButton_.get(), FWButton::kHidden);
    AFlightLog::BeginFlying();
}

void AQAFlightLog::LockEditing() {
    // Leaves the hint button as it is; DimButtons is the call that dims it.
    AFlightLog::LockEditing();
}

void AQAFlightLog::UnlockEditing() {
    logbuttons::SetState(hintButton_.get(), FWButton::kNormal);
    AFlightLog::UnlockEditing();
}

void AQAFlightLog::DimButtons() {
    logbuttons::SetState(hintButton_.get(), FWButton::kDimmed);
    AFlightLog::DimButtons();
}
