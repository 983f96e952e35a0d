#pragma once
// The host without a display, for tests and for running with no window system.
//
// It owns a settable clock, which it installs as the process clock for its lifetime, and it
// installs itself as the current host; the previous clock and host come back when it goes.
// Time moves only when told: Advance(ms) moves the clock in 10 ms steps and runs the loop at
// each step, so "advance 500 ms" delivers the timer ticks, idle passes and posted callbacks of
// those 500 ms, in the order the real loop would (see platform/Host.h). A busy wait (Wait)
// moves the clock without running anything.
//
// It calls only the LoopClient interface; the main window exists and is active from the start
// (SetHasMainWindow, SetActive change that). Messages come from PostMessage, by the framework
// or by a test scripting input.
//
// Its window records what the panes ask of it, so tests can look: every invalidated rectangle
// and the bounds still waiting to be repainted, the capture, the beeps, the cursor shown and
// the cursor's display count. It has the system's arrow, I-beam, wait and cross cursors and the
// program cursors a test adds; the mouse position, the primary button and the keys held are
// set by the test.
//
// Input can also arrive while the program is busy, as a window system's does: PostInputAt
// holds a message until the clock reaches its time (in a busy wait too) and then queues it,
// stamped with that time.
//
// A nested (modal) loop is a scripted pump. Each pass handles every waiting message (a quit
// message and module switches stay queued for the main loop), else runs the next scripted step
// (ScriptModal: the test's input while a dialog runs, which may open a nested dialog and so use the
// steps after it), then the loop's idle. A pass with nothing to do moves the clock to the next
// timer tick, so timers and animations go on. A loop that has had nothing to do for the stall limit
// of clock time (60 s unless set) is stuck: it throws instead of hanging the test.

#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/HostLoop.h"
#include "platform/UpdateArea.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class HeadlessHost final : public Host {
public:
    static constexpr uint32_t kTimerPeriodMs = 10;

    explicit HeadlessHost(uint32_t startMs = 1000);
    ~HeadlessHost() override;

    HeadlessHost(const HeadlessHost &) = delete;
    HeadlessHost &operator=(const HeadlessHost &) = delete;

    void PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
    bool HasMainWindow() const override { return hasMainWindow_; }
    bool IsMainWindowActive() const override { return hasMainWindow_ && active_; }
    void RequestPresent() override { ++presentRequests_; }
    void Quit(int exitCode) override;
    void Wait(uint32_t ms) override;
    int OnFrameworkException(const CException &exception, int kind) override;
    void RunModalLoop(ModalLoop &loop) override;
    int MessageBox(const std::string &text, uint32_t style) override;
    void IgnoreEarlyClicks() override { loop_.IgnoreEarlyClicks(clock_.NowMs()); }
    void RemoveMessages(uint32_t first, uint32_t last) override {
        loop_.RemoveMessages(first, last);
    }
    int PumpOneMessage() override;

    void InvalidateRect(const IntRect &rect) override;
    void ValidateRect(const IntRect &rect) override;
    IntRect GetUpdateRect() const override { return updateArea_.GetBounds(); }
    void GetWindowOrigin(int32_t *x, int32_t *y) const override;
    void GetMousePosition(int32_t *x, int32_t *y) const override;
    bool IsPrimaryButtonDown() const override { return primaryDown_; }
    void SetCapture() override { capture_ = true; }
    void ReleaseCapture() override { capture_ = false; }
    bool HasCapture() const override { return capture_; }
    void Beep() override { ++beeps_; }
    bool GetClipboardText(std::string *text) const override {
        if (!clipboard_) {
            return false;
        }
        *text = *clipboard_;
        return true;
    }
    // What the system clipboard holds for the test; nothing clears it.
    void SetClipboardText(std::optional<std::string> text) { clipboard_ = std::move(text); }
    bool SetCursor(uint32_t id) override;
    int ShowCursor(bool show) override { return cursorCount_ += show ? 1 : -1; }
    bool IsKeyDown(uint32_t key) const override { return keysDown_.contains(key); }
    bool IsKeyToggled(uint32_t key) const override { return keysToggled_.contains(key); }

    // The clock, in milliseconds.
    uint32_t Now() const { return clock_.NowMs(); }

    // Queues the message when the clock reaches `at` (at once when it has), stamped `at`.
    void PostInputAt(uint32_t at, uint32_t message, uint32_t wParam, int32_t lParam);

    // Handles one message (a posted one, else the quit message, else a due timer tick).
    // False when nothing waits or the loop has ended.
    bool PumpMessage();
    // Runs the loop until nothing is left to do at the current time: every waiting message,
    // then the idle pass when one is due, again until both are done.
    void RunPending();
    // Moves the clock on by `ms` in timer steps, running the loop at each step.
    void Advance(uint32_t ms);

    // How long from now the host would sleep before its next tick (see HostLoop::GetWakeDelay);
    // LoopClient::kNothingDue when it would sleep until an event.
    uint32_t GetWakeDelay() { return loop_.GetWakeDelay(client_, kTimerPeriodMs); }

    // Adds a step to the script of the nested loops, run when a pass finds no message waiting.
    void ScriptModal(std::function<void()> step) { modalScript_.push_back(std::move(step)); }
    size_t GetModalStepsLeft() const { return modalScript_.size(); }
    void SetModalStallLimit(uint32_t ms) { modalStallMs_ = ms; }
    // How deep the nested loops run now; 0 in the main loop.
    int GetModalDepth() const { return modalDepth_; }

    // The answers the next message boxes give, in order; IDOK once the script runs out. The
    // text and style of every box shown are kept.
    void ScriptMessageBox(int answer) { boxAnswers_.push_back(answer); }
    const std::vector<std::string> &GetMessageBoxes() const { return boxTexts_; }
    const std::vector<uint32_t> &GetMessageBoxStyles() const { return boxStyles_; }

    // Activation of the main window; the client is told at once.
    void SetActive(bool active);
    void SetHasMainWindow(bool hasMainWindow) { hasMainWindow_ = hasMainWindow; }

    bool IsRunning() const { return loop_.IsRunning(); }
    int GetExitCode() const { return loop_.GetExitCode(); }
    bool IsTimerRunning() const { return loop_.IsTimerRunning(); }
    // Whether idle has begun and not yet ended.
    bool IsIdle() const { return loop_.IsIdle(); }
    const HostLoop &GetLoop() const { return loop_; }
    int GetPresentRequests() const { return presentRequests_; }
    // Every rectangle invalidated, oldest first (ClearInvalidations forgets them).
    const std::vector<IntRect> &GetInvalidations() const { return invalidations_; }
    void ClearInvalidations() { invalidations_.clear(); }
    int GetBeeps() const { return beeps_; }
    void ResetBeeps() { beeps_ = 0; }
    // The id of the cursor shown; 0 before any.
    uint32_t GetCursor() const { return cursor_; }
    int GetCursorCount() const { return cursorCount_; }
    void AddProgramCursor(uint32_t id) { programCursors_.insert(id); }
    void SetWindowOrigin(int32_t x, int32_t y) { windowOrigin_ = {x, y, x, y}; }
    void SetMousePosition(int32_t x, int32_t y) { mouse_ = {x, y, x, y}; }
    void SetPrimaryButtonDown(bool down) { primaryDown_ = down; }
    void SetKeyDown(uint32_t key, bool down);
    void SetKeyToggled(uint32_t key, bool on);

    // The file chooser answers from a script: each request takes the oldest scripted answer, a
    // path or a cancel; with none left it cancels. Every request is recorded (true: save).
    bool ChooseFile(bool save, std::string *path) override;
    void ScriptFileChoice(const std::string &path) { fileChoices_.emplace_back(path); }
    void ScriptFileCancel() { fileChoices_.emplace_back(std::nullopt); }
    const std::vector<bool> &GetFileChoiceRequests() const { return fileChoiceRequests_; }

    // The text of every framework exception handed to OnFrameworkException, oldest first.
    const std::vector<std::string> &GetReportedExceptions() const { return reported_; }

private:
    void Handle(const HostMessage &message);
    void MoveClockTo(uint32_t target);
    void DeliverArrivals();

    SettableClock clock_;
    Clock *previousClock_ = nullptr;
    Host *previousHost_ = nullptr;

    HostLoop loop_;
    std::atomic<bool> hasMainWindow_{true}; // read by PostMessage on any thread
    bool active_ = true;
    uint32_t lastTick_ = 0;

    int presentRequests_ = 0;

    std::vector<IntRect> invalidations_;
    UpdateArea updateArea_;
    IntRect windowOrigin_;
    IntRect mouse_;
    bool capture_ = false;
    bool primaryDown_ = false;
    int beeps_ = 0;
    std::optional<std::string> clipboard_;
    uint32_t cursor_ = 0;
    int cursorCount_ = 0;
    std::set<uint32_t> programCursors_;
    std::set<uint32_t> keysDown_;
    std::set<uint32_t> keysToggled_;
    std::vector<std::string> reported_;

    std::deque<int> boxAnswers_;
    std::vector<std::string> boxTexts_;
    std::vector<uint32_t> boxStyles_;
    std::deque<std::function<void()>> modalScript_;
    uint32_t modalStallMs_ = 60000;
    int modalDepth_ = 0;
    std::deque<std::optional<std::string>> fileChoices_;
    // Input waiting for its time, in the order posted.
    std::vector<HostMessage> arrivals_;
    std::vector<bool> fileChoiceRequests_;
};

} // namespace platform
