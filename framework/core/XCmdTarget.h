#pragma once
// Command targets and the one current target.
//
// Every object that takes commands or keys (the application, modules, the window, panes,
// dialogs, controls) is an XCmdTarget with a pointer to its next handler. A command or key that
// a target does not handle goes on to the next handler, and so on to the end of the chain; at
// run time the chains end in the application (pane, parent pane, ..., top pane, window,
// module, application).
//
// One target in the process is current: it gets the window's keys and the posted commands that
// name no target. Becoming current is a negotiation: the candidate must accept (CanBeTarget),
// then the old target must let go (CanResign). When the current target is destroyed, the role
// passes to the first target down its chain that accepts, without asking anyone to resign, so
// the current pointer never dangles. Posted commands still queued for a dying target are
// dropped with it (see XPostedCmd).
//
// Next handlers are not owned; a target must outlive every chain that runs through it. All of
// this is for the user-interface thread only; nothing here is locked.

#include "framework/core/XEvent.h"

#include <cstdint>

class XCmdTarget {
public:
    explicit XCmdTarget(XCmdTarget *nextHandler = nullptr) : nextHandler_(nextHandler) {}
    virtual ~XCmdTarget();

    XCmdTarget(const XCmdTarget &) = delete;
    XCmdTarget &operator=(const XCmdTarget &) = delete;

    XCmdTarget *GetNextHandler() const { return nextHandler_; }
    void SetNextHandler(XCmdTarget *nextHandler) { nextHandler_ = nextHandler; }

    static XCmdTarget *GetCurrentTarget();
    // 1 when `target` (which may be null) is current afterwards, 0 when the change was refused.
    static int SwitchTarget(XCmdTarget *target);

    // True when this target is current or is reached from the current one by next handlers.
    bool IsOnTargetChain() const;

    // Offers the command along the chain; 1 whatever the chain answered.
    int SendCommand(int32_t command, XCmdTarget *sender);
    // The same, with this target as the sender (the form posted commands use).
    int SendCommand(int32_t command) { return SendCommand(command, this); }

    // Lets every target of the chain set up its commands, the end of the chain first, so that
    // an inner target's setting stands over one made behind it.
    virtual void UpdateCommands();
    // This target's HandleCommand, else the next handler's ProcessCommand. Command 0 is never
    // handled.
    virtual int ProcessCommand(int32_t command, XCmdTarget *sender);
    virtual int HandleCommand(int32_t command, XCmdTarget *sender);
    virtual void SetupCommands();
    // A plain target may not become current.
    virtual int CanBeTarget();
    // Told after this target became current, with the previous current target (or null).
    virtual void BecomeTarget(XCmdTarget *previous);
    // Whether the current target lets `successor` (which may be null) take over.
    virtual int CanResign(XCmdTarget *successor);
    virtual int ProcessKeyDown(XEvent *event);
    virtual int ProcessKeyUp(XEvent *event);
    virtual int HandleKeyDown(XEvent *event);
    virtual int HandleKeyUp(XEvent *event);
    virtual void ReservedHookA();
    virtual void ReservedHookB();

private:
    XCmdTarget *nextHandler_;
};
