/*
 * Passes commands and keys along a chain of handlers until one reports them handled, and keeps the
 * process-wide current target. The Process methods walk the chain by recursion through
 * nextHandler_, while the Handle methods are the per-target answers, which by default decline.
 * SwitchTarget and the destructor are the two places that change gCurrentTarget, and both set it
 * before calling BecomeTarget, so that hook already sees the new state.
 */
#include "framework/core/XCmdTarget.h"

#include "framework/core/XPostedCmd.h"

#include <vector>

namespace {

XCmdTarget *gCurrentTarget = nullptr;

} // namespace

XCmdTarget::~XCmdTarget() {
    // Comes before the early return because a target that is not current can have posted commands
    // waiting too.
    ForgetPostedCommandsFor(this);
    if (gCurrentTarget != this) {
        return;
    }
    XCmdTarget *successor = nextHandler_;
    // If no handler behind this one accepts, the search ends at null and the process has no
    // current target.
    while (successor != nullptr && successor->CanBeTarget() == 0) {
        successor = successor->nextHandler_;
    }
    gCurrentTarget = successor;
    if (successor != nullptr) {
        // Only an identity by now: the successor must not call into it.
        successor->BecomeTarget(this);
    }
}

XCmdTarget *XCmdTarget::GetCurrentTarget() {
    return gCurrentTarget;
}

int XCmdTarget::SwitchTarget(XCmdTarget *target) {
    XCmdTarget *old = gCurrentTarget;
    if (target == old) {
        return 1;
    }
    // The candidate is asked before the old target.
    if (target != nullptr && target->CanBeTarget() == 0) {
        return 0;
    }
    // Reached only once the candidate has accepted, so a refused candidate never makes the old
    // target run its resigning code. A null target skips the first question but still needs this
    // consent.
    if (old != nullptr && old->CanResign(target) == 0) {
        return 0;
    }
    gCurrentTarget = target;
    if (target != nullptr) {
        target->BecomeTarget(old);
    }
    return 1;
}

bool XCmdTarget::IsOnTargetChain() const {
    for (const XCmdTarget *t = gCurrentTarget; t != nullptr; t = t->nextHandler_) {
        if (t == this) {
            return true;
        }
    }
    return false;
}

int XCmdTarget::SendCommand(int32_t command, XCmdTarget *sender) {
    ProcessCommand(command, sender);
    return 1;
}

void XCmdTarget::UpdateCommands() {
    // The links run one way only, so the chain is gathered first and then walked backwards: for
    // pane, window, application the calls go application, window, pane.
    std::vector<XCmdTarget *> chain;
    for (XCmdTarget *t = this; t != nullptr; t = t->nextHandler_) {
        chain.push_back(t);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->SetupCommands();
    }
}

int XCmdTarget::ProcessCommand(int32_t command, XCmdTarget *sender) {
    if (command == 0) {
        return 0;
    }
    // Read before the handler runs: handling may change or end this target's chain.
    XCmdTarget *next = nextHandler_;
    const int handled = HandleCommand(command, sender);
    if (handled != 0 || next == nullptr) {
        return handled;
    }
    return next->ProcessCommand(command, sender);
}

int XCmdTarget::HandleCommand(int32_t, XCmdTarget *) {
    return 0;
}

void XCmdTarget::SetupCommands() {}

int XCmdTarget::CanBeTarget() {
    return 0;
}

void XCmdTarget::BecomeTarget(XCmdTarget *) {}

int XCmdTarget::CanResign(XCmdTarget *) {
    return 1;
}

int XCmdTarget::ProcessKeyDown(XEvent *event) {
    const int handled = HandleKeyDown(event);
    // The link is read after the handler returns 0, so a key handler that destroys its own target
    // must return nonzero.
    if (handled != 0 || nextHandler_ == nullptr) {
        return handled;
    }
    return nextHandler_->ProcessKeyDown(event);
}

int XCmdTarget::ProcessKeyUp(XEvent *event) {
    const int handled = HandleKeyUp(event);
    if (handled != 0 || nextHandler_ == nullptr) {
        return handled;
    }
    return nextHandler_->ProcessKeyUp(event);
}

int XCmdTarget::HandleKeyDown(XEvent *) {
    return 0;
}

int XCmdTarget::HandleKeyUp(XEvent *) {
    return 0;
}

void XCmdTarget::ReservedHookA() {}

void XCmdTarget::ReservedHookB() {}
