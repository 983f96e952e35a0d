/*
 * Gives the text box's sprite a map of at least 1 x 1 pixel, even for an empty rectangle, and
 * answers a redraw with a full reflow.
 */
#include "text/BoxPixMapCreator.h"

#include "framework/media/XPixelMap.h"
#include "text/CTextBox.h"

#include <algorithm>

XPixelMap *BoxPixMapCreator::CreatePixelMap() {
    const XRect rect = box_ != nullptr ? box_->GetBoxBounds() : rect_;
    return new XPixelMap(XSize(std::max(rect.Width(), 1), std::max(rect.Height(), 1)));
}

void BoxPixMapCreator::RedrawPixelMap(XPixelMap &) {
    if (box_ != nullptr) {
        box_->Reflow(nullptr, false);
    }
}
