#pragma once
// TopicsTracker: follows a press on the grow slide's topic list (a CStickerPopup); at the press,
// every move and the release the row under the pointer (or the nearest, SelectAtPoint) becomes
// the slide's level.

#include "framework/display/XTracker.h"

class CStickerPopup;
class MLevelSlide;

class TopicsTracker : public XTracker {
public:
    // `slide` (may be null) hears the level.
    TopicsTracker(CStickerPopup *topics, MLevelSlide *slide, const XEvent &press);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    void Follow(const XEvent &event);

    CStickerPopup *topics_;
    MLevelSlide *slide_;
};
