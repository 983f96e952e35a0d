#pragma once
// CTextAnimationLayer: the top layer of a text module's stack, where text boxes and text
// sprites live. It can raise one animation after the next press has been handled (a focus
// group's indicator, shown in front once the click that activated the group is done).

#include "framework/display/XAnimationLayer.h"

class CTextAnimationLayer : public XAnimationLayer {
public:
    // The buffer option: true makes the layer hold the pane's screen buffer.
    CTextAnimationLayer(XLayerPane &pane, bool bufferOption, XLayer *below);
    ~CTextAnimationLayer() override;

    // The layer's own handling, then the animation to raise (if any, and still here) comes to
    // the front and is forgotten.
    int HandleMouseDown(const XEvent &event) override;
    void SetRaiseAfterPress(XAnimation *animation) { raiseAfterPress_ = animation; }
    XAnimation *GetRaiseAfterPress() const { return raiseAfterPress_; }

private:
    XAnimation *raiseAfterPress_ = nullptr;
};
