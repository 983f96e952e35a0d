/*
 * Turns SetSoundFollowsActivation off when a movie is about to play and on again when it stops,
 * fails, closes or is destroyed.
 */
#include "framework/sound/WQTMovie.h"

#include "framework/sound/MovieRegistry.h"

WQTMovie::~WQTMovie() {
    SetSoundFollowsActivation(true);
}

void WQTMovie::Notify(int32_t event) {
    if (event == kMovieAboutToPlay) {
        SetSoundFollowsActivation(false);
    } else if (event == kMovieStopped || event == kMoviePlayFailed || event == kMovieClosed) {
        SetSoundFollowsActivation(true);
    }
    CMciAvi::Notify(event);
}
