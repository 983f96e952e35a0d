/*
 * Turns a problem into the session's flags and steps the sample show round its ring.
 */
#include "activities/airshow/AirShowSession.h"

#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/problems/AirShowProblem.h"

void AirShowSession::SetUp(const AirShowProblem &problem) {
    // The loop below only raises flags, so without this reset a 1 left by the previous problem
    // would carry over, as would hintUsed, which takes the point from Score.
    ResetSettings();
    settings.showId = problem.GetShowId();
    settings.kind = problem.IsScored() ? 2 : 1;
    settings.fuelLimited = problem.UsesFuel() ? 1 : 0;
    for (int32_t plane = 0; plane < kAirShowPlaneCount; ++plane) {
        if (problem.GetFuel(plane) < 10) {
            settings.someShortOfFuel = 1;
        }
        if (problem.GetLevel(plane) != 0) {
            settings.someInTheAir = 1;
        }
    }
}

int32_t AirShowSession::StepSample(bool back) {
    // Taken before the step, so a fresh session's first call returns kFirstSample, whichever way
    // it steps.
    const int32_t show = sampleShow;
    sampleShow += back ? -1 : 1;
    if (sampleShow > airshowlayout::kLastSample) {
        sampleShow = airshowlayout::kFirstSample;
    } else if (sampleShow < airshowlayout::kFirstSample) {
        sampleShow = airshowlayout::kLastSample;
    }
    return show;
}
