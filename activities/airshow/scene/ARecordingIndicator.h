#pragma once
// ARecordingIndicator: the light beside the explore scene's playback buttons. Armed, the
// commands the child gives are recorded; once the show is full it stays off, whatever arms it,
// until the pane clears the full mark.

#include "framework/display/XSpriteAnimation.h"

#include <cstdint>

class ARecordingIndicator : public XSpriteAnimation {
public:
    ARecordingIndicator(XAnimationLayer *layer, int32_t notArmedSprite, int32_t armedSprite);
    ~ARecordingIndicator() override;

    // Ignored while full.
    void SetArmed(bool armed);
    void SetFull(bool full);
    bool IsFull() const { return full_ != 0; }
    bool IsArmed() const { return armed_ != 0; }

private:
    void ShowState();

    int32_t armed_ = 1;
    int32_t full_ = 0;
    int32_t armedSprite_;
    int32_t notArmedSprite_;
};
