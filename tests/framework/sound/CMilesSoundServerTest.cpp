// The audible device on a real sound server, a private PulseAudio daemon, that goes away while the
// game's output is given up for the logo. The daemon is stopped before the game's first call into
// the sound library, so that the device opens before the library's answer comes, and killed once
// the output is given up: taken again after the logo, the output finds that there is no card.
// The device then runs as the silent device does (each sound ends at the next service, so a start
// that waits for its voices goes on), the library is not asked again at every service, and a
// sound server that comes later is taken at a sound once the back-off allows.

#include "framework/sound/CMilesSound.h"
#include "tests/framework/sound/SoundTestSupport.h"
#include "tests/framework/sound/WaveTestSupport.h"
#include "tests/support/PulseDaemon.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char *kDaemonsVariable = "HARROW_LOGO_GONE_DAEMONS";

// Half a second of a tone: long enough that a sound that plays does not end at the next service.
std::string HalfASecond() {
    std::vector<int16_t> tone;
    for (int i = 0; i < 11025; ++i) {
        tone.push_back(static_cast<int16_t>(i % 50 < 25 ? 3000 : -3000));
    }
    return wavetest::PcmWave(tone, 1, 22050);
}

// Whether the sound server at `server` has a stream playing into it.
bool ServerHasAStream(const std::string &server) {
    const testsupport::TempDir folder;
    const testsupport::ProgramOutcome listed =
        testsupport::RunProgram("pactl", {"list", "short", "sink-inputs"}, folder.Path().string(),
                                {"PULSE_SERVER=" + server});
    return listed.status == 0 && !listed.out.empty();
}

// Run by ASoundServerGoneDuringTheLogoLeavesTheDeviceSilentNotStill, in a process of its own: the
// library's state, its first answer and its back-off are the process's.
TEST(CMilesSoundServerTest, GoneDuringTheLogoChild) {
    const char *daemons = std::getenv(kDaemonsVariable);
    if (daemons == nullptr) {
        GTEST_SKIP() << "run by ASoundServerGoneDuringTheLogoLeavesTheDeviceSilentNotStill";
    }
    const std::string text = daemons;
    const pid_t gone = static_cast<pid_t>(std::atoi(text.c_str()));
    const std::string later = text.substr(text.find(' ') + 1);
    // The system's choice of driver, as in the game (the test program's start puts in the dummy).
    unsetenv("SDL_AUDIODRIVER");
    soundtest::ResetSoundState();
    SetSoundActive(nullptr, 1);
    SetOwnSampleFormat(1);
    SetSoundOutputFormat(nullptr, 1, 22050, 16);
    soundtest::NotifyLog log;
    soundtest::gLog = &log;

    kill(gone, SIGSTOP);
    CSoundDevice *device = nullptr;
    ASSERT_EQ(CreateSoundDevice(&CMilesSound::kClass, &device), kSoundOk)
        << "an output whose answer has not come yet opens silent";
    device->AddNotifyCallback(&soundtest::Record);
    device->SetChannelCount(8);
    // The logo: the output is given up, and the server goes away meanwhile.
    device->Activate(0);
    kill(gone, SIGKILL);
    ASSERT_TRUE(platform::AwaitAudioBackgroundWork(60000)) << "the library's answer never came";
    device->Activate(1);

    // The intro's voices: each ends at once, as with no card at all, and the library is not asked
    // again at each service (on the back-off at most, a few times here).
    const std::string wave = HalfASecond();
    const int32_t startsBefore = platform::CountAudioLibraryStarts();
    for (int sound = 0; sound < 30; ++sound) {
        const int32_t channel = sound % 8;
        ASSERT_EQ(device->Play(soundtest::MemReader(wave), channel, kPlayOwned), kSoundOk);
        log.events.clear();
        // At the next service, or once the library's first answer to the output taken again
        // has come (a start waits about a second at most for its card).
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            device->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return device->GetChannelStatus(channel) == 0;
        })) << "sound "
            << sound << " never ended";
        EXPECT_EQ(log.events, (std::vector<std::pair<int32_t, int32_t>>{{channel, kSoundEnded},
                                                                        {channel, kSoundDone}}));
    }
    EXPECT_LE(platform::CountAudioLibraryStarts() - startsBefore, 3)
        << "the library was asked for a card at the services";

    // A sound server that comes later is taken at a sound after the back-off, and the sound
    // plays there.
    setenv("PULSE_SERVER", later.c_str(), 1);
    const bool taken = testsupport::WaitUntil(
        [&] {
            if (device->GetChannelStatus(0) == 0) {
                device->Play(soundtest::MemReader(wave), 0, kPlayOwned);
            }
            device->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return ServerHasAStream(later);
        },
        120.0);
    EXPECT_TRUE(taken) << "the card that came was never taken";
    DestroySoundDevice(&device);
    soundtest::gLog = nullptr;
    EXPECT_TRUE(platform::AwaitAudioBackgroundWork(20000));
}

TEST(CMilesSoundServerTest, ASoundServerGoneDuringTheLogoLeavesTheDeviceSilentNotStill) {
    if (!testsupport::PulseDaemon::Installed()) {
        GTEST_SKIP() << "PulseAudio is not installed";
    }
    const testsupport::GoneServerRun run = testsupport::RunBesideAServerThatGoes(
        "CMilesSoundServerTest.GoneDuringTheLogoChild", kDaemonsVariable, 300.0);
    EXPECT_EQ(run.status, std::optional<int>(0)) << run.out;
}

} // namespace
