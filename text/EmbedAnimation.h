#pragma once
// EmbedAnimation ("anim"): a live animation of the layer that stands in the flow of a text. It is
// not drawn into the text: drawing moves it to its place, and its box raises, orders and shows
// it with itself. One made from markup holds no animation and does nothing.

#include "text/EmbedObj.h"

#include <memory>

class EmbedAnimation : public EmbedObj {
public:
    // The reader's empty object.
    EmbedAnimation();
    // Takes the animation.
    EmbedAnimation(XAnimation *animation, int16_t horizontalOffset, int16_t descent);
    ~EmbedAnimation() override;

    void GetSize(XPoint &size) const override;
    void Draw(const XPoint &topLeft, const XPoint &origin, XPixelMap &target,
              const XRect *clip) override;
    XAnimation *GetLayerObject() const override { return animation_.get(); }
    int32_t LivesInLayer() const override { return 1; }

private:
    std::unique_ptr<XAnimation> animation_;
};
