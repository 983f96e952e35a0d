// The sound output against a real PulseAudio daemon of the test's own (a null sink that the daemon
// suspends once it has been idle a second): after a sound and the hold, the output lets the sink
// go and the daemon suspends it; a sound started after that is heard at the sink. A daemon that
// stops answering holds up neither a close nor a start. Skipped where PulseAudio is not installed.

#include "platform/Audio.h"
#include "tests/support/PulseDaemon.h"
#include "tests/support/SinkRecorder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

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
    ASSERT_TRUE(platform::AwaitAudioClosers(10000));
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
        EXPECT_TRUE(platform::AwaitAudioClosers(20000));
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
    ASSERT_TRUE(platform::AwaitAudioClosers(10000));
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
        EXPECT_TRUE(platform::AwaitAudioClosers(20000));

        platform::SetAudioHoldMs(300);
        ASSERT_TRUE(output->Open({22050, 1, 16, 1024}, &PullTone, &armed));
        ASSERT_TRUE(output->SetPaused(false));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return output->HoldsCard(); }));
        ASSERT_TRUE(output->SetPaused(true));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !output->HoldsCard(); }));
        ASSERT_TRUE(platform::AwaitAudioClosers(20000));
        kill(daemon.Pid(), SIGSTOP);
        EXPECT_TRUE(ReturnsWhileStopped(daemon, [&] {
            EXPECT_TRUE(output->SetPaused(false));
            EXPECT_TRUE(testsupport::WaitUntil([&] { return output->TakeDroppedStart(); }));
            EXPECT_FALSE(output->HoldsCard());
            output->SetPaused(false);
            output->Close();
        }));
        EXPECT_TRUE(platform::AwaitAudioClosers(20000));
    }
    platform::SetAudioHoldMs(keepHold);
    setenv("SDL_AUDIODRIVER", keepDriver.c_str(), 1);
}

} // namespace
