// The sound output over SDL's dummy driver, whose audio thread pulls a block in a block's time as a
// card would: a paused output sleeps (its callback stops and its thread goes, so nothing of it
// wakes), and a start pulls again; the library stays started across both.

#include "platform/Audio.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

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

// SDL's playback threads ("SDLAudioP..."): counted by name, since a sanitizer's runtime may
// start threads of its own at any time.
size_t ThreadCount() {
    size_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("SDLAudioP", 0) == 0) {
            ++count;
        }
    }
    return count;
}

TEST(AudioOutputTest, APausedOutputSleepsAndAStartPullsAgain) {
    Pulls pulls;
    auto output = platform::MakeAudioOutput();
    const size_t threadsBefore = ThreadCount();
    if (!output->Open(platform::AudioFormat{22050, 1, 16, 256}, &Count, &pulls)) {
        GTEST_SKIP() << "no audio output in this build";
    }
    const int32_t startsBefore = platform::CountAudioLibraryStarts();
    ASSERT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return pulls.count.load() >= 2; }));
    EXPECT_GT(ThreadCount(), threadsBefore) << "the audio thread runs";

    ASSERT_TRUE(output->SetPaused(true));
    pulls.asleep.store(true);
    EXPECT_TRUE(output->IsOpen());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ThreadCount() == threadsBefore; }))
        << "the audio thread is gone";
    EXPECT_FALSE(pulls.pulledAsleep.load());

    pulls.asleep.store(false);
    const int32_t before = pulls.count.load();
    ASSERT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return pulls.count.load() >= before + 2; }));
    // Paused and started twice in a row, then closed while asleep.
    EXPECT_TRUE(output->SetPaused(true));
    EXPECT_TRUE(output->SetPaused(true));
    EXPECT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(output->SetPaused(true));
    output->Close();
    EXPECT_FALSE(output->IsOpen());
    EXPECT_FALSE(output->SetPaused(false)) << "a closed output does not start";
    EXPECT_EQ(platform::CountAudioLibraryStarts(), startsBefore) << "no start searched again";
    EXPECT_EQ(ThreadCount(), threadsBefore);
}

} // namespace
