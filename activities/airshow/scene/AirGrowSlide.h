#pragma once
// AirGrowSlide: the challenge's level picker over the paused Air Show scene. It opens on the
// grow-slide command and takes the slide's answer: the scene resumes as it was, or starts the
// next problem on the level the child picked.

#include "activities/services/slides/SlideHolder.h"

#include <cstdint>

class MGrowSlidePane;
class MAirShowPane;

class AirGrowSlide {
public:
    AirGrowSlide(MAirShowPane &scene, MGrowSlidePane &owner);

    // The grow-slide command: the scene pauses under the slide.
    void Open();
    // The slide's two answers.
    void OnChanged();
    void OnUnchanged();
    // The slide while it is open.
    GrossSlide *GetSlide() const { return slide_.Get(); }

private:
    // False when the slide cannot open (a picture missing).
    bool MakeSlide();

    MAirShowPane &scene_;
    MGrowSlidePane &owner_;
    SlideHolder slide_;
};
