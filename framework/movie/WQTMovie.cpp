/*
 * Turns the shared sound flag off just before a clip plays and on again when it stops, fails or
 * closes, then passes the event to CMciAvi.
 */
#include "framework/movie/WQTMovie.h"

#include "framework/movie/MovieRegistry.h"

WQTMovie::~WQTMovie() {
    // By the time the base destructor runs, virtual calls no longer reach this class's Notify, so
    // the flag is restored here.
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
