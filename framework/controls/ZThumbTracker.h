#pragma once
// ZThumbTracker: follows a drag of a slider's thumb. The thumb moves by the mouse's travel from
// the press, kept on the track; the value follows the thumb. While the mouse is more than 20
// pixels outside the slider the thumb stays where it was.

#include "framework/core/XRect.h"
#include "framework/display/XTracker.h"

class XSlider;

class ZThumbTracker : public XTracker {
public:
    explicit ZThumbTracker(XSlider *slider);

    void TrackBegin(const XEvent &event) override;
    XEvent ConvertEvent(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

    XSlider *GetSlider() const { return slider_; }

private:
    XSlider *slider_;
    XRect startThumb_;
};
