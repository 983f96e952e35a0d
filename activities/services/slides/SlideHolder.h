#pragma once
// SlideHolder: which grow slide a pane has open. The pane hands its holder to the slide it opens
// and the slide enters itself; a safe pointer lets go when the slide is deleted (or fails
// half-built), so the pane can ask whether its slide is still up (its input waits while it is)
// without a pointer that outlives the slide. A newer slide entering takes the older one's place.

#include "framework/core/MSafePtrTarget.h"

class GrossSlide;

class SlideHolder {
public:
    SlideHolder() = default;
    SlideHolder(const SlideHolder &) = delete;
    SlideHolder &operator=(const SlideHolder &) = delete;

    // The slide now open; none when no slide is open.
    GrossSlide *Get() const { return alive_.GetTarget() != nullptr ? slide_ : nullptr; }
    bool IsOpen() const { return Get() != nullptr; }

private:
    friend class GrossSlide;

    // The slide hands itself twice: as the slide, and as the target whose death clears `alive_`
    // (this header does not need the slide's whole class).
    void Enter(GrossSlide *slide, MSafePtrTarget *target) {
        slide_ = slide;
        alive_.SetTarget(target);
    }

    GrossSlide *slide_ = nullptr;
    ZBaseSafePtr alive_;
};
