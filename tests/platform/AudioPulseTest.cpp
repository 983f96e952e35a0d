// The sound output against a real PulseAudio daemon of the test's own (a null sink that the daemon
// suspends once it has been idle a second): after a sound and the hold, the output lets the sink
// go and the daemon suspends it; a sound started after that is heard at the sink. A daemon that
// stops answering holds up neither a close nor a start, nor, stopped before the program's first
// call into the sound library, any of the calls the game makes on its user-interface thread.
// Skipped where PulseAudio is not installed.

#include "platform/Audio.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PulseDaemon.h"
#include "tests/support/SinkRecorder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A square wave while armed, silence before.
void PullTone(void *user, uint8_t *out, int32_t bytes) {
    const bool armed = static_cast<std::atomic<bool> *>(user)->load();
    auto *samples = reinterpret_cast<int16_t *>(out);
    for (int32_t i = 0; i < bytes / 2; ++i) {
        samples[i] = armed ? static_cast<int16_t>((i / 25) % 2 == 0 ? 8000 : -8000) : 0;
    }
}

TEST(AudioPulseTest, TheSinkSuspendsAfterTheHoldAndASoundAfterItIsHeard) {
    if (!testsupport::PulseDaemon::Installed()) {
        GTEST_SKIP() << "PulseAudio is not installed";
    }
    testsupport::PulseDaemon daemon(1);
    ASSERT_TRUE(daemon.Ready()) << "the daemon does not answer";
    // Once earlier outputs let their cards go: the library they hold would keep its driver.
    ASSERT_TRUE(platform::AwaitAudioBackgroundWork(10000));
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    const std::string keepDriver = driver != nullptr ? driver : "";
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    const int32_t keepHold = platform::GetAudioHoldMs();
    platform::SetAudioHoldMs(500);
    {
        std::atomic<bool> armed{true};
        auto output = platform::MakeAudioOutput();
        ASSERT_TRUE(output->Open({22050, 1, 16, 1024}, &PullTone, &armed));
        ASSERT_TRUE(output->SetPaused(false));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return daemon.SinkState() == "RUNNING"; }));
        armed.store(false);
        ASSERT_TRUE(output->SetPaused(true));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return daemon.SinkState() == "SUSPENDED"; }, 20.0))
            << "the sink still " << daemon.SinkState();
        EXPECT_TRUE(output->IsOpen());
        EXPECT_FALSE(output->HoldsCard());

        testsupport::SinkRecorder recorder(daemon, 22050);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return recorder.Recording(); }));
        const auto start = testsupport::SinkRecorder::Clock::now();
        armed.store(true);
        EXPECT_TRUE(output->SetPaused(false));
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            return recorder.FirstSoundAfter(start).has_value();
        })) << "the sound never reached the sink";
        output->Close();
        EXPECT_TRUE(platform::AwaitAudioBackgroundWork(20000));
    }
    platform::SetAudioHoldMs(keepHold);
    setenv("SDL_AUDIODRIVER", keepDriver.c_str(), 1);
}

// Runs `call` on a thread of its own, as the game's user-interface thread would; true when it
// came back while the daemon was still stopped. The daemon goes on after, either way.
bool ReturnsWhileStopped(const testsupport::PulseDaemon &daemon,
                         const std::function<void()> &call) {
    std::atomic<bool> returned{false};
    std::thread ui([&] {
        call();
        returned.store(true);
    });
    const bool inTime = testsupport::WaitUntil([&] { return returned.load(); });
    kill(daemon.Pid(), SIGCONT);
    ui.join();
    return inTime;
}

// A daemon that stops answering (SIGSTOP) holds up neither a close nor a start: a close of a held
// card returns at once; after the card was let go, a start is dropped within a second or so and
// the output rests, and the close after it returns at once too. Once the daemon goes on, the
// cards being let go are let go.
TEST(AudioPulseTest, AStoppedDaemonHoldsUpNeitherACloseNorAStart) {
    if (!testsupport::PulseDaemon::Installed()) {
        GTEST_SKIP() << "PulseAudio is not installed";
    }
    testsupport::PulseDaemon daemon(1);
    ASSERT_TRUE(daemon.Ready()) << "the daemon does not answer";
    // Once earlier outputs let their cards go: the library they hold would keep its driver.
    ASSERT_TRUE(platform::AwaitAudioBackgroundWork(10000));
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    const std::string keepDriver = driver != nullptr ? driver : "";
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    const int32_t keepHold = platform::GetAudioHoldMs();
    platform::SetAudioHoldMs(3600 * 1000);
    {
        std::atomic<bool> armed{true};
        auto output = platform::MakeAudioOutput();
        ASSERT_TRUE(output->Open({22050, 1, 16, 1024}, &PullTone, &armed));
        ASSERT_TRUE(output->SetPaused(false));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return daemon.SinkState() == "RUNNING"; }));
        ASSERT_TRUE(output->SetPaused(true));
        kill(daemon.Pid(), SIGSTOP);
        EXPECT_TRUE(ReturnsWhileStopped(daemon, [&] { output->Close(); }));
        EXPECT_TRUE(platform::AwaitAudioBackgroundWork(20000));

        platform::SetAudioHoldMs(300);
        ASSERT_TRUE(output->Open({22050, 1, 16, 1024}, &PullTone, &armed));
        ASSERT_TRUE(output->SetPaused(false));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return output->HoldsCard(); }));
        ASSERT_TRUE(output->SetPaused(true));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !output->HoldsCard(); }));
        ASSERT_TRUE(platform::AwaitAudioBackgroundWork(20000));
        kill(daemon.Pid(), SIGSTOP);
        EXPECT_TRUE(ReturnsWhileStopped(daemon, [&] {
            EXPECT_TRUE(output->SetPaused(false));
            EXPECT_TRUE(testsupport::WaitUntil([&] { return output->TakeDroppedStart(); }));
            EXPECT_FALSE(output->HoldsCard());
            output->SetPaused(false);
            output->Close();
        }));
        EXPECT_TRUE(platform::AwaitAudioBackgroundWork(20000));
    }
    platform::SetAudioHoldMs(keepHold);
    setenv("SDL_AUDIODRIVER", keepDriver.c_str(), 1);
}

constexpr const char *kDaemonPidVariable = "HARROW_STOPPED_DAEMON_PID";

void Ignore(void *, const uint8_t *, int32_t) {}

// How long `call` holds its caller, in seconds.
template <class Call> double Held(Call call) {
    const auto before = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
}

// Run by ADaemonStoppedBeforeTheFirstCallHoldsUpNoCall, in a process of its own (the sound
// library's state is the process's): stops the daemon before its first call into the library.
TEST(AudioPulseTest, StoppedBeforeTheFirstCallChild) {
    const char *pidText = std::getenv(kDaemonPidVariable);
    if (pidText == nullptr) {
        GTEST_SKIP() << "run by ADaemonStoppedBeforeTheFirstCallHoldsUpNoCall";
    }
    const pid_t daemon = static_cast<pid_t>(std::atoi(pidText));
    // Generous: each call is to wait about a tenth of a second; a try to reach a stopped server
    // takes 30 s.
    constexpr double kBound = 2.0;
    // The test program's own start puts the dummy driver in.
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    kill(daemon, SIGSTOP);
    platform::BeginAudioStartup();
    bool answered = true;
    EXPECT_LT(Held([&] { EXPECT_TRUE(platform::ListAudioOutputs(&answered).empty()); }), kBound);
    EXPECT_FALSE(answered);
    auto capture = platform::MakeAudioCapture();
    EXPECT_LT(Held([&] { EXPECT_FALSE(capture->HasDevice()); }), kBound);
    EXPECT_LT(Held([&] {
                  EXPECT_FALSE(capture->Open({22050, 1, 16, 1024}, &Ignore, nullptr));
              }),
              kBound);
    std::atomic<bool> armed{true};
    auto output = platform::MakeAudioOutput();
    EXPECT_LT(Held([&] {
                  EXPECT_TRUE(output->Open({22050, 1, 16, 1024}, &PullTone, &armed))
                      << "not known yet opens silent";
              }),
              kBound);
    EXPECT_LT(Held([] { platform::EndAudioStartup(); }), kBound);
    EXPECT_FALSE(output->HoldsCard());

    // Once the daemon goes on, the outputs are listed, the sound comes and the microphone is
    // found and opens; its close holds nothing up with the daemon stopped again.
    kill(daemon, SIGCONT);
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return !platform::ListAudioOutputs(&answered).empty() && answered; }, 60.0));
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            output->TakeDroppedStart();
            output->SetPaused(false);
            return output->HoldsCard();
        },
        60.0));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return capture->HasDevice(); }, 20.0));
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            return capture->Open({22050, 1, 16, 1024}, &Ignore, nullptr);
        },
        20.0));
    capture->SetPaused(false);
    kill(daemon, SIGSTOP);
    EXPECT_LT(Held([&] { capture->Close(); }), kBound);
    EXPECT_LT(Held([&] { output->Close(); }), kBound);
    kill(daemon, SIGCONT);
}

// A daemon stopped before the program's first call into the sound library: the list of outputs,
// the microphone's look, open and close, the first open of an output and the start-up's hold
// each return within a bound, answering not known yet (no output, no microphone, an output open
// and silent); once the daemon goes on, the outputs are listed and the sound comes.
TEST(AudioPulseTest, ADaemonStoppedBeforeTheFirstCallHoldsUpNoCall) {
    if (!testsupport::PulseDaemon::Installed()) {
        GTEST_SKIP() << "PulseAudio is not installed";
    }
    testsupport::PulseDaemon daemon(5);
    ASSERT_TRUE(daemon.Ready()) << "the daemon does not answer";
    // A microphone (the sink's monitor is not one).
    ASSERT_EQ(daemon.Tool("pactl", {"load-module", "module-null-source", "source_name=mic"}).status,
              0);
    const std::string out = daemon.Folder().File("child.out");
    std::string pid = kDaemonPidVariable;
    pid += "=" + std::to_string(daemon.Pid());
    testsupport::ChildProcess child(
        "/proc/self/exe", {"--gtest_filter=AudioPulseTest.StoppedBeforeTheFirstCallChild"},
        {pid, "PULSE_SERVER=" + daemon.Server()}, out, daemon.Folder().File("child.err"));
    const std::optional<int> status = child.WaitFor(150.0);
    kill(daemon.Pid(), SIGCONT);
    EXPECT_EQ(status, std::optional<int>(0)) << testsupport::ReadFileText(out);
}

constexpr const char *kNoCardVariable = "HARROW_NO_CARD_DAEMONS";

// How much this process has written to its error stream (a file here).
int64_t ErrorsWritten() {
    std::fflush(stderr);
    struct stat info {};
    return fstat(2, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

// Run by AnOutputTheLibraryFindsNoCardForLateRunsSilentUntilACardComes, in a process of its own
// (the first open's wait is the process's): the daemon is stopped before the first open, so that
// the open's answer comes late, then killed, so that the library answers there is no card.
TEST(AudioPulseTest, NoCardAfterALateAnswerChild) {
    const char *daemons = std::getenv(kNoCardVariable);
    if (daemons == nullptr) {
        GTEST_SKIP() << "run by AnOutputTheLibraryFindsNoCardForLateRunsSilentUntilACardComes";
    }
    const std::string text = daemons;
    const pid_t first = static_cast<pid_t>(std::atoi(text.c_str()));
    const std::string later = text.substr(text.find(' ') + 1);
    // The test program's own start puts the dummy driver in.
    unsetenv("SDL_AUDIODRIVER");
    kill(first, SIGSTOP);
    std::atomic<bool> armed{true};
    auto output = platform::MakeAudioOutput();
    ASSERT_TRUE(output->Open({22050, 1, 16, 1024}, &PullTone, &armed))
        << "not known yet opens silent";
    EXPECT_FALSE(output->HoldsCard());
    kill(first, SIGKILL);

    // Each start ends without a card; the library is not asked again at each, so nothing is
    // written for it. The library's first answer may still come during the first starts.
    int startsThatWrote = 0;
    for (int start = 0; start < 6; ++start) {
        const int64_t before = ErrorsWritten();
        ASSERT_TRUE(output->SetPaused(false));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return output->TakeDroppedStart(); }, 20.0))
            << "start " << start << " neither played nor ended";
        EXPECT_FALSE(output->HoldsCard());
        startsThatWrote += ErrorsWritten() > before ? 1 : 0;
    }
    EXPECT_LE(startsThatWrote, 1) << "the library was asked for a card at each start";

    // A sound server that comes later is found at a later start.
    setenv("PULSE_SERVER", later.c_str(), 1);
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            output->TakeDroppedStart();
            output->SetPaused(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return output->HoldsCard();
        },
        120.0))
        << "the card that came was never taken";
    output->Close();
    EXPECT_TRUE(platform::AwaitAudioBackgroundWork(20000));
}

// An output whose first open's answer comes late, and is then that there is no card, is silent
// as the silent device is (each start ends at once, the library is not asked at each start) and
// takes the card of a sound server that comes later. The driver is the system's choice, as in the
// game: the library then falls back to other drivers, which write their errors.
TEST(AudioPulseTest, AnOutputTheLibraryFindsNoCardForLateRunsSilentUntilACardComes) {
    if (!testsupport::PulseDaemon::Installed()) {
        GTEST_SKIP() << "PulseAudio is not installed";
    }
    const testsupport::GoneServerRun run = testsupport::RunBesideAServerThatGoes(
        "AudioPulseTest.NoCardAfterALateAnswerChild", kNoCardVariable, 240.0);
    EXPECT_EQ(run.status, std::optional<int>(0)) << run.out;
}

} // namespace
