#pragma once
// The scene of the ranged-control tests: a panel over the layer pane that records the commands
// climbing to it, the scroll-bar arrow strips, and mouse input with modifier keys.

#include "framework/controls/XScrollBar.h"
#include "tests/framework/controls/ControlTestSupport.h"

#include <vector>

namespace rangedtest {

using namespace controltest;

class CommandPane : public XPane {
public:
    using XPane::XPane;
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<int32_t> commands;
};

class MessageLog : public XMsgListener<SScrollBarMesg> {
public:
    void ListenToMessage(SScrollBarMesg &message) override { messages.push_back(message); }
    std::vector<SScrollBarMesg> messages;
};

// Arrow strips of three 16 x 16 frames for both looks.
constexpr int32_t kArrowSize = 16;

class RangedScene : public ControlScene {
protected:
    void SetUp() override {
        ControlScene::SetUp();
        for (int32_t id : {128, 129, 130, 131, 200, 201, 202, 203}) {
            PutImage(id, kArrowSize * 3, kArrowSize,
                     [](int32_t x, int32_t) { return 60 + x / 16; });
        }
        PutImage(132, 16, 12, [](int32_t, int32_t) { return 70; });
        PutImage(133, 12, 16, [](int32_t, int32_t) { return 70; });
        panel_ = new CommandPane(MakeFourCharCode("panl"), &top_,
                                 XRect(kPaneAt, XSize(kPaneWidth, kPaneHeight)));
    }

    static XEvent Modified(uint32_t message, XPoint p, bool shift, bool control) {
        XEvent event = Mouse(message, p);
        event.shiftState = shift ? 1 : 0;
        event.controlState = control ? 1 : 0;
        return event;
    }
    void DownWith(XPoint p, bool shift, bool control) {
        window_.MouseDown(Modified(platform::WM_LBUTTONDOWN, p, shift, control));
    }
    void UpWith(XPoint p, bool shift, bool control) {
        window_.MouseUp(Modified(platform::WM_LBUTTONUP, p, shift, control));
    }
    // Lets time pass with the mouse held still at the point, then polls the tracker.
    void HoldAt(XPoint p, uint32_t ms) {
        host_.Advance(ms);
        Move(p);
    }

    CommandPane *panel_ = nullptr;
};

} // namespace rangedtest
