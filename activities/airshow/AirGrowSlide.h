#pragma once
// AirGrowSlide: the challenge's level picker over the paused Air Show scene. It opens on the
// grow-slide command and takes the slide's answer: the scene resumes as it was, or starts the
// next problem on the level the child picked.

#include <cstdint>

class AirGrowSlideOwner;
class AirSceneOwner;

class AirGrowSlide {
public:
    AirGrowSlide(AirSceneOwner &scene, AirGrowSlideOwner &owner);

    // True for the grow-slide command and the slide's two answers, which it carries out.
    bool HandleCommand(int32_t command);

private:
    void Open();
    // False when the slide cannot open (a picture missing).
    bool MakeSlide();
    void OnChanged();
    void OnUnchanged();

    AirSceneOwner &scene_;
    AirGrowSlideOwner &owner_;
};
