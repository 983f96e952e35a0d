#pragma once
// AirShowSession: the Air Show pane's own state beside the engine's (AirGame): the mode, the
// seven settings of the problem on the scene, which one-time introductions were said, what the
// child interrupted, the sample show the sample button loads next, and the show built in explore
// while the challenges show.

#include "activities/airshow/AirShowPaneLayout.h"
#include "activities/airshow/engine/AGameCommand.h"

#include <cstdint>
#include <vector>

class AirShowProblem;

class AirShowSession {
public:
    enum Mode : int32_t { kNoMode = 0, kChallenge = 1, kExplore = 4 };

    // The seven problem settings, reset for each problem and when explore starts.
    struct ProblemSettings {
        int32_t kind = 0;
        int32_t fuelLimited = 0;
        int32_t someShortOfFuel = 0;
        int32_t someInTheAir = 0;
        int32_t solved = 0;
        int32_t hintUsed = 0;
        int32_t showId = 0;
    };

    void ResetSettings() { settings = ProblemSettings(); }
    // Takes the settings of a new problem.
    void SetUp(const AirShowProblem &problem);
    // The score a finished problem counts with.
    int32_t Score() const { return settings.hintUsed == 0 ? 1 : 0; }
    // The sample show to load now; the next press steps on (back with `back`), round the ring.
    int32_t StepSample(bool back);

    int32_t mode = kNoMode;
    ProblemSettings settings;
    int32_t hintIntroSaid = 0;
    int32_t fuelIntroSaid = 0;
    int32_t kind2IntroSaid = 0;
    int32_t firstProblemIntroPending = 1;
    int32_t introInterrupted = 0;
    int32_t helpPlaying = 0;
    int32_t leaving = 0;
    int32_t growSlideOpen = 0;
    // The hangar covers the fuel gauges: none draws until it closes.
    bool gaugesCovered = false;
    int16_t levelBeforeSlide = 0;
    int32_t sampleShow = airshowlayout::kFirstSample;
    // Explore's show, saved or not, comes back when explore does; the pane's life long.
    std::vector<AGameCommand> exploreShow;
};
