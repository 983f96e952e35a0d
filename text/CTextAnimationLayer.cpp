/*
 * Lets the base layer handle a press and then brings the animation handed over for it to the
 * front.
 */
#include "text/CTextAnimationLayer.h"

CTextAnimationLayer::CTextAnimationLayer(XLayerPane &pane, bool bufferOption, XLayer *below)
    : XAnimationLayer(pane, bufferOption, below, nullptr) {}

CTextAnimationLayer::~CTextAnimationLayer() = default;

int CTextAnimationLayer::HandleMouseDown(const XEvent &event) {
    const int result = XAnimationLayer::HandleMouseDown(event);
    if (raiseAfterPress_ != nullptr) {
        XAnimation *raise = raiseAfterPress_;
        // Forgotten before the search, so one request serves one press. The pointer is only
        // compared until the layer proves to hold it.
        raiseAfterPress_ = nullptr;
        // It may have died since it was handed over.
        for (int32_t i = 0; i < GetAnimationCount(); ++i) {
            if (GetAnimationByIndex(i) == raise) {
                BringToFront(raise);
                break;
            }
        }
    }
    return result;
}
