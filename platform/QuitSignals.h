#pragma once
// QuitSignals: the system's requests that the program end (SIGTERM from a shutdown, a logout or
// `kill`; SIGHUP when the session or terminal goes; SIGINT from Ctrl+C) turned into a quit the
// program carries out in its own loop, as its window's close would.
//
// The handlers do nothing but write a byte to two pipes: the loop watches one (GetWakeFd) and
// ends the program from there; a watchdog thread waits on the other. A second signal while the
// quit runs ends the process at once. The watchdog gives the quit `boundMs` from the first
// signal; past it the process ends as well, so a quit that cannot finish (a sound server that
// does not answer, a dialog that will not close) never keeps a shutdown waiting. Both ends are
// the signal's own default action (a parent sees the process ended by that signal; a shell
// shows 128 + its number), not status 0: what the quit should have written may be missing.
//
// While an instance lives, an exit() called from inside the program (Qt's xcb plugin calls
// exit(1) when the X server goes away, at a logout) ends the process at once with its status,
// skipping the static destructors that would wait for threads still running.
//
// A signal the process was started ignoring (SIGHUP under nohup) stays ignored. One instance per
// process at a time; the destructor stands the watchdog down and puts the previous handlers
// back.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class QuitSignals {
public:
    static constexpr uint32_t kQuitBoundMs = 5000;

    // `program` names the process in the watchdog's line on stderr.
    explicit QuitSignals(std::string program, uint32_t boundMs = kQuitBoundMs);
    ~QuitSignals();
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    // Readable once a signal has come (for the loop's notifier).
    int GetWakeFd() const { return wakeRead_; }
    // Empties the wake pipe; the first signal that came, 0 while none.
    int TakeSignal();
    // The first signal that came, 0 while none.
    static int GetSignal();

private:
    void Watch();

    std::string program_;
    uint32_t boundMs_;
    int wakeRead_ = -1;
    int watchRead_ = -1;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread watchdog_;
};

} // namespace platform
