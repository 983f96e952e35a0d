#pragma once
// CCScrollButtonTracker: follows the mouse for a held scroll button. Over the button it shows
// the pressed picture; elsewhere the dimmed one when the display dimmed the button meanwhile
// (the end of the list was reached), else the normal one. The release always ends the press
// (CCScrollButton::Activate), wherever it comes; a button deleted during the press is left
// alone.

#include "activities/cluecentral/CCScrollButton.h"
#include "framework/core/MSafePtrTarget.h"
#include "game/FWButtonTracker.h"

class CCScrollButtonTracker : public FWButtonTracker {
public:
    CCScrollButtonTracker(CCScrollButton *button, int32_t upId, int32_t downId, int32_t dimmedId);

    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;
    void SetHilite(bool on) override;

private:
    XSafePtr<CCScrollButton> button_;
    int32_t dimmedId_;
};
