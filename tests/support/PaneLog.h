#pragma once
// Panes and a key target that write what they are given to one log, for the tests of how input
// reaches the panes (the window's routing, the Qt view's). Header only: the test programs that
// include it link the display layer.

#include "framework/core/XCmdTarget.h"
#include "framework/core/XEvent.h"
#include "framework/display/XPane.h"
#include "framework/display/XTracker.h"
#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// What the logging panes and the key target saw, in order; each test clears it first.
inline std::vector<std::string> &PaneLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string WhereText(const XEvent &event) {
    return std::to_string(event.GetWhere().x) + "," + std::to_string(event.GetWhere().y);
}

// A pane whose press starts a tracker. It logs "<name> down x,y xN" (N the click count), then
// "<name> track x,y" for each move and "<name> end x,y" for the release, in its coordinates.
class LoggingPane : public XPane {
public:
    LoggingPane(const char *name, XPane *parent, const XRect &bounds)
        : XPane(0, parent, bounds), name_(name) {}

    int HandleMouseDown(const XEvent &event) override {
        PaneLog().push_back(name_ + " down " + WhereText(event) + " x" +
                            std::to_string(event.GetClickCount()));
        new XTracker(this);
        return 1;
    }
    void TrackMove(XTracker &, const XEvent &event) override {
        PaneLog().push_back(name_ + " track " + WhereText(event));
    }
    void TrackEnd(XTracker &, const XEvent &event) override {
        PaneLog().push_back(name_ + " end " + WhereText(event));
    }

private:
    std::string name_;
};

// A key target that takes every key and logs "key <key code> char <character>".
class LoggingKeyTarget : public XCmdTarget {
public:
    int CanBeTarget() override { return 1; }
    int HandleKeyDown(XEvent *event) override {
        PaneLog().push_back("key " + std::to_string(event->GetKeyCode()) + " char " +
                            std::to_string(event->GetChar()));
        return 1;
    }
};

// A mouse message at (x, y) in the window's coordinates.
inline XEvent MouseAt(uint32_t message, int16_t x, int16_t y, int32_t clicks = 1) {
    XEvent event;
    event.message = message;
    event.lParam = platform::MakePointParam(x, y);
    event.clickCount = clicks;
    return event;
}

} // namespace testsupport
