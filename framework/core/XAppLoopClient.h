#pragma once
// The program's side of the message loop once an application object runs: the host's timer,
// idle and exit hooks go to the running application (XApplication), and the module-switch
// message (WM_SWITCHMODULE, posted by XApplication::RequestModule) makes the module for its id
// and installs it. With no running application the hooks fall back to XLoopClient's own.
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
    void PollTimers() override;
    void IdleBegin() override;
    void Idle() override;
    void IdleEnd() override;
    int CanQuit() override;

private:
    XWindow *window_ = nullptr;
};
