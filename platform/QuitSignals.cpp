#include "platform/QuitSignals.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// What the handler reads: plain lock-free atomics, safe in a handler.
std::atomic<int> gFirstSignal{0};
std::atomic<int> gWakeWrite{-1};
std::atomic<int> gWatchWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<struct sigaction, kSignals.size()> gPrevious{};
std::array<bool, kSignals.size()> gInstalled{};
// Whether an instance lives, that is whether the program is still running.
std::atomic<bool> gLive{false};
bool gExitGuarded = false;

// An exit() called while the program runs (Qt's, when the X server goes away under it) ends the
// process at once with its status, the output flushed. The static destructors it would run next
// belong to a program that ended its own way: threads still running wait on some of them (a
// condition variable's destructor waits for its waiters), and such an exit never ended.
void EndExitAtOnce(int status, void *) {
    if (gLive.load()) {
        std::fflush(nullptr);
        _exit(status);
    }
}

const char *SignalName(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGINT:
        return "SIGINT";
    default:
        return "a signal";
    }
}

// The signal's default action, now: the process ends as it would have without a handler. Only
// async-signal-safe calls, for the handler's sake.
[[noreturn]] void EndBySignal(int signal) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void OnQuitSignal(int signal) {
    const int savedErrno = errno;
    int none = 0;
    if (!gFirstSignal.compare_exchange_strong(none, signal)) {
        EndBySignal(signal);
    }
    const char byte = 1;
    for (const int fd : {gWakeWrite.load(), gWatchWrite.load()}) {
        if (fd >= 0) {
            // A full pipe already holds a wake-up.
            [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
        }
    }
    errno = savedErrno;
}

// A pipe whose write end never blocks; neither end goes to the programs the game starts.
void MakePipe(int *readEnd, int *writeEnd, bool readBlocks) {
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    if (!readBlocks) {
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    }
    *readEnd = fds[0];
    *writeEnd = fds[1];
}

} // namespace

QuitSignals::QuitSignals(std::string program, uint32_t boundMs)
    : program_(std::move(program)), boundMs_(boundMs) {
    gFirstSignal = 0;
    gLive = true;
    if (!gExitGuarded) {
        // Registered after the static objects made before the program starts, so it runs
        // before their destructors.
        gExitGuarded = on_exit(&EndExitAtOnce, nullptr) == 0;
    }
    int wakeWrite = -1;
    int watchWrite = -1;
    MakePipe(&wakeRead_, &wakeWrite, false);
    MakePipe(&watchRead_, &watchWrite, true);
    gWakeWrite = wakeWrite;
    gWatchWrite = watchWrite;
    if (watchRead_ >= 0) {
        watchdog_ = std::thread([this] { Watch(); });
    }

    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    // The three wait for each other's handler; interrupted calls go on.
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction previous {};
        sigaction(kSignals[i], nullptr, &previous);
        gInstalled[i] = previous.sa_handler != SIG_IGN;
        if (gInstalled[i]) {
            sigaction(kSignals[i], &action, &gPrevious[i]);
        }
    }
}

QuitSignals::~QuitSignals() {
    gLive = false;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (gInstalled[i]) {
            sigaction(kSignals[i], &gPrevious[i], nullptr);
            gInstalled[i] = false;
        }
    }
    const int wakeWrite = gWakeWrite.exchange(-1);
    const int watchWrite = gWatchWrite.exchange(-1);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (watchWrite >= 0) {
        // Wakes a watchdog still waiting for a signal; it sees the stop and leaves.
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(watchWrite, &byte, 1);
    }
    if (watchdog_.joinable()) {
        watchdog_.join();
    }
    for (const int fd : {wakeRead_, wakeWrite, watchRead_, watchWrite}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

int QuitSignals::TakeSignal() {
    char bytes[16];
    while (wakeRead_ >= 0 && read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
    return gFirstSignal.load();
}

int QuitSignals::GetSignal() {
    return gFirstSignal.load();
}

void QuitSignals::Watch() {
    char byte = 0;
    for (;;) {
        const ssize_t n = read(watchRead_, &byte, 1);
        if (n == 1) {
            break;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopped_.wait_for(lock, std::chrono::milliseconds(boundMs_),
                          [this] { return stopping_; })) {
        return;
    }
    const int signal = gFirstSignal.load();
    std::fprintf(stderr, "%s: not ended %u ms after %s; ending without finishing\n",
                 program_.c_str(), boundMs_, SignalName(signal));
    EndBySignal(signal);
}

} // namespace platform
