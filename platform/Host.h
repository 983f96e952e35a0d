#pragma once
// Where the framework meets its host: the program's window, its message loop and its clock.
//
// Two interfaces, one in each direction, so that no host includes the framework:
//
// - Host is what the framework asks of the host: post a message to the main window (the module
//   switch WM_SWITCHMODULE, the exit command), say whether the main window exists and is the
//   active window, present the screen later, quit the loop, wait out a busy wait (WaitMs), and
//   take the framework exceptions that a posted callback threw.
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
//
// The window part of the host serves the pane tree: it collects the client-area rectangles to
// repaint (never erasing first: the panes paint every pixel they damage), holds the mouse
// capture from a press to its release, beeps, shows the cursor by id and keeps the cursor's
// display count, and reports the mouse position and the state of the keys. A host without a
// window answers as a window that is never shown.

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/PaletteDisplay.h"

#include <cstdint>
#include <string>

namespace platform {

// Message-box styles (a button set and an icon) and answers.
constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_OKCANCEL = 0x0001;
constexpr uint32_t MB_YESNO = 0x0004;
constexpr uint32_t MB_RETRYCANCEL = 0x0005;
constexpr uint32_t MB_TYPEMASK = 0x000F;
constexpr uint32_t MB_ICONSTOP = 0x0010;
constexpr uint32_t MB_ICONQUESTION = 0x0020;
constexpr uint32_t MB_ICONEXCLAMATION = 0x0030;
constexpr uint32_t MB_ICONINFORMATION = 0x0040;
constexpr uint32_t MB_ICONMASK = 0x00F0;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Cursor ids: the system's own (above 32000) and, at 32000 or less, the program's.
constexpr uint32_t IDC_ARROW = 0x7F00;
constexpr uint32_t IDC_IBEAM = 0x7F01;
constexpr uint32_t IDC_WAIT = 0x7F02;
constexpr uint32_t IDC_CROSS = 0x7F03;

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
    // Every tick of the message timer, active or not, before OnTimerTick.
    virtual void OnTimerMessage() {}
    // The window must repaint what waits to be repainted, now.
    virtual void OnPaint() {}
    // An exception the host caught where it delivered an event; the event counts as handled.
    virtual void ReportException(const CException &, int) {}
    // The window lost the mouse capture to something else (another window took the mouse) while
    // it held it; the release of the press may never come. The host forgets the capture after.
    virtual void OnCaptureLost() {}
    // How many milliseconds from now the client next has work the loop must wake for (a timer
    // to fire, a callback waiting, a sound to feed); kNothingDue when only an event can give it
    // work. A client that cannot tell answers 0: the host then ticks every period.
    static constexpr uint32_t kNothingDue = UINT32_MAX;
    virtual uint32_t GetWakeDelay() { return 0; }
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

    // The main window's client area (coordinates relative to its top-left corner).
    // Adds the rectangle to the area waiting to be repainted; nothing is erased.
    virtual void InvalidateRect(const IntRect &) {}
    // Takes the rectangle out of the area waiting to be repainted.
    virtual void ValidateRect(const IntRect &) {}
    // The bounds of the area waiting to be repainted; empty when there is none.
    virtual IntRect GetUpdateRect() const { return {}; }
    // The window's top-left corner on the screen.
    virtual void GetWindowOrigin(int32_t *x, int32_t *y) const {
        *x = 0;
        *y = 0;
    }
    // The mouse position in client coordinates.
    virtual void GetMousePosition(int32_t *x, int32_t *y) const {
        *x = 0;
        *y = 0;
    }
    // Whether the primary mouse button (the left one, or the right one when the user swapped
    // them) is down now, wherever the pointer is.
    virtual bool IsPrimaryButtonDown() const { return false; }
    // Mouse capture: while the window holds it, every mouse event comes to it.
    virtual void SetCapture() {}
    virtual void ReleaseCapture() {}
    virtual bool HasCapture() const { return false; }
    // The system's warning sound.
    virtual void Beep() {}
    // The system clipboard's text in the Windows Western code page; false when it holds none or
    // cannot be read. The framework only ever reads it.
    virtual bool GetClipboardText(std::string *) const { return false; }
    // How long a text caret stays shown (and hidden) in one blink, in milliseconds.
    virtual uint32_t GetCaretBlinkTime() const { return 530; }
    // Shows the cursor with the id (see IDC_*); false, and nothing changes, when the host has no
    // cursor of that id.
    virtual bool SetCursor(uint32_t) { return false; }
    // Adds one to the cursor's display count (or takes one off) and answers the new count; the
    // cursor shows while the count is 0 or more.
    virtual int ShowCursor(bool show) { return show ? 0 : -1; }
    // Whether the key is down now, and whether a toggle key (Caps Lock) is on.
    virtual bool IsKeyDown(uint32_t) const { return false; }
    virtual bool IsKeyToggled(uint32_t) const { return false; }
    // The screen's size in pixels and its colour depth in bits per pixel. A host without a
    // screen answers 640 x 480 x 32.
    virtual void GetScreenSize(int32_t *width, int32_t *height, int32_t *bitsPerPixel) const {
        *width = 640;
        *height = 480;
        *bitsPerPixel = 32;
    }

    // Something has work for the loop (a callback posted from another thread): the host wakes
    // for a tick soon. Any thread may call it.
    virtual void Wake() {}

    // Nested loops (a modal pane dialog runs its own). RunModalLoop runs passes until the loop
    // says it is done: each pass delivers the messages waiting as the main loop does (dispatch,
    // OnMessageDispatched, the timer tick), leaving a quit message and module switches queued
    // for the main loop (HostLoop::Take), then calls ModalIdle, where the program runs its idle
    // processing. A host may wait for the next message or tick between passes. A host that
    // cannot run one throws; the base has no loop and throws CNotSupportedException.
    class ModalLoop {
    public:
        virtual ~ModalLoop() = default;
        // Asked before every pass.
        virtual bool IsModalDone() = 0;
        virtual void ModalIdle() = 0;
        // The program is ending (the system asked it to): the loop ends as its Cancel would end
        // it. Asked before each pass until the loop is done; the base does nothing.
        virtual void EndAsCancel() {}
    };
    virtual void RunModalLoop(ModalLoop &loop);
    // The file chooser. Asks the user for a file to open (`save` false: an existing file) or to
    // save to (`save` true: the host asks before a file is overwritten). True with the chosen
    // path; false when the user cancels. The default cancels: a host without a screen has no
    // one to ask.
    virtual bool ChooseFile(bool save, std::string *path);

    // Left presses made up to now are early: the release that ends each is not a click.
    virtual void IgnoreEarlyClicks() {}
    // Drops every queued message numbered first..last (inclusive): input typed while busy.
    virtual void RemoveMessages(uint32_t, uint32_t) {}
    // Handles one waiting message, the quit message and module switches excepted, for a busy
    // loop that lets input through: 0 none waited, 1 one was handled, 2 a quit message waits.
    virtual int PumpOneMessage() { return 0; }

    void SetLoopClient(LoopClient *client) { client_ = client; }
    LoopClient *GetLoopClient() const { return client_; }

protected:
    LoopClient *client_ = nullptr;
};

// The current host, or null when none is installed (framework code then runs without a loop).
Host *GetHost();
// Installs the current host; returns the previous one.
Host *SetHost(Host *host);

// The one busy wait of the framework (XDelay, the palette fades, a pressed look): `ms`
// milliseconds pass on the process clock and no message is handled meanwhile. It goes through
// the current host's Wait, so the headless host only moves its settable clock on and tests
// never sleep; with no host installed the calling thread sleeps (it never spins a core).
void WaitMs(uint32_t ms);

} // namespace platform
