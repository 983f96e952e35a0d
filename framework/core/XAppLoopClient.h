#pragma once
// The program's side of the message loop once an application object runs: the loop asks the
// running application (XApplication, an MLoopHooks) for its timer, idle and exit hooks, and the
// module-switch message (WM_SWITCHMODULE, posted by XApplication::RequestModule) makes the
// module for its id and installs it. With no running application the framework's default hooks
// answer.
//
// Clicks made while a switch runs (from the request until the new module has opened and its
// fade is done) were aimed at the screen that went away: when the switch ends, those queued are
// dropped and the barrier is stamped, so the release of a press made meanwhile fires nothing.
// A child's double click on an exit thus never reaches the next screen's exit.
//
// A switch that leaves no module current (no previous module, or one that would not reopen)
// lets the exception go to the host's caller, which must end the program.

#include "framework/core/XLoopClient.h"

class XWindow;

class XAppLoopClient : public XLoopClient {
public:
    bool DispatchMessage(const platform::HostMessage &message) override;

    // The framework window modules are made for; none on a host without one.
    void SetWindow(XWindow *window) { window_ = window; }
    XWindow *GetWindow() const { return window_; }

protected:
    MLoopHooks *GetHooks() override;
    // The end of a module switch, whether or not it succeeded: see above.
    static void DropClicksOfSwitch();

private:
    XWindow *window_ = nullptr;
};
