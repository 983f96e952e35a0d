/*
 * Drives an opened simulator pane with hand-made commands and fuel calls and reads back positions,
 * scales, counters and blinking, then checks the fuel gauge by the colours of its pixels. A
 * simulator test edits the set-up first, opens the pane from it and sends commands one by one;
 * each command changes the places, fuel or count that later checks rely on. Blinks and glides are
 * stepped in two ways: by calling the step method directly, which shows the stages, and by
 * advancing the host clock, which shows that the timer ends by itself.
 */
#include "activities/airshow/simulator/ASimulator.h"

#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/ShowSetup.h"
#include "activities/airshow/planes/FuelGauge.h"
#include "activities/airshow/simulator/AFlashingAnim.h"
#include "activities/airshow/simulator/AMoveTimer.h"
#include "activities/airshow/simulator/ASimulatorPlane.h"
#include "activities/airshow/simulator/ASimulatorTimer.h"
#include "tests/activities/airshow/AirGameTestSupport.h"
#include "tests/activities/airshow/PlaneScene.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace planetest;

class SimulatorScene : public PlaneScene {
protected:
    // Plane 1 starts on level 2 with 4 units of fuel, and two commands count as taken, so values
    // read from the set-up differ from those of the other planes. A test that needs another start
    // changes setup_ before it calls Open.
    void SetUp() override {
        PlaneScene::SetUp();
        PutShowDialogs();
        setup_.scheduleRows = 6;
        setup_.taken = 2;
        setup_.planes[1].level = 2;
        setup_.planes[1].fuel = 4;
    }
    void TearDown() override {
        // A test that has closed the simulator itself leaves the pointer null. Otherwise the pane
        // is closed here, before the scene it lies in is torn down.
        if (simulator_ != nullptr) {
            simulator_->Close();
        }
        PlaneScene::TearDown();
    }
    // The posted callbacks must run before any position is read, or the slide would not be over.
    // The simulator is made with new and not deleted here, because closing it makes it delete
    // itself from a posted callback.
    ASimulator *Open() {
        simulator_ = new ASimulator(airPane_, setup_);
        simulator_->SetHost(&dialogHost_);
        simulator_->Open();
        RunPostedCallbacks(); // the slide
        return simulator_;
    }
    void Show(const AGameCommand &command) { simulator_->ShowCommand(command); }
    XPoint At(int32_t plane) const { return simulator_->GetPlane(plane)->GetPosition(); }
    XFixed Scale(int32_t plane) const { return simulator_->GetPlane(plane)->GetXScale(); }

    ShowSetup setup_;
    airtest::FakeDialogHost dialogHost_;
    ASimulator *simulator_ = nullptr;
};

constexpr uint32_t kAltitude = AGameCommand::CmdAltitude;

TEST_F(SimulatorScene, OpeningShowsTheSetUpAndTellsThePane) {
    Open();
    EXPECT_EQ(simulator_->GetPosition(), XPoint(544, 4)) << "slid in from the right";
    EXPECT_NE(std::find(airPane_->commands.begin(), airPane_->commands.end(), ASimulator::kOpened),
              airPane_->commands.end());
    EXPECT_EQ(simulator_->GetCommandCounter()->GetValue(), 2);
    // Planes on the ground rest three to a row, 30 pixels apart, with the second row 22 lower.
    // Plane 4 is second in the second row: 550 + 30 = 580 and 186 + 22 = 208.
    EXPECT_EQ(At(0), XPoint(550, 186));
    EXPECT_EQ(Scale(0), ASimulatorPlane::kRestScale);
    EXPECT_EQ(At(4), XPoint(580, 208));
    EXPECT_EQ(At(1), XPoint(554, 60));
    EXPECT_EQ(Scale(1), kFixedOne);
    EXPECT_EQ(simulator_->GetGauge(1)->GetFuel(), 4);
    EXPECT_EQ(simulator_->GetGauge(1)->GetBoundsRect(), XRect(585, 382, 626, 390));
    EXPECT_EQ(simulator_->GetPlaneMarker(2)->GetPosition(), XPoint(555, 399));
    EXPECT_FALSE(simulator_->GetLevelMarker(0)->IsVisible());
    EXPECT_EQ(simulator_->GetPointsLabel()->GetPosition(), XPoint(559, 304));
    EXPECT_TRUE(simulator_->GetPointsLabel()->IsVisible());
    EXPECT_EQ(simulator_->GetCommandCounter()->GetDigit(0)->GetPosition().y, 278);
    Frame("simulator-open");
}

// No schedule rows means no points counter or label, and unlimited fuel means no gauges. The
// setters must still accept calls for the absent parts, and a tank set to 0 must not count as dry.
TEST_F(SimulatorScene, WithoutScheduleRowsOrLimitedFuelThePartsAreMissing) {
    setup_.scheduleRows = 0;
    setup_.unlimitedFuel = true;
    Open();
    EXPECT_EQ(simulator_->GetPointsCounter(), nullptr);
    EXPECT_EQ(simulator_->GetPointsLabel(), nullptr);
    EXPECT_EQ(simulator_->GetGauge(0), nullptr);
    simulator_->SetPoints(7);
    simulator_->SetFuel(0, 0);
    EXPECT_FALSE(simulator_->TakeOutOfFuel(0));
}

// Each level in the air has places 44 pixels apart, filled from the first free one: 554, then 598.
// Plane 1 is grounded here so that both places of level 2 are free at the start.
TEST_F(SimulatorScene, PlanesTakeThePlacesOfTheirLevel) {
    setup_.planes[1].level = 0;
    Open();
    Show(airtest::Command({2, 3}, kAltitude, 2));
    EXPECT_EQ(At(2), XPoint(554, 60));
    EXPECT_EQ(At(3), XPoint(598, 60));
    EXPECT_EQ(Scale(2), kFixedOne);
    EXPECT_EQ(Scale(3), kFixedOne);
    EXPECT_EQ(simulator_->GetCommandCounter()->GetValue(), 3);

    // Plane 2 leaves place 0; the next plane to level 2 takes it.
    Show(airtest::Command({2}, kAltitude, 1));
    EXPECT_EQ(At(2), XPoint(554, 98));
    Show(airtest::Command({5}, kAltitude, 2));
    EXPECT_EQ(At(5), XPoint(554, 60));

    // A level beyond the sky moves nothing; a refused command only counts.
    Show(airtest::Command({5}, kAltitude, 4));
    EXPECT_EQ(At(5), XPoint(554, 60));
    AGameCommand refused = airtest::Command({0}, kAltitude, 3);
    refused.SetStatus(AGameCommand::kRefused);
    Show(refused);
    EXPECT_EQ(At(0), XPoint(550, 186));
    // The count rises by one for each command, however many planes it names and whether or not it
    // moves them: 2 from the set-up plus the five shown here makes 7.
    EXPECT_EQ(simulator_->GetCommandCounter()->GetValue(), 7);
}

TEST_F(SimulatorScene, AnOrderedLevelBlinksItsMarkerOnlyWhileActive) {
    Open();
    Show(airtest::Command({0}, kAltitude, 1));
    EXPECT_FALSE(simulator_->GetLevelMarker(1)->IsFlashing());
    simulator_->SetActive(true);
    Show(airtest::Command({2}, kAltitude, 3));
    AFlashingAnim *marker = simulator_->GetLevelMarker(3);
    ASSERT_TRUE(marker->IsFlashing());
    // Each firing of the blink's timer is one Flash.
    std::vector<bool> seen;
    for (int32_t i = 0; i < 6; ++i) {
        marker->Flash();
        seen.push_back(marker->IsVisible());
    }
    // Odd firings show the marker and even ones hide it, so six firings make three blinks and
    // leave it hidden, as it is at rest.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_FALSE(marker->IsFlashing()) << "the sixth firing restores it and ends the blink";

    // On the clock the blink ends by itself, its timer going inside its own firing.
    Show(airtest::Command({2}, kAltitude, 2));
    ASSERT_TRUE(simulator_->GetLevelMarker(2)->IsFlashing());
    // Eight periods leave two to spare over the six firings a blink takes. The extra millisecond
    // puts each step past the due time.
    for (int32_t i = 0; i < 8; ++i) {
        host_.Advance(ASimulatorTimer::kPeriodMs + 1);
    }
    EXPECT_FALSE(simulator_->GetLevelMarker(2)->IsFlashing());
    EXPECT_FALSE(simulator_->GetLevelMarker(2)->IsVisible());
}

// A refuel that changes nothing gives no signal: plane 0 is already full, while plane 1 goes from
// 4 units to 10 and its marker blinks.
TEST_F(SimulatorScene, ARefuelAtFullDoesNotBlinkTheMarker) {
    Open();
    simulator_->SetActive(true);
    Show(airtest::Command({0}, AGameCommand::CmdRefuel, 0));
    EXPECT_FALSE(simulator_->GetPlaneMarker(0)->IsFlashing());
    Show(airtest::Command({1}, AGameCommand::CmdRefuel, 0));
    EXPECT_EQ(simulator_->GetGauge(1)->GetFuel(), 10);
    EXPECT_TRUE(simulator_->GetPlaneMarker(1)->IsFlashing());
}

TEST_F(SimulatorScene, ADryPlaneGlidesHomeWhileActive) {
    // Plane 5 holds the first place of level 3, so plane 0 has to take the second, at 554 + 44 =
    // 598.
    setup_.planes[5].level = 3;
    Open();
    Show(airtest::Command({0}, kAltitude, 3));
    EXPECT_EQ(At(0), XPoint(598, 24)) << "the second place of level 3";
    simulator_->SetActive(true);
    simulator_->SetFuel(0, 0);
    EXPECT_TRUE(simulator_->TakeOutOfFuel(0));
    EXPECT_FALSE(simulator_->TakeOutOfFuel(0)) << "taken once";
    simulator_->GroundPlane(0);
    EXPECT_EQ(dialogHost_.said, (std::vector<airtest::Call>{{"say", 690053, 0, 0}}));
    EXPECT_TRUE(simulator_->GetLevelMarker(0)->IsFlashing());
    EXPECT_TRUE(simulator_->GetGauge(0)->IsFlashing());
    EXPECT_EQ(simulator_->GetGrid().Get(3, 1), nullptr) << "its place is free at once";
    // Each firing of the move timer is one step.
    ASimulatorPlane *plane = simulator_->GetPlane(0);
    // Thirty-three steps carry the plane from y 24 to y 189, 5 pixels a step, still at full scale.
    // The next step puts it exactly on its resting place, shrinks it and ends the glide.
    for (int32_t i = 0; i < 33; ++i) {
        plane->Glide();
    }
    EXPECT_EQ(At(0), XPoint(553, 189));
    EXPECT_EQ(Scale(0), kFixedOne);
    plane->Glide();
    EXPECT_EQ(At(0), XPoint(550, 186));
    EXPECT_EQ(Scale(0), ASimulatorPlane::kRestScale);
    EXPECT_FALSE(plane->IsGliding());

    // On the clock a glide ends by itself.
    Show(airtest::Command({1}, kAltitude, 3));
    simulator_->GroundPlane(1);
    // Sixty periods are well above the 34 steps that plane 0 needed from the same level.
    for (int32_t i = 0; i < 60; ++i) {
        host_.Advance(AMoveTimer::kPeriodMs + 1);
    }
    EXPECT_FALSE(simulator_->GetPlane(1)->IsGliding());
    EXPECT_EQ(At(1), XPoint(580, 186));
}

// While the simulator is inactive there is no glide, no speech and no blinking level marker, since
// nobody is meant to watch the flight. The gauge blinks all the same, and GroundPlane starts it
// without a call to SetFuel.
TEST_F(SimulatorScene, ADryPlaneOfAShowAppliedAtOnceRestsAtOnce) {
    Open();
    simulator_->SetActive(false);
    simulator_->GroundPlane(1);
    EXPECT_EQ(At(1), XPoint(580, 186));
    EXPECT_EQ(Scale(1), ASimulatorPlane::kRestScale);
    EXPECT_TRUE(dialogHost_.said.empty());
    EXPECT_FALSE(simulator_->GetLevelMarker(0)->IsFlashing());
    EXPECT_TRUE(simulator_->GetGauge(1)->IsFlashing());
}

TEST_F(SimulatorScene, AReopenedSimulatorStartsFromTheSetUp) {
    Open();
    Show(airtest::Command({0, 2}, kAltitude, 1));
    Show(airtest::Command({1}, kAltitude, 0));
    simulator_->SetPoints(40);
    simulator_->Close();
    RunPostedCallbacks(); // deletes itself
    // The old object is gone once the callbacks have run, so the pointer is cleared before Open
    // stores a new one; a stale value would also mislead TearDown.
    simulator_ = nullptr;
    Open();
    EXPECT_EQ(At(0), XPoint(550, 186));
    EXPECT_EQ(At(1), XPoint(554, 60));
    EXPECT_EQ(At(2), XPoint(610, 186));
    EXPECT_EQ(simulator_->GetCommandCounter()->GetValue(), 2);
    EXPECT_EQ(simulator_->GetPointsCounter()->GetValue(), 0);
}

// --- the fuel gauge -----------------------------------------------------------------------------

class FuelGaugeTest : public PlaneScene {
protected:
    void SetUp() override {
        PlaneScene::SetUp();
        gauge_ = std::make_unique<FuelGauge>(layers_.animation, kBounds);
        gauge_->SetOrder(5001);
    }
    void TearDown() override {
        // The gauge was built on one of the scene's layers, so it has to go before the scene does.
        gauge_.reset();
        PlaneScene::TearDown();
    }
    // Pending damage is painted first, or the old colour would be read. The sample lies inside the
    // cell, clear of its edges: cell 3 is read at x = 100 + 12 + 2 = 114, y = 103.
    uint8_t Cell(int32_t i) {
        pane_->FlushDamage();
        return pixeltest::PixelAt(Screen(), kBounds.left + 4 * i + 2, kBounds.top + 3);
    }
    uint8_t Edge() {
        pane_->FlushDamage();
        return pixeltest::PixelAt(Screen(), kBounds.left, kBounds.top);
    }
    // The width of 41 holds ten cells at a pitch of 4 pixels and one closing column.
    static constexpr XRect kBounds{100, 100, 141, 108};
    std::unique_ptr<FuelGauge> gauge_;
};

TEST_F(FuelGaugeTest, CellsAreRedYellowOrGreenByLevelAndGreyBeyondIt) {
    gauge_->SetFuel(0);
    const uint8_t grey = Cell(0);
    gauge_->SetFuel(1);
    const uint8_t red = Cell(0);
    gauge_->SetFuel(3);
    const uint8_t yellow = Cell(0);
    gauge_->SetFuel(5);
    const uint8_t green = Cell(0);
    EXPECT_EQ(std::vector<uint8_t>({grey, red, yellow}).size(), 3u);
    ASSERT_NE(grey, red);
    ASSERT_NE(red, yellow);
    ASSERT_NE(yellow, green);
    ASSERT_NE(green, grey);
    // The colour depends on the level, not on the cell, so all lit cells share it. At level 4,
    // cells 0 to 3 are yellow and cells 4 to 9 grey.
    const std::array<uint8_t, 11> byLevel{grey,  red,   red,   yellow, yellow, green,
                                          green, green, green, green,  green};
    for (int32_t level = 0; level <= 10; ++level) {
        gauge_->SetFuel(level);
        for (int32_t i = 0; i < 10; ++i) {
            EXPECT_EQ(Cell(i), i < level ? byLevel[static_cast<size_t>(level)] : grey)
                << "level " << level << " cell " << i;
        }
    }
}

TEST_F(FuelGaugeTest, AnEmptyGaugeBlinksUntilRefuelled) {
    gauge_->SetFuel(0);
    const uint8_t black = Edge();
    gauge_->StartFlashing();
    EXPECT_TRUE(gauge_->IsFlashing());
    gauge_->Fire(); // a beat of its timer
    const uint8_t red = Edge();
    EXPECT_NE(red, black);
    gauge_->Fire();
    EXPECT_EQ(Edge(), black);
    // This third beat leaves the edge red, so the checks that follow can tell that setting the
    // fuel to 0 again keeps both the blinking and its current phase.
    gauge_->Fire();
    gauge_->SetFuel(0);
    EXPECT_TRUE(gauge_->IsFlashing()) << "an empty tank goes on blinking";
    EXPECT_EQ(Edge(), red);
    gauge_->SetFuel(10);
    EXPECT_FALSE(gauge_->IsFlashing());
    EXPECT_EQ(Edge(), black);

    const bool covered = true;
    pane_->FlushDamage();
    // The second gauge starts 100 pixels further right, at x 200, so this point is the middle of
    // its first cell. With 5 units that cell would turn green if the gauge were drawn.
    const XPoint cell(kBounds.left + 102, kBounds.top + 3);
    const uint8_t before = pixeltest::PixelAt(Screen(), cell.x, cell.y);
    FuelGauge other(layers_.animation, kBounds + XPoint(100, 0), &covered);
    other.SetOrder(5001);
    other.SetFuel(5);
    pane_->FlushDamage();
    EXPECT_EQ(pixeltest::PixelAt(Screen(), cell.x, cell.y), before)
        << "nothing drawn while the hangar covers the gauges";
}

} // namespace
