// The sound output against a PulseAudio daemon that stops answering, and starts under load, on a
// real daemon the benchmark starts itself (tests/support/PulseDaemon.h: a private socket, null
// sinks, the module that suspends an idle sink), through SDL's pulseaudio driver, at the game's
// format (22050 Hz mono, 1024-frame blocks). Reported:
// - BM_CloseWait: how long Close holds its caller (the user-interface thread in the game), over
//   kCloses closes each: the card held at rest (the sink idle), while a sound plays (the sink
//   busy), the card held and the daemon stopped (SIGSTOP), and a start made while the daemon is
//   stopped after the card was let go. A close still held up after kWatchdogSeconds lets the
//   daemon go on, and counts that long.
// - BM_QuitWithTheDaemonStopped: a program of its own (this one again, running BM_QuitChild)
//   holds the card at rest; the daemon is stopped and the program is told to close its output
//   and end: from then until it has ended, or until kQuitCapSeconds (then killed).
// - BM_StartsUnderLoad: with kBusyLoops threads spinning, kStarts sounds of 2.3 s started with
//   the card held (0.2 s after the last sound) and kStarts after a rest (once the card was let go
//   and the sink suspended): how many of them had a hole longer than kHoleMs in their first 2 s,
//   and the longest. The sink is a pipe sink timed by the system clock (the daemon writes
//   silence where the stream starved), read on a thread of the benchmark, so that the recording
//   does not keep the sink awake.
// - BM_StoppedFirst: a program of its own (this one again, running BM_StoppedFirstChild) stops
//   the daemon before its first call into the sound library, then makes one call as the game's
//   user-interface thread would and reports how long it waited: the list of outputs, the
//   microphone's look for a device and its open, the first open of an output; and the
//   microphone's close, opened while the daemon answered and closed once it was stopped. Each
//   case kStoppedRuns times (HARROW_STALL_RUNS to change), a call still held up after
//   kStoppedCapSeconds counting that long. Also how long the program took to end after the call,
//   and how many ended with status 0.
// - BM_ReopenAfterClose: over SDL's dummy driver (one device at a time), at rest, idle (/0) and
//   with kBusyLoops threads spinning (/1): an output opened and started right after another's
//   close, kReopens times: from the open until its first block is pulled (a take refused while
//   the other closes and not told of that close waits the half-second retry); and the same for an
//   output opened once the other's card was let go (alone), with how long that close took.
// Skipped where PulseAudio is not installed (BM_ReopenAfterClose needs only SDL).

#include "bench/SoundBenchTools.h"
#include "platform/Audio.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PulseDaemon.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using soundbench::Clock;
using soundbench::kGameFormat;
using soundbench::Max;
using soundbench::Median;
using soundbench::Ms;
using soundbench::PullTone;
using soundbench::WaitFor;
using testsupport::PulseDaemon;

constexpr int kCloses = 10;
constexpr double kWatchdogSeconds = 10.0;
constexpr double kQuitCapSeconds = 20.0;
constexpr int kBusyLoops = 8;
constexpr int kStarts = 20;
constexpr double kHoleMs = 60.0;
constexpr const char *kQuitFdVariable = "HARROW_QUIT_CHILD_FD";
constexpr const char *kStoppedCaseVariable = "HARROW_STOPPED_CASE";
constexpr const char *kDaemonPidVariable = "HARROW_DAEMON_PID";
constexpr int kStoppedRuns = 5;
constexpr double kStoppedCapSeconds = 40.0;
constexpr int kReopens = 30;

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The SDL driver the benchmark runs on, the previous one put back after.
class PulseDriverScope {
public:
    PulseDriverScope() {
        const char *driver = std::getenv("SDL_AUDIODRIVER");
        keep_ = driver != nullptr ? driver : "";
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    }
    ~PulseDriverScope() { setenv("SDL_AUDIODRIVER", keep_.c_str(), 1); }

private:
    std::string keep_;
};

// Stops the daemon; lets it go on when the watch ends or after kWatchdogSeconds, whichever
// comes first.
class StoppedDaemon {
public:
    explicit StoppedDaemon(const PulseDaemon &daemon) : pid_(daemon.Pid()) {
        kill(pid_, SIGSTOP);
        watchdog_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            over_.wait_for(lock, std::chrono::duration<double>(kWatchdogSeconds),
                           [this] { return done_; });
            kill(pid_, SIGCONT);
        });
    }
    ~StoppedDaemon() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        over_.notify_all();
        watchdog_.join();
    }

private:
    pid_t pid_;
    std::mutex mutex_;
    std::condition_variable over_;
    bool done_ = false;
    std::thread watchdog_;
};

double TimedClose(platform::AudioOutput &output) {
    const Clock::time_point before = Clock::now();
    output.Close();
    return Ms(Clock::now() - before);
}

// Opens and waits until the output holds its card and the sink runs, a sound started.
bool OpenPlaying(platform::AudioOutput &output, std::atomic<bool> &armed,
                 const PulseDaemon &daemon) {
    armed.store(true);
    return output.Open(kGameFormat, &PullTone, &armed) && output.SetPaused(false) &&
           WaitFor([&] { return output.HoldsCard() && daemon.SinkState() == "RUNNING"; }, 10.0);
}

void BM_CloseWait(benchmark::State &state) {
    const std::unique_ptr<PulseDaemon> started = soundbench::StartDaemon(state, 5);
    if (started == nullptr) {
        return;
    }
    const PulseDaemon &daemon = *started;
    PulseDriverScope driver;
    std::atomic<bool> armed{false};
    std::vector<double> idle, busy, stopped, stoppedStart;
    for (auto _ : state) {
        for (int i = 0; i < kCloses; ++i) {
            auto output = platform::MakeAudioOutput();
            if (!OpenPlaying(*output, armed, daemon)) {
                state.SkipWithError("no sound at the sink");
                return;
            }
            // The sink busy: the sound plays.
            Sleep(0.3);
            busy.push_back(TimedClose(*output));
            Sleep(0.2);

            // The sink idle: the card held at rest.
            OpenPlaying(*output, armed, daemon);
            Sleep(0.3);
            armed.store(false);
            output->SetPaused(true);
            Sleep(0.5);
            idle.push_back(TimedClose(*output));

            // The daemon stopped, the card held.
            OpenPlaying(*output, armed, daemon);
            Sleep(0.3);
            armed.store(false);
            output->SetPaused(true);
            Sleep(0.3);
            {
                StoppedDaemon stop(daemon);
                stopped.push_back(TimedClose(*output));
            }
            Sleep(2.5);

            // The daemon stopped after the card was let go, then a start.
            const int32_t keepHold = platform::GetAudioHoldMs();
            platform::SetAudioHoldMs(200);
            OpenPlaying(*output, armed, daemon);
            armed.store(false);
            output->SetPaused(true);
            WaitFor([&] { return !output->HoldsCard(); }, 10.0);
            Sleep(2.5);
            platform::SetAudioHoldMs(keepHold);
            {
                StoppedDaemon stop(daemon);
                armed.store(true);
                output->SetPaused(false);
                Sleep(0.3);
                stoppedStart.push_back(TimedClose(*output));
            }
            armed.store(false);
            Sleep(2.5);
        }
    }
    state.counters["close_idle_median_ms"] = Median(idle);
    state.counters["close_idle_max_ms"] = Max(idle);
    state.counters["close_busy_median_ms"] = Median(busy);
    state.counters["close_busy_max_ms"] = Max(busy);
    state.counters["close_stopped_median_ms"] = Median(stopped);
    state.counters["close_stopped_max_ms"] = Max(stopped);
    state.counters["close_stopped_start_median_ms"] = Median(stoppedStart);
    state.counters["close_stopped_start_max_ms"] = Max(stoppedStart);
}
BENCHMARK(BM_CloseWait)->Iterations(1)->Unit(benchmark::kSecond);

// The program BM_QuitWithTheDaemonStopped runs: holds the card at rest, says so on its output,
// then closes the output and ends when a byte comes on the descriptor it was given.
void BM_QuitChild(benchmark::State &state) {
    const char *fd = std::getenv(kQuitFdVariable);
    if (fd == nullptr) {
        state.SkipWithError("run by BM_QuitWithTheDaemonStopped");
        return;
    }
    for (auto _ : state) {
    }
    std::atomic<bool> armed{true};
    auto output = platform::MakeAudioOutput();
    if (!output->Open(kGameFormat, &PullTone, &armed) || !output->SetPaused(false)) {
        std::_Exit(3);
    }
    Sleep(0.3);
    armed.store(false);
    output->SetPaused(true);
    std::puts("ready");
    std::fflush(stdout);
    char byte = 0;
    if (read(std::atoi(fd), &byte, 1) != 1) {
        std::_Exit(4);
    }
    output->Close();
    std::exit(0);
}
BENCHMARK(BM_QuitChild)->Iterations(1);

void BM_QuitWithTheDaemonStopped(benchmark::State &state) {
    const std::unique_ptr<PulseDaemon> started = soundbench::StartDaemon(state, 5);
    if (started == nullptr) {
        return;
    }
    const PulseDaemon &daemon = *started;
    std::vector<double> quits;
    int ended = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            int pipeFds[2];
            if (pipe(pipeFds) != 0) {
                state.SkipWithError("no pipe");
                return;
            }
            const std::string out = daemon.Folder().File("quit.out");
            std::remove(out.c_str());
            testsupport::ChildProcess child(
                "/proc/self/exe", {"--benchmark_filter=^BM_QuitChild/"},
                {std::string(kQuitFdVariable) + "=" + std::to_string(pipeFds[0]),
                 "SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=" + daemon.Server()},
                out, daemon.Folder().File("quit.err"), pipeFds[0]);
            close(pipeFds[0]);
            WaitFor(
                [&] { return testsupport::ReadFileText(out).find("ready") != std::string::npos; },
                20.0);
            Sleep(0.5);
            kill(daemon.Pid(), SIGSTOP);
            const Clock::time_point told = Clock::now();
            const char byte = 'q';
            (void)!write(pipeFds[1], &byte, 1);
            const std::optional<int> status = child.WaitFor(kQuitCapSeconds);
            quits.push_back(Ms(Clock::now() - told));
            ended += status.has_value() && *status == 0 ? 1 : 0;
            child.Kill();
            kill(daemon.Pid(), SIGCONT);
            close(pipeFds[1]);
            Sleep(3.0);
        }
    }
    state.counters["quit_median_ms"] = Median(quits);
    state.counters["quit_max_ms"] = Max(quits);
    state.counters["quits_ended_with_0"] = ended;
}
BENCHMARK(BM_QuitWithTheDaemonStopped)->Iterations(1)->Unit(benchmark::kSecond);

// The pipe sink's stream, read as it comes: 16-bit mono samples, all of them kept.
class PipeRecorder {
public:
    PipeRecorder(const PulseDaemon &daemon, const std::string &sink)
        : path_(daemon.Folder().File(sink + ".fifo")) {
        mkfifo(path_.c_str(), 0600);
        fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        // Room for seconds of sound, should the reader be held up under the load.
        fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
        daemon.Tool("pactl", {"load-module", "module-pipe-sink", "file=" + path_,
                              "sink_name=" + sink, "format=s16le", "rate=22050", "channels=1",
                              "use_system_clock_for_timing=yes"});
        daemon.Tool("pactl", {"set-default-sink", sink});
        reader_ = std::thread([this] { Read(); });
    }
    ~PipeRecorder() {
        quit_.store(true);
        reader_.join();
        close(fd_);
    }

    size_t Mark() {
        std::lock_guard<std::mutex> lock(mutex_);
        return samples_.size();
    }
    // The longest run of silence in the first `seconds` of sound after sample `from`, in ms;
    // none when no sound came.
    std::optional<double> LongestHole(size_t from, double seconds) {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t i = from;
        while (i < samples_.size() && samples_[i] == 0) {
            ++i;
        }
        if (i == samples_.size()) {
            return std::nullopt;
        }
        const size_t end = std::min(samples_.size(), i + static_cast<size_t>(seconds * 22050));
        size_t longest = 0;
        size_t run = 0;
        for (; i < end; ++i) {
            run = samples_[i] == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return 1000.0 * static_cast<double>(longest) / 22050.0;
    }

private:
    void Read() {
        std::vector<int16_t> buffer(4096);
        while (!quit_.load()) {
            const ssize_t got = read(fd_, buffer.data(), buffer.size() * 2);
            if (got > 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                samples_.insert(samples_.end(), buffer.begin(), buffer.begin() + got / 2);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }

    std::string path_;
    int fd_ = -1;
    std::atomic<bool> quit_{false};
    std::mutex mutex_;
    std::vector<int16_t> samples_;
    std::thread reader_;
};

// Spins kBusyLoops threads while it lives, when asked to.
class BusyLoops {
public:
    explicit BusyLoops(bool spin) {
        for (int i = 0; spin && i < kBusyLoops; ++i) {
            loops_.emplace_back([this] {
                volatile uint64_t turns = 0;
                while (busy_.load(std::memory_order_relaxed)) {
                    turns = turns + 1;
                }
            });
        }
    }
    ~BusyLoops() {
        busy_.store(false);
        for (std::thread &loop : loops_) {
            loop.join();
        }
    }
    BusyLoops(const BusyLoops &) = delete;
    BusyLoops &operator=(const BusyLoops &) = delete;

private:
    std::atomic<bool> busy_{true};
    std::vector<std::thread> loops_;
};

void BM_StartsUnderLoad(benchmark::State &state) {
    const std::unique_ptr<PulseDaemon> started = soundbench::StartDaemon(state, 1);
    if (started == nullptr) {
        return;
    }
    const PulseDaemon &daemon = *started;
    PulseDriverScope driver;
    PipeRecorder recorder(daemon, "piped");
    const auto pipeState = [&] {
        const testsupport::ProgramOutcome listed = daemon.Tool("pactl", {"list", "short", "sinks"});
        const size_t at = listed.out.find("piped");
        const size_t line = listed.out.find('\n', at);
        return at == std::string::npos ? std::string() : listed.out.substr(at, line - at);
    };
    std::atomic<bool> armed{false};
    auto output = platform::MakeAudioOutput();
    if (!output->Open(kGameFormat, &PullTone, &armed)) {
        state.SkipWithError("no audio output");
        return;
    }
    auto load = std::make_unique<BusyLoops>(true);
    std::vector<double> held, rested;
    int heardHeld = 0, heardRested = 0;
    const auto sound = [&](std::vector<double> &holes, int &heard) {
        const size_t mark = recorder.Mark();
        armed.store(true);
        output->SetPaused(false);
        Sleep(2.3);
        armed.store(false);
        Sleep(0.2);
        output->SetPaused(true);
        Sleep(0.3);
        if (const std::optional<double> hole = recorder.LongestHole(mark, 2.0)) {
            holes.push_back(*hole);
            ++heard;
        }
    };
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            sound(held, heardHeld);
        }
        for (int i = 0; i < kStarts; ++i) {
            WaitFor([&] { return !output->HoldsCard(); }, 20.0);
            WaitFor([&] { return pipeState().find("SUSPENDED") != std::string::npos; }, 20.0);
            sound(rested, heardRested);
        }
    }
    load.reset();
    output->Close();
    const auto holed = [](const std::vector<double> &holes) {
        return static_cast<double>(
            std::count_if(holes.begin(), holes.end(), [](double ms) { return ms > kHoleMs; }));
    };
    state.counters["held_heard"] = heardHeld;
    state.counters["held_with_holes"] = holed(held);
    state.counters["held_longest_hole_ms"] = Max(held);
    state.counters["rested_heard"] = heardRested;
    state.counters["rested_with_holes"] = holed(rested);
    state.counters["rested_longest_hole_ms"] = Max(rested);
}
BENCHMARK(BM_StartsUnderLoad)->Iterations(1)->Unit(benchmark::kSecond);

// The calls BM_StoppedFirst times, by the name its child is given.
const char *const kStoppedCases[] = {"list", "mic_has_device", "mic_open", "mic_close",
                                     "first_open"};

void Ignore(void *, const uint8_t *, int32_t) {}

// The program BM_StoppedFirst runs: stops the daemon (for the microphone's close, once the
// microphone is open), makes its call, prints "waited <ms>" and ends.
void BM_StoppedFirstChild(benchmark::State &state) {
    const char *which = std::getenv(kStoppedCaseVariable);
    const char *pid = std::getenv(kDaemonPidVariable);
    if (which == nullptr || pid == nullptr) {
        state.SkipWithError("run by BM_StoppedFirst");
        return;
    }
    for (auto _ : state) {
    }
    const std::string call = which;
    const auto stop = [&] { kill(static_cast<pid_t>(std::atoi(pid)), SIGSTOP); };
    std::unique_ptr<platform::AudioCapture> capture = platform::MakeAudioCapture();
    std::unique_ptr<platform::AudioOutput> output = platform::MakeAudioOutput();
    std::atomic<bool> armed{false};
    if (call == "mic_close") {
        if (!capture->Open(kGameFormat, &Ignore, nullptr)) {
            std::_Exit(3);
        }
        capture->SetPaused(false);
        Sleep(0.3);
    }
    stop();
    const Clock::time_point before = Clock::now();
    if (call == "list") {
        platform::ListAudioOutputs();
    } else if (call == "mic_has_device") {
        capture->HasDevice();
    } else if (call == "mic_open") {
        capture->Open(kGameFormat, &Ignore, nullptr);
    } else if (call == "mic_close") {
        capture->Close();
    } else if (call == "first_open") {
        output->Open(kGameFormat, &PullTone, &armed);
    }
    std::printf("waited %.3f\n", Ms(Clock::now() - before));
    std::fflush(stdout);
    output->Close();
    capture->Close();
    std::exit(0);
}
BENCHMARK(BM_StoppedFirstChild)->Iterations(1);

void BM_StoppedFirst(benchmark::State &state) {
    const char *runsText = std::getenv("HARROW_STALL_RUNS");
    const int runs = runsText != nullptr ? std::max(1, std::atoi(runsText)) : kStoppedRuns;
    std::vector<double> ends;
    int endedWith0 = 0;
    for (auto _ : state) {
        for (const char *which : kStoppedCases) {
            std::vector<double> waits;
            for (int i = 0; i < runs; ++i) {
                // A daemon of each run's own: one stopped before holds the connections of the
                // calls it did not answer, and may refuse the next run's at once.
                const std::unique_ptr<PulseDaemon> started = soundbench::StartDaemon(state, 5);
                if (started == nullptr) {
                    return;
                }
                const PulseDaemon &daemon = *started;
                // A microphone (the sink's monitor is not one).
                daemon.Tool("pactl", {"load-module", "module-null-source", "source_name=mic"});
                const std::string out = daemon.Folder().File("stopped.out");
                testsupport::ChildProcess child(
                    "/proc/self/exe", {"--benchmark_filter=^BM_StoppedFirstChild/"},
                    {std::string(kStoppedCaseVariable) + "=" + which,
                     std::string(kDaemonPidVariable) + "=" + std::to_string(daemon.Pid()),
                     "SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=" + daemon.Server()},
                    out, daemon.Folder().File("stopped.err"));
                const auto waited = [&]() -> std::optional<double> {
                    const std::string text = testsupport::ReadFileText(out);
                    const size_t at = text.find("waited ");
                    if (at == std::string::npos || text.find('\n', at) == std::string::npos) {
                        return std::nullopt;
                    }
                    return std::atof(text.c_str() + at + 7);
                };
                WaitFor([&] { return waited().has_value() || !child.Running(); },
                        kStoppedCapSeconds);
                const Clock::time_point answered = Clock::now();
                waits.push_back(waited().value_or(kStoppedCapSeconds * 1000.0));
                const std::optional<int> status = child.WaitFor(kQuitCapSeconds);
                if (waited().has_value()) {
                    ends.push_back(Ms(Clock::now() - answered));
                    endedWith0 += status.has_value() && *status == 0 ? 1 : 0;
                }
                child.Kill();
                kill(daemon.Pid(), SIGCONT);
            }
            state.counters[std::string(which) + "_median_ms"] = Median(waits);
            state.counters[std::string(which) + "_max_ms"] = Max(waits);
        }
    }
    state.counters["end_after_call_median_ms"] = Median(ends);
    state.counters["end_after_call_max_ms"] = Max(ends);
    state.counters["ended_with_0"] = endedWith0;
}
BENCHMARK(BM_StoppedFirst)->Iterations(1)->Unit(benchmark::kSecond);

// The time of an output's first pull after the flag behind `user` was cleared.
struct FirstPull {
    std::atomic<bool> pulled{false};
    std::atomic<int64_t> at{0};
};

void PullNoted(void *user, uint8_t *out, int32_t bytes) {
    auto *first = static_cast<FirstPull *>(user);
    if (!first->pulled.exchange(true)) {
        first->at.store(Clock::now().time_since_epoch().count());
    }
    std::memset(out, 0, static_cast<size_t>(bytes));
}

// Opens and starts `output`; the milliseconds until its first pull, or none within 5 s.
std::optional<double> OpenUntilFirstPull(platform::AudioOutput &output, FirstPull &first) {
    first.pulled.store(false);
    const Clock::time_point before = Clock::now();
    if (!output.Open(kGameFormat, &PullNoted, &first) || !output.SetPaused(false) ||
        !WaitFor([&] { return first.pulled.load(); }, 5.0)) {
        return std::nullopt;
    }
    return Ms(Clock::duration(first.at.load()) - before.time_since_epoch());
}

// Argument 0: idle; 1: with kBusyLoops threads spinning.
void BM_ReopenAfterClose(benchmark::State &state) {
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    const std::string keep = driver != nullptr ? driver : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The open output (`a`) notes its pulls in firsts[current], the next one in the other.
    FirstPull firsts[2];
    int current = 0;
    auto a = platform::MakeAudioOutput();
    auto b = platform::MakeAudioOutput();
    std::vector<double> reopened, alone, closes;
    int lost = 0;
    // Closes `a` (after `wholly`, once its card is let go), opens `b` and notes when it pulled.
    const auto reopen = [&](std::vector<double> &delays, bool wholly) {
        a->SetPaused(true);
        Sleep(0.2);
        a->Close();
        if (wholly) {
            const Clock::time_point before = Clock::now();
            platform::AwaitAudioBackgroundWork(5000);
            closes.push_back(Ms(Clock::now() - before));
        }
        current = 1 - current;
        if (const std::optional<double> ms = OpenUntilFirstPull(*b, firsts[current])) {
            delays.push_back(*ms);
        } else {
            ++lost;
        }
        std::swap(a, b);
    };
    for (auto _ : state) {
        BusyLoops load(state.range(0) != 0);
        if (!OpenUntilFirstPull(*a, firsts[current])) {
            state.SkipWithError("no audio output");
            break;
        }
        for (int i = 0; i < kReopens; ++i) {
            reopen(reopened, false);
        }
        for (int i = 0; i < kReopens; ++i) {
            reopen(alone, true);
        }
        a->Close();
        platform::AwaitAudioBackgroundWork(5000);
    }
    setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    state.counters["after_close_median_ms"] = Median(reopened);
    state.counters["after_close_max_ms"] = Max(reopened);
    state.counters["after_close_over_400ms"] = static_cast<double>(
        std::count_if(reopened.begin(), reopened.end(), [](double ms) { return ms > 400.0; }));
    state.counters["close_median_ms"] = Median(closes);
    state.counters["alone_median_ms"] = Median(alone);
    state.counters["alone_max_ms"] = Max(alone);
    state.counters["never_pulled"] = lost;
}
BENCHMARK(BM_ReopenAfterClose)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
