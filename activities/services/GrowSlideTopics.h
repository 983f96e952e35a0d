#pragma once
// GrowSlideTopics: the grow slide's list of level topics, a CStickerPopup whose presses start a
// TopicsTracker instead of posting a command.

#include "activities/services/CStickerPopup.h"

class GrowSlideTopics : public CStickerPopup {
public:
    using CStickerPopup::CStickerPopup;

    bool HandleMouseDown(const XEvent &event) override;
};
