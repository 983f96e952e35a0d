#pragma once
// QtHost: the host (platform/Host.h) on Qt 6, for the program's real window.
//
// The loop rules are HostLoop's, as on the headless host; Qt only drives them. A precise
// one-shot timer marks a tick due when the loop client next has work (HostLoop::GetWakeDelay, in
// whole 10 ms ticks), and stays off while nothing is due, so a program at rest sleeps until an
// event comes; posted messages (from any thread) and due ticks are handled at the
// next turn of Qt's loop, then one idle pass runs when one is due. Run starts it and returns
// the exit code when the quit message comes. A nested loop (RunModalLoop) runs a QEventLoop
// turn by turn, delivering waiting messages and the dialog's idle between turns.
//
// No exception crosses Qt's loop: one thrown where the host delivers an event goes to the
// loop client's ReportException and the event counts as handled.
//
// The window part serves the screen view (QtScreenView) the main window places: the area
// waiting to be repainted, capture, cursor, mouse position (in screen pixels, before
// scaling) and the keys held. The main window's activation is the application's.

#include "platform/Host.h"
#include "platform/HostLoop.h"
#include "platform/UpdateArea.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCursor>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace platform {
class QuitSignals;
}

namespace platform::qt {

class QtScreenView;

// The buttons a message-box style asks for, and the answer a button gives.
QMessageBox::StandardButtons ButtonsForStyle(uint32_t style);
QMessageBox::Icon IconForStyle(uint32_t style);
int AnswerForButton(QMessageBox::StandardButton button);

class QtHost final : public QObject, public Host {
public:
    static constexpr int kTimerPeriodMs = 10;

    QtHost();
    ~QtHost() override;
    QtHost(const QtHost &) = delete;
    QtHost &operator=(const QtHost &) = delete;

    // The main window and the view in it (not owned; both may go away first).
    void SetMainWindow(QWidget *window);
    void SetView(QtScreenView *view) { view_ = view; }
    QWidget *GetMainWindow() const { return mainWindow_; }
    QtScreenView *GetView() const { return view_; }

    // Runs the loop until the quit message; its exit code.
    int Run();

    // The system's requests to end (platform/QuitSignals.h) end the program from the loop, with
    // EndForSystem; null stops listening. `quitSignals` outlives the listening.
    void ListenForQuitSignals(QuitSignals *quitSignals);
    // The program ends, whatever it is doing, with status 0 (not asking whether it may: the
    // system is going away). Every dialog open ends as its Cancel would end it: Qt's dialogs are
    // rejected, the program's own loops are told (ModalLoop::EndAsCancel); a dialog or message
    // box that opens later is cancelled at once, and the file chooser answers no file. The loop
    // then quits as the window's close quits it.
    void EndForSystem();
    bool IsEnding() const { return ending_; }

    void PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
    void Wake() override;
    // Whether the tick timer is set, and for when (ms from now); for tests.
    bool IsWakeSet() const { return timer_.isActive(); }
    int GetWakeRemaining() const { return timer_.remainingTime(); }
    bool HasMainWindow() const override { return hasMainWindow_; }
    bool IsMainWindowActive() const override;
    void RequestPresent() override;
    void Quit(int exitCode) override;
    void Wait(uint32_t ms) override;
    int MessageBox(const std::string &text, uint32_t style) override;
    void RunModalLoop(ModalLoop &loop) override;
    void IgnoreEarlyClicks() override;
    // Takes in the input Qt holds first, so what was typed while busy is dropped too.
    void RemoveMessages(uint32_t first, uint32_t last) override;
    int PumpOneMessage() override;
    // The file dialogs of Qt; a save asks before a file is overwritten.
    bool ChooseFile(bool save, std::string *path) override;

    // Input the view took, stamped: queued behind the posted messages and handled at the next
    // turn, as the window system's input comes after posted messages.
    void TakeInput(const HostMessage &message);
    // Where the pointer is, in view pixels, as the view's last mouse event (a move, a button,
    // an entry) told; GetMousePosition answers from it, so a poll of the pointer asks the window
    // system nothing. A pointer that left the view is asked for once.
    void NotePointer(const QPoint &viewPoint) { pointer_ = viewPoint; }
    void NotePointerLeft();

    void InvalidateRect(const IntRect &rect) override;
    void ValidateRect(const IntRect &rect) override;
    IntRect GetUpdateRect() const override { return updateArea_.GetBounds(); }
    void GetWindowOrigin(int32_t *x, int32_t *y) const override;
    void GetMousePosition(int32_t *x, int32_t *y) const override;
    bool IsPrimaryButtonDown() const override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override { return capture_; }
    void Beep() override;
    bool GetClipboardText(std::string *text) const override;
    uint32_t GetCaretBlinkTime() const override;
    bool SetCursor(uint32_t id) override;
    int ShowCursor(bool show) override;
    // Gives the host one of the program's own cursors (ids 32000 and below): `pixels` holds
    // width x height values from the top row, 0 clear, 1 black, 2 white; the hot spot is the
    // pixel the pointer's position names. A later call for the id replaces it.
    void AddProgramCursor(uint32_t id, int width, int height, int hotX, int hotY,
                          const uint8_t *pixels);
    bool IsKeyDown(uint32_t key) const override;
    bool IsKeyToggled(uint32_t) const override { return false; }
    // The primary screen, in device pixels; the base's answer without one.
    void GetScreenSize(int32_t *width, int32_t *height, int32_t *bitsPerPixel) const override;

    // The view's paint: the loop client repaints the damaged area first.
    void PaintPending();
    // Raises the main window, asks for the activation and gives the view the keys (nothing
    // while a modal dialog runs). Without a window manager the activation may never be
    // reported (a window shown again after a flag change is not given the focus), so the
    // window counts as active from here until the window system reports it active or another
    // window of the program takes the activation; the game's timers never wait for it.
    void ActivateMainWindow();
    const HostLoop &GetLoop() const { return loop_; }
    // How many times the host beeped.
    int GetBeeps() const { return beeps_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SchedulePump();
    // Sets the tick timer for the loop's next due work; a wake set sooner stays.
    void ScheduleWake();
    void Pump();
    void Deliver(const HostMessage &message);
    template <typename F> void Guarded(F &&call);
    void ApplyCursor();
    void SetViewCursor(const QCursor &cursor);
    // Tells the loop client when the main window's activation changed.
    void NoteActivation();
    // Rejects every Qt dialog that is shown.
    void RejectOpenDialogs();
    // Whether the capture went elsewhere; then the loop client is told and the capture is gone.
    void CheckCapture();
    // Asks the view to repaint a rectangle of the screen, or the whole area waiting.
    void UpdateView(const IntRect &rect);
    void UpdateViewArea();

    HostLoop loop_;
    QTimer timer_;
    QPointer<QWidget> mainWindow_;
    QPointer<QtScreenView> view_;
    std::map<uint32_t, QCursor> programCursors_;
    std::atomic<bool> hasMainWindow_{false};
    std::atomic<bool> pumpScheduled_{false};
    bool lastActive_ = false;
    // Active by the host's own request, until the window system says (ActivateMainWindow).
    bool assumedActive_ = false;
    int modalDepth_ = 0;
    bool inPaint_ = false;
    bool presentPending_ = false;
    UpdateArea updateArea_;
    bool capture_ = false;
    // Unknown until the first mouse event or question.
    mutable std::optional<QPoint> pointer_;
    int beeps_ = 0;
    bool grabbed_ = false; // the view holds Qt's mouse grab for the capture
    bool collecting_ = false;
    bool pumpDeferred_ = false;
    // A paint came while input was collected: the waiting area is painted once it is done.
    bool paintDeferred_ = false;
    // Set while Run is in Qt's application loop: only then may a quit end that loop. Qt's exit
    // outside it leaves every later nested loop (a modal dialog's) returning at once.
    bool inRun_ = false;
    // Set by EndForSystem: everything that would wait for a person is cancelled.
    bool ending_ = false;
    QuitSignals *quitSignals_ = nullptr;
    std::unique_ptr<QSocketNotifier> quitNotifier_;
    uint32_t cursor_ = IDC_ARROW;
    int cursorCount_ = 0;
    Host *previousHost_ = nullptr;
};

} // namespace platform::qt
