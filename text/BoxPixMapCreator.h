#pragma once
// BoxPixMapCreator: makes and refills a text box's pixel map. Until the box registers itself it
// makes a map of the rectangle it was given; then a map of the box's size, refilled by the box's
// reflow.

#include "framework/core/XRect.h"
#include "text/CTextSpriteAnimation.h"

class CTextBox;

class BoxPixMapCreator : public PixelMapCreator {
public:
    explicit BoxPixMapCreator(const XRect &rect) : rect_(rect) {}
    ~BoxPixMapCreator() override = default;

    XPixelMap *CreatePixelMap() override;
    void RedrawPixelMap(XPixelMap &map) override;

    void SetBox(CTextBox *box) { box_ = box; }
    CTextBox *GetBox() const { return box_; }

private:
    CTextBox *box_ = nullptr;
    XRect rect_;
};
