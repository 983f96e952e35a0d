#pragma once
// Where the framework meets its host: the program's window, its message loop and its clock.
//
// Two interfaces, one in each direction, so that no host includes the framework:
//
// - Host is what the framework asks of the host: post a message to the main window (the module
//   switch WM_SWITCHMODULE, the exit command), say whether the main window exists and is the
//   active window, present the screen later, quit the loop, wait out a busy wait, and take the
//   framework exceptions that a posted callback threw.
// - LoopClient is what the host calls, and the framework implements (XLoopClient): the
//   dispatch of each message and the turn after it, the 10 ms timer tick, idle begin / idle /
//   idle end, the turn after each idle pass, and activation.
//
// The loop the hosts drive:
// - After every dispatched message, OnMessageDispatched (which runs the posted callbacks).
// - A 10 ms message timer; on each tick, while the main window is active, OnTimerTick (which
//   polls the framework timers). Timer ticks have the lowest priority: they are delivered only
//   when no posted message waits, and several missed ticks come as one.
// - When the queue has run dry after a message that counts as activity (anything but a mouse
//   move that did not move), one idle pass: while the main window is active, OnIdleBegin on the
//   first pass after activity, then OnIdle; then, active or not, OnIdlePassEnd (which runs the
//   posted callbacks again).
// - Idle ends at the first message that is not a mouse move, a non-client mouse move or a timer
//   tick: OnIdleEnd is called before that message is dispatched. A quit message stops the
//   message timer first.
//
// One host is current per process (SetHost); the Qt host and the headless host drive exactly
// the same calls. Host methods are for the user-interface thread, except PostMessage, which any
// thread may call.

#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <cstdint>
#include <string>

namespace platform {

// Message-box styles and answers.
constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_ICONSTOP = 0x0010;
constexpr int IDOK = 1;

class LoopClient {
public:
    virtual ~LoopClient() = default;

    // A posted message, handed to the framework's window (the timer tick and the quit message
    // are the host's own and never come here). Returns whether the message was handled.
    virtual bool DispatchMessage(const HostMessage &message) = 0;
    // After each dispatched message, the timer tick included.
    virtual void OnMessageDispatched() = 0;
    // The 10 ms message timer ticked while the main window is active.
    virtual void OnTimerTick() = 0;
    virtual void OnIdleBegin() = 0;
    virtual void OnIdle() = 0;
    virtual void OnIdleEnd() = 0;
    // At the end of every idle pass, whether or not the main window is active.
    virtual void OnIdlePassEnd() = 0;
    // The main window became active or lost activation.
    virtual void OnActivate(bool active) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Posts a message to the main window's queue; any thread may call it. Nothing happens when
    // there is no main window.
    virtual void PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) = 0;
    virtual bool HasMainWindow() const = 0;
    // True when the main window exists and is the active window.
    virtual bool IsMainWindowActive() const = 0;
    // Asks for the screen to be presented at the host's next turn.
    virtual void RequestPresent() = 0;
    // Ends the message loop with the exit code, after the messages already queued.
    virtual void Quit(int exitCode) = 0;
    // A busy wait of the given milliseconds: the clock moves on, no message is handled.
    virtual void Wait(uint32_t ms) = 0;
    // Takes a framework exception that a posted callback threw; `kind` is 1 for the callback
    // queue. The default drops it.
    virtual int OnFrameworkException(const CException &exception, int kind);
    // Shows a modal message box with the MB_* style bits and answers the button chosen. The
    // default answers IDOK at once: a host without a screen has no one to ask.
    virtual int MessageBox(const std::string &text, uint32_t style);

    void SetLoopClient(LoopClient *client) { client_ = client; }
    LoopClient *GetLoopClient() const { return client_; }

protected:
    LoopClient *client_ = nullptr;
};

// The current host, or null when none is installed (framework code then runs without a loop).
Host *GetHost();
// Installs the current host; returns the previous one.
Host *SetHost(Host *host);

} // namespace platform
