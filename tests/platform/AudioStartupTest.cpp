// The start-up's hold on the audio library: the start-up lists the outputs (the settings' wave-out
// count) and then opens one; without a sound card each start of the library costs its whole
// search, so the two must start it once. Counted on the library the tests run with (SDL's dummy
// driver), starts being what costs.

#include "platform/Audio.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

void Silence(void *, uint8_t *out, int32_t bytes) {
    for (int32_t i = 0; i < bytes; ++i) {
        out[i] = 0;
    }
}

// The library starts this many times while `steps` runs.
template <class Steps> int32_t StartsDuring(Steps steps) {
    const int32_t before = platform::CountAudioLibraryStarts();
    steps();
    return platform::CountAudioLibraryStarts() - before;
}

// What the start-up does: lists the outputs, then opens and keeps one (its card taken: an open
// may leave that to the output's own thread).
void ListThenOpen(std::unique_ptr<platform::AudioOutput> &output) {
    platform::ListAudioOutputs();
    output = platform::MakeAudioOutput();
    if (output->Open(platform::AudioFormat{}, &Silence, nullptr)) {
        EXPECT_TRUE(testsupport::WaitUntil([&] { return output->HoldsCard(); }));
    }
}

// Closes the output and waits until it has let its card and the library go.
void CloseWhole(std::unique_ptr<platform::AudioOutput> &output) {
    output.reset();
    EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
}

class AudioStartupTest : public testing::Test {
protected:
    void SetUp() override {
        if (StartsDuring([] { platform::ListAudioOutputs(); }) != 1) {
            GTEST_SKIP() << "no audio library in this build, or one held elsewhere";
        }
    }
    void TearDown() override { platform::EndAudioStartup(); }
};

TEST_F(AudioStartupTest, ListingThenOpeningStartsTheLibraryOnceUnderTheHold) {
    std::unique_ptr<platform::AudioOutput> output;
    // Without the hold the listing lets the library go and the open starts it again.
    EXPECT_EQ(StartsDuring([&] { ListThenOpen(output); }), 2);
    CloseWhole(output);

    EXPECT_EQ(StartsDuring([&] {
                  platform::BeginAudioStartup();
                  ListThenOpen(output);
                  platform::EndAudioStartup();
              }),
              1);
    // The open output keeps the library on past the hold's end.
    if (output->IsOpen()) {
        EXPECT_EQ(StartsDuring([] { platform::ListAudioOutputs(); }), 0);
    }
    CloseWhole(output);
    // Nothing holds it any more: the next listing starts it afresh.
    EXPECT_EQ(StartsDuring([] { platform::ListAudioOutputs(); }), 1);
}

// An output that does not open (a format no output takes) leaves the library to the hold alone,
// and the hold's end lets it go; Begin twice and End twice are one hold.
TEST_F(AudioStartupTest, TheHoldsEndLetsTheLibraryGo) {
    EXPECT_EQ(
        StartsDuring([] {
            platform::BeginAudioStartup();
            platform::BeginAudioStartup();
            auto output = platform::MakeAudioOutput();
            EXPECT_FALSE(output->Open(platform::AudioFormat{0, 1, 16, 1024}, &Silence, nullptr));
            platform::ListAudioOutputs();
            platform::EndAudioStartup();
            platform::EndAudioStartup();
        }),
        1);
    EXPECT_EQ(StartsDuring([] { platform::ListAudioOutputs(); }), 1);
}

} // namespace
