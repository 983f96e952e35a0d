#pragma once
// CCScrollButtonTracker: follows the mouse for a held scroll button. Over the button it shows
// the pressed picture; elsewhere the dimmed one when the display dimmed the button meanwhile
// (the end of the list was reached), else the normal one. The release always ends the press
// (CCScrollButton::Activate), wherever it comes; a button deleted during the press is left
// alone: the tracker holds a safe pointer to the button as well as the button.

#include "framework/core/MSafePtrTarget.h"
#include "game/FWButtonTracker.h"

class CCScrollButtonTracker : public FWButtonTracker {
public:
    CCScrollButtonTracker(FWButton *button, MSafePtrTarget *buttonLife, int32_t upId,
                          int32_t downId, int32_t dimmedId);

    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;
    void SetHilite(bool on) override;

private:
    FWButton *button_;
    XSafePtr<MSafePtrTarget> buttonLife_;
    int32_t dimmedId_;
};
