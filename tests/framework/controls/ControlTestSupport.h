#pragma once
// The layer scene of the display tests, with image strips for the controls and scripted mouse
// input through the window.

#include "tests/framework/display/LayerTestSupport.h"

#include <cstdint>

namespace controltest {

using namespace layertest;

// Strips of 10 x 10 frames: frame i is filled with 50 + i, its top-left pixel transparent.
constexpr int32_t kFrameSize = 10;
constexpr int32_t kStripId(int32_t frames) {
    return 300 + frames;
}

inline XEvent Key(int32_t character, bool control = false, bool alt = false) {
    XEvent event;
    event.message = platform::WM_KEYDOWN;
    event.charCode = character;
    event.controlState = control ? 1 : 0;
    event.altState = alt ? 1 : 0;
    return event;
}

class ControlScene : public LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        for (int32_t frames : {1, 2, 3, 4, 6}) {
            PutImage(kStripId(frames), kFrameSize * frames, kFrameSize, [](int32_t x, int32_t y) {
                return x % kFrameSize == 0 && y == 0 ? 0 : 50 + x / kFrameSize;
            });
        }
    }

    // Points in the layer pane's coordinates.
    void Down(XPoint p) { window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, p)); }
    void Move(XPoint p) { window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, p)); }
    void Up(XPoint p) { window_.MouseUp(Mouse(platform::WM_LBUTTONUP, p)); }
    void Click(XPoint p) {
        Down(p);
        Up(p);
    }
    uint32_t Now() const { return platform::TickCount(); }
};

} // namespace controltest
