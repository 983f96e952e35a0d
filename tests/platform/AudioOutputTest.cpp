// The sound output over SDL's dummy driver, whose audio thread pulls a block in a block's time as a
// card would: a paused output sleeps (its callback stops and its audio thread no longer wakes),
// and a start pulls again at once; the library stays started across both.

#include "platform/Audio.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

struct Pulls {
    std::atomic<int32_t> count{0};
    // Set by the test once SetPaused(true) has returned: any pull after it is a fault.
    std::atomic<bool> asleep{false};
    std::atomic<bool> pulledAsleep{false};
};

void Count(void *user, uint8_t *out, int32_t bytes) {
    auto *pulls = static_cast<Pulls *>(user);
    for (int32_t i = 0; i < bytes; ++i) {
        out[i] = 0;
    }
    if (pulls->asleep.load()) {
        pulls->pulledAsleep.store(true);
    }
    pulls->count.fetch_add(1);
}

// SDL's playback threads ("SDLAudioP..."), found by name, since a sanitizer's runtime may start
// threads of its own at any time: how many there are, and how often they have been woken (the
// voluntary context switches of each: a thread that slept and was woken).
struct AudioThreads {
    size_t count = 0;
    int64_t wakes = 0;
};

AudioThreads ReadAudioThreads() {
    AudioThreads threads;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("SDLAudioP", 0) != 0) {
            continue;
        }
        ++threads.count;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                threads.wakes += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    return threads;
}

// Whether the audio threads go a fifth of a second (some seventeen blocks) without waking.
bool AudioThreadsSleep() {
    return testsupport::WaitUntil([] {
        const int64_t before = ReadAudioThreads().wakes;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return ReadAudioThreads().wakes == before;
    });
}

constexpr platform::AudioFormat kFormat{22050, 1, 16, 256};

TEST(AudioOutputTest, APausedOutputSleepsAndAStartPullsAgain) {
    Pulls pulls;
    auto output = platform::MakeAudioOutput();
    const size_t threadsBefore = ReadAudioThreads().count;
    if (!output->Open(kFormat, &Count, &pulls)) {
        GTEST_SKIP() << "no audio output in this build";
    }
    const int32_t startsBefore = platform::CountAudioLibraryStarts();
    EXPECT_TRUE(AudioThreadsSleep()) << "opened, not started: nothing wakes";
    ASSERT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return pulls.count.load() >= 2; }));
    EXPECT_GT(ReadAudioThreads().count, threadsBefore) << "the audio thread runs";

    ASSERT_TRUE(output->SetPaused(true));
    pulls.asleep.store(true);
    EXPECT_TRUE(output->IsOpen());
    EXPECT_TRUE(AudioThreadsSleep()) << "the audio thread no longer wakes";
    EXPECT_FALSE(pulls.pulledAsleep.load());

    // Started again and again just as it goes to sleep: each start pulls.
    for (int round = 0; round < 20; ++round) {
        pulls.asleep.store(false);
        const int32_t before = pulls.count.load();
        ASSERT_TRUE(output->SetPaused(true));
        ASSERT_TRUE(output->SetPaused(false));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return pulls.count.load() > before; }));
        ASSERT_TRUE(output->SetPaused(true));
        pulls.asleep.store(true);
    }
    EXPECT_TRUE(AudioThreadsSleep());
    EXPECT_FALSE(pulls.pulledAsleep.load());
    pulls.asleep.store(false);
    // Paused and started twice in a row, then closed while asleep.
    EXPECT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(output->SetPaused(true));
    EXPECT_TRUE(output->SetPaused(true));
    output->Close();
    EXPECT_FALSE(output->IsOpen());
    EXPECT_FALSE(output->SetPaused(false)) << "a closed output does not start";
    EXPECT_EQ(platform::CountAudioLibraryStarts(), startsBefore) << "no start searched again";
    EXPECT_EQ(ReadAudioThreads().count, threadsBefore);
}

// Listing the outputs and the capture's look for a device call into SDL while an output sleeps
// with its audio thread waiting in the callback: neither waits on it, and it sleeps again after.
TEST(AudioOutputTest, CallsIntoTheLibraryGoOnBesideASleepingOutput) {
    Pulls pulls;
    auto output = platform::MakeAudioOutput();
    if (!output->Open(kFormat, &Count, &pulls)) {
        GTEST_SKIP() << "no audio output in this build";
    }
    ASSERT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return pulls.count.load() >= 1; }));
    ASSERT_TRUE(output->SetPaused(true));
    pulls.asleep.store(true);
    EXPECT_FALSE(platform::ListAudioOutputs().empty());
    platform::MakeAudioCapture()->HasDevice();
    EXPECT_TRUE(AudioThreadsSleep());
    EXPECT_FALSE(pulls.pulledAsleep.load());
    output->Close();
}

} // namespace
