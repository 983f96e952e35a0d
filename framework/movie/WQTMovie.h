#pragma once
// WQTMovie: a QuickTime clip. It plays through the same FFmpeg player as an AVI clip; what it
// adds is that while it plays the sound device no longer follows the application's activation
// (SoundFollowsActivation), since the movie owns the sound card until it stops.

#include "framework/movie/CMciAvi.h"

class WQTMovie : public CMciAvi {
public:
    using CMciAvi::CMciAvi;
    ~WQTMovie() override;

    void Notify(int32_t event) override;
};
