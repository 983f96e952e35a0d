// The sound output against a real PulseAudio daemon of the test's own (a null sink that the daemon
// suspends once it has been idle a second): after a sound and the hold, the output lets the sink
// go and the daemon suspends it; a sound started after that is heard at the sink. Skipped where
// PulseAudio is not installed.

#include "platform/Audio.h"
#include "tests/support/PulseDaemon.h"
#include "tests/support/SinkRecorder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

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
    }
    platform::SetAudioHoldMs(keepHold);
    setenv("SDL_AUDIODRIVER", keepDriver.c_str(), 1);
}

} // namespace
