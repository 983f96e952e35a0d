#pragma once
// ASimulator: the narrow panel at the right of the schedule screen that mirrors a show in
// miniature while the engine flies it: six small planes on a sky of three levels above a ground
// row, a fuel gauge and a plane marker per plane when fuel counts, four level markers that blink
// when a level is ordered, the count of commands taken and, when the problem gives schedule
// rows, the points.
//
// Its parts stand on the pane's layer and are its own; a layer that goes first deletes them.

#include "activities/airshow/dialogs/ASlidingDialog.h"
#include "activities/airshow/engine/AirGameSimulator.h"
#include "activities/airshow/simulator/ASimulatorGrid.h"
#include "activities/services/pieces/FOdometer.h"

#include <array>
#include <cstdint>
#include <memory>

class AFlashingAnim;
class ASimulatorPlane;
class AirShowDialogHost;
class FuelGauge;
class XSpriteAnimation;
struct ShowSetup;

class ASimulator : public ASlidingDialog, public AirGameSimulator {
public:
    static constexpr int32_t kFace = 600150;
    static constexpr XRect kHome{544, 4, 640, 480};
    static constexpr int32_t kOrder = 5000;
    static constexpr int32_t kStep = 30;
    static constexpr int32_t kPartOrder = 5001;
    static constexpr int32_t kPlaneSprite = 600154; // + plane
    static constexpr int32_t kPlaneMarker = 600300; // + plane
    static constexpr int32_t kLevelMarker = 600309; // - level
    static constexpr int32_t kPointsLabel = 600151;
    static constexpr int32_t kOpened = 23002;
    static constexpr int32_t kRanDryMessage = 690053;
    static constexpr XPoint kCounterAt{576, 278};
    static constexpr XPoint kPointsAt{576, 333};
    static constexpr XPoint kHiddenAt{641, 480};
    static constexpr XPoint kMadeAt{641, 481};
    static constexpr XPoint kLabelAt{559, 304};
    static constexpr int32_t kFull = 10;

    static constexpr XPoint PlaneHome(int32_t plane) {
        return {550 + 30 * (plane % 3), plane < 3 ? 186 : 208};
    }
    static constexpr XRect GaugeBounds(int32_t plane) {
        return {585, 361 + 21 * plane, 585 + 41, 361 + 21 * plane + 8};
    }
    static constexpr XPoint MarkerAt(int32_t plane) { return {555, 357 + 21 * plane}; }
    static constexpr std::array<XPoint, 4> kLevelMarkerAt{XPoint{548, 226}, XPoint{548, 122},
                                                          XPoint{548, 84}, XPoint{548, 46}};

    // The set-up is the engine's and must outlive the simulator, as must `gaugesCovered`, the
    // cover flag of its fuel gauges (FuelGauge), when given.
    ASimulator(FarwindPane *pane, const ShowSetup &setup, const bool *gaugesCovered = nullptr);
    ~ASimulator() override;

    void SetLayer(XAnimationLayer *layer, bool attached) override;
    void OnOpen() override;
    void ShowContents(bool show) override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    // AirGameSimulator.
    void Reset() override;
    void SetActive(bool active) override;
    void ShowCommand(const AGameCommand &command) override;
    void SetPoints(uint16_t points) override;
    bool TakeOutOfFuel(int32_t plane) override;
    void GroundPlane(int32_t plane) override;

    void SetFuel(int32_t plane, int32_t fuel);
    void SetPlaneLevel(int32_t plane, int32_t level);
    void FlashPlane(int32_t plane);

    void SetHost(AirShowDialogHost *host) { host_ = host; }
    bool IsFuelMode() const { return fuelMode_ != 0; }
    bool IsPointsMode() const { return pointsMode_ != 0; }
    bool IsActive() const { return active_ != 0; }
    ASimulatorPlane *GetPlane(int32_t plane) const;
    const ASimulatorGrid &GetGrid() const { return *grid_; }
    FuelGauge *GetGauge(int32_t plane) const;
    AFlashingAnim *GetPlaneMarker(int32_t plane) const;
    AFlashingAnim *GetLevelMarker(int32_t level) const;
    FOdometer *GetCommandCounter() const { return commandCounter_.get(); }
    FOdometer *GetPointsCounter() const { return pointsCounter_.get(); }
    XSpriteAnimation *GetPointsLabel() const { return pointsLabel_.get(); }

private:
    void BuildParts();
    std::unique_ptr<FOdometer> MakeCounter();
    static bool IsPlane(int32_t plane) { return plane >= 0 && plane < 6; }

    const ShowSetup &setup_;
    const bool *gaugesCovered_;
    AirShowDialogHost *host_ = nullptr;
    // Shared with the planes, which leave their places as they go, even after the simulator.
    std::shared_ptr<ASimulatorGrid> grid_ = std::make_shared<ASimulatorGrid>();
    std::array<std::unique_ptr<ASimulatorPlane>, 6> planes_;
    std::array<int32_t, 6> ranDry_{};
    std::unique_ptr<FOdometer> commandCounter_;
    std::unique_ptr<FOdometer> pointsCounter_;
    std::unique_ptr<XSpriteAnimation> pointsLabel_;
    std::array<std::unique_ptr<AFlashingAnim>, 6> planeMarkers_;
    std::array<std::unique_ptr<AFlashingAnim>, 4> levelMarkers_;
    std::array<std::unique_ptr<FuelGauge>, 6> gauges_;
    int32_t fuelMode_;
    int32_t pointsMode_;
    int32_t active_ = 0;
};
