#pragma once
// GrowSlideTopics: the grow slide's list of level topics, a CStickerPopup whose presses start a
// TopicsTracker, which tells the slide (SetSlide) the level, instead of posting a command.

#include "activities/services/pieces/CStickerPopup.h"

class MLevelSlide;

class GrowSlideTopics : public CStickerPopup {
public:
    using CStickerPopup::CStickerPopup;

    bool HandleMouseDown(const XEvent &event) override;
    void SetSlide(MLevelSlide *slide) { slide_ = slide; }

private:
    MLevelSlide *slide_ = nullptr;
};
