#pragma once
// Following a drag frame by frame: the tracker of the drag under way, and a layer pane that
// notes, at each immediate repaint during a drag, the time and where the first drag picture
// stands (the frames of a glide on the fake clock).

#include "framework/display/XDragTracker.h"
#include "framework/display/XLayerPane.h"
#include "platform/Clock.h"

#include <cstdint>
#include <vector>

namespace dragtest {

inline XDragTracker *CurrentDrag() {
    return dynamic_cast<XDragTracker *>(XTracker::GetCurrent());
}

class RecordingPane : public XLayerPane {
public:
    using XLayerPane::XLayerPane;
    struct Frame {
        uint32_t time;
        XPoint at;
    };
    void Update() override {
        if (XDragTracker *drag = CurrentDrag(); drag != nullptr && !drag->GetImages().empty()) {
            frames.push_back({platform::TickCount(), drag->GetImages().front()->GetPosition()});
        }
        XLayerPane::Update();
    }
    std::vector<Frame> frames;
};

} // namespace dragtest
