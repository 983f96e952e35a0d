/*
 * Builds the panel's parts on the first opening and then keeps them in step with the commands
 * flown. Reset loads the figures from the set-up, and ShowCommand applies each command on top of
 * them. While active_ is set, changes also blink, glide or speak; otherwise they just take effect.
 * A tank that empties is noted in ranDry_ until TakeOutOfFuel collects it. commandCounter_ doubles
 * as the sign that the parts exist, so it is tested before they are used.
 */
#include "activities/airshow/simulator/ASimulator.h"

#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/dialogs/AirShowDialogHost.h"
#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/ShowSetup.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/simulator/AFlashingAnim.h"
#include "activities/airshow/simulator/ASimulatorPlane.h"
#include "framework/core/XPostedCmd.h"
#include "game/FarwindPane.h"

namespace {

constexpr FOdometer::SpriteIds kDigits{691000, 691001, 691002, 691003, 691004, 691005,
                                       691006, 691007, 691008, 691009, 691010};
constexpr int32_t kCounterDigits = 3;
constexpr int32_t kCellWidth = 11;

} // namespace

// The two modes are fixed here, while Reset reads the set-up's figures afresh each time. A set-up
// that later turns fuel or points on does not add the parts for them.
ASimulator::ASimulator(FarwindPane *pane, const ShowSetup &setup, const bool *gaugesCovered)
    : ASlidingDialog(kFace, pane, kHome, kOrder, kFromRight, kStep, kAirShowMediaIds.open,
                     kAirShowMediaIds.close),
      setup_(setup), gaugesCovered_(gaugesCovered), fuelMode_(setup.unlimitedFuel ? 0 : 1),
      pointsMode_(setup.scheduleRows != 0 ? 1 : 0) {}

ASimulator::~ASimulator() {
    for (size_t i = 0; i < planes_.size(); ++i) {
        planes_[i].reset();
        gauges_[i].reset();
        planeMarkers_[i].reset();
    }
    for (std::unique_ptr<AFlashingAnim> &marker : levelMarkers_) {
        marker.reset();
    }
    // With the layer still alive, the digits have to be deleted along with their counter. After
    // SetLayer(nullptr) both counters are null and this is passed over.
    if (commandCounter_) {
        FOdometer::DeleteWithDigits(std::move(commandCounter_));
    }
    if (pointsCounter_) {
        FOdometer::DeleteWithDigits(std::move(pointsCounter_));
    }
    pointsLabel_.reset();
}

void ASimulator::SetLayer(XAnimationLayer *layer, bool attached) {
    if (layer == nullptr) {
        // The layer is going and deletes the parts (some may be gone already); the counters'
        // digits go with it.
        for (size_t i = 0; i < planes_.size(); ++i) {
            static_cast<void>(planes_[i].release());
            static_cast<void>(gauges_[i].release());
            static_cast<void>(planeMarkers_[i].release());
        }
        for (std::unique_ptr<AFlashingAnim> &marker : levelMarkers_) {
            static_cast<void>(marker.release());
        }
        static_cast<void>(pointsLabel_.release());
        // Only the digits belong to the layer, so the counter objects are deleted here, not
        // released. The null commandCounter_ then makes Reset, ShowContents and ShowCommand do
        // nothing, and the next OnOpen builds new parts.
        commandCounter_.reset();
        pointsCounter_.reset();
    }
    ASlidingDialog::SetLayer(layer, attached);
}

// The counter is made at kMadeAt, just outside the panel's bottom right corner, and stays out of
// sight until ShowContents moves it in.
std::unique_ptr<FOdometer> ASimulator::MakeCounter() {
    return std::make_unique<FOdometer>(kCounterDigits, kMadeAt.x, kMadeAt.y, kCellWidth, &kDigits,
                                       layer_, kPartOrder, false);
}

void ASimulator::BuildParts() {
    for (int32_t i = 0; i < 6; ++i) {
        const size_t at = static_cast<size_t>(i);
        // The homes form two rows of three: plane 4 stands at x 550 + 30 * 1 = 580, y 208.
        planes_[at] =
            std::make_unique<ASimulatorPlane>(grid_, layer_, kPlaneSprite + i, PlaneHome(i));
        // Gauges and plane markers are made only when fuel counts, so their places stay null
        // otherwise and their users must check for that.
        if (fuelMode_ != 0) {
            gauges_[at] = std::make_unique<FuelGauge>(layer_, GaugeBounds(i), gaugesCovered_);
            gauges_[at]->SetOrder(kPartOrder);
            planeMarkers_[at] =
                std::make_unique<AFlashingAnim>(layer_, kPlaneMarker + i, MarkerAt(i));
        }
    }
    for (int32_t level = 0; level < 4; ++level) {
        const size_t at = static_cast<size_t>(level);
        // Level marker sprites count downwards, from 600309 for the ground to 600306 for level 3,
        // just above the plane markers' 600300 to 600305.
        levelMarkers_[at] =
            std::make_unique<AFlashingAnim>(layer_, kLevelMarker - level, kLevelMarkerAt[at]);
        levelMarkers_[at]->SetVisible(false);
    }
    commandCounter_ = MakeCounter();
    if (pointsMode_ != 0) {
        pointsCounter_ = MakeCounter();
        pointsLabel_ = std::make_unique<XSpriteAnimation>(layer_);
        pointsLabel_->SetSpriteIDAndMoveTo(kPointsLabel, kLabelAt);
        pointsLabel_->SetOrder(kPartOrder);
    }
}

void ASimulator::OnOpen() {
    if (!commandCounter_) {
        BuildParts();
    }
    // The figures are set before the base class opens the panel, and on every opening, so an
    // earlier show leaves nothing behind in them.
    Reset();
    ASlidingDialog::OnOpen();
}

void ASimulator::ShowContents(bool show) {
    if (!commandCounter_) {
        return;
    }
    for (size_t i = 0; i < planes_.size(); ++i) {
        planes_[i]->SetVisible(show);
        if (fuelMode_ != 0) {
            gauges_[i]->SetVisible(show);
            planeMarkers_[i]->SetVisible(show);
        }
    }
    // Level markers are only ever hidden here. They start invisible and appear by blinking, so
    // showing the panel must not bring them up.
    if (!show) {
        for (std::unique_ptr<AFlashingAnim> &marker : levelMarkers_) {
            marker->SetVisible(false);
        }
    }
    // The counters are hidden by moving them outside the panel rather than through their
    // visibility.
    commandCounter_->MoveTo(show ? kCounterAt : kHiddenAt);
    if (pointsMode_ != 0) {
        pointsLabel_->SetVisible(show);
        pointsCounter_->MoveTo(show ? kPointsAt : kHiddenAt);
    }
}

int ASimulator::HandleCommand(int32_t command, XCmdTarget *sender) {
    // The owner hears kOpened only after the base class has handled the command and the owner has
    // been updated; with no owner nothing is posted.
    if (command == kAnimateIn) {
        ASlidingDialog::HandleCommand(command, sender);
        UpdateOwnerNow();
        if (owner_ != nullptr) {
            PostCommand(owner_, kOpened);
        }
        return 1;
    }
    return ASlidingDialog::HandleCommand(command, sender);
}

ASimulatorPlane *ASimulator::GetPlane(int32_t plane) const {
    return IsPlane(plane) ? planes_[static_cast<size_t>(plane)].get() : nullptr;
}

FuelGauge *ASimulator::GetGauge(int32_t plane) const {
    return IsPlane(plane) ? gauges_[static_cast<size_t>(plane)].get() : nullptr;
}

AFlashingAnim *ASimulator::GetPlaneMarker(int32_t plane) const {
    return IsPlane(plane) ? planeMarkers_[static_cast<size_t>(plane)].get() : nullptr;
}

AFlashingAnim *ASimulator::GetLevelMarker(int32_t level) const {
    return level >= 0 && level < 4 ? levelMarkers_[static_cast<size_t>(level)].get() : nullptr;
}

void ASimulator::Reset() {
    if (!commandCounter_) {
        return;
    }
    commandCounter_->SetValue(setup_.taken);
    // The grid is emptied before the planes get their levels, so that places held from the last
    // show do not affect where they go.
    ASimulatorPlane::ClearGrid(*grid_);
    for (int32_t i = 0; i < 6; ++i) {
        const PlaneSetup &plane = setup_.planes[static_cast<size_t>(i)];
        planes_[static_cast<size_t>(i)]->SetLevel(plane.level);
        SetFuel(i, plane.fuel);
        // Cleared after SetFuel, which sets the flag when the gauge reaches 0: a plane that starts
        // with an empty tank is not reported as having run dry.
        ranDry_[static_cast<size_t>(i)] = 0;
    }
    if (pointsCounter_) {
        pointsCounter_->SetValue(setup_.points);
    }
    Invalidate(true);
}

void ASimulator::SetActive(bool active) {
    active_ = active ? 1 : 0;
}

void ASimulator::ShowCommand(const AGameCommand &command) {
    if (!commandCounter_) {
        return;
    }
    // Failed commands are counted too; they just change nothing else.
    commandCounter_->Increment();
    if (command.IsFailed()) {
        return;
    }
    for (int32_t i = 0; i < 6; ++i) {
        if (!command.IsPlane(i)) {
            continue;
        }
        switch (command.GetKind()) {
        case AGameCommand::CmdAltitude: {
            // An argument of 4 or more becomes -1. The plane is still given that level, but there
            // is no marker to blink for it.
            const int32_t level = command.GetArg() < 4 ? command.GetArg() : -1;
            SetPlaneLevel(i, level);
            if (active_ != 0 && level >= 0) {
                // This runs once per plane in the command. The first call starts the blink, and
                // each further one toggles the marker at once and uses up one of its kToggles.
                levelMarkers_[static_cast<size_t>(level)]->Flash();
            }
            break;
        }
        case AGameCommand::CmdRefuel:
            SetFuel(i, kFull);
            break;
        case AGameCommand::CmdTrick:
            FlashPlane(i);
            break;
        default:
            break;
        }
    }
}

void ASimulator::SetPoints(uint16_t points) {
    if (pointsCounter_) {
        pointsCounter_->SetValue(points);
    }
}

// Does nothing when fuel is not counted, the plane is out of range, or the low 16 bits of the fuel
// are unchanged. A plane already at 0 is therefore not noted as dry a second time.
void ASimulator::SetFuel(int32_t plane, int32_t fuel) {
    FuelGauge *gauge = GetGauge(plane);
    if (fuelMode_ == 0 || gauge == nullptr ||
        static_cast<uint16_t>(gauge->GetFuel()) == static_cast<uint16_t>(fuel)) {
        return;
    }
    gauge->SetFuel(fuel);
    if (active_ != 0) {
        // Needs no null check: the marker is made together with the gauge tested above.
        planeMarkers_[static_cast<size_t>(plane)]->Flash();
    }
    // Asks the gauge for its figure rather than testing the argument.
    if (gauge->GetFuel() == 0) {
        ranDry_[static_cast<size_t>(plane)] = 1;
    }
}

// Reading the flag clears it, so each emptying is reported once.
bool ASimulator::TakeOutOfFuel(int32_t plane) {
    if (!IsPlane(plane)) {
        return false;
    }
    const bool dry = ranDry_[static_cast<size_t>(plane)] != 0;
    ranDry_[static_cast<size_t>(plane)] = 0;
    return dry;
}

// An active panel speaks the message if it has a host, lets the plane glide down and blinks the
// ground marker. An inactive one puts the plane on the ground at once. The gauge starts flashing
// either way, if there is one.
void ASimulator::GroundPlane(int32_t plane) {
    ASimulatorPlane *shown = GetPlane(plane);
    if (shown == nullptr) {
        return;
    }
    if (active_ != 0) {
        if (host_ != nullptr) {
            host_->SayEvent(kRanDryMessage, plane, 0);
        }
        shown->Glide();
        levelMarkers_[0]->Flash();
    } else {
        shown->SetLevel(0);
    }
    if (FuelGauge *gauge = GetGauge(plane)) {
        gauge->StartFlashing();
    }
}

void ASimulator::SetPlaneLevel(int32_t plane, int32_t level) {
    if (ASimulatorPlane *shown = GetPlane(plane)) {
        shown->SetLevel(level);
    }
}

void ASimulator::FlashPlane(int32_t plane) {
    // The pointer is tested as well, since the planes do not exist before the first opening or
    // after the layer has gone.
    if (active_ != 0 && IsPlane(plane) && planes_[static_cast<size_t>(plane)]) {
        planes_[static_cast<size_t>(plane)]->Flash();
    }
}
