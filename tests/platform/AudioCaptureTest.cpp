/*
 * Exercises the opening and closing of audio captures without needing a recording device. Captures
 * come from a factory, which a test can replace with a maker of its own, or from the null variant
 * that has no device at all.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

void Ignore(void *, const uint8_t *, int32_t) {}

// Formats no capture takes, whatever the card.
TEST(AudioCaptureTest, RefusesFormatsItCannotRecord) {
    // Each format spoils one value of an otherwise ordinary one: a rate of 0, 3 channels, 12 bits.
    for (const platform::AudioFormat &format :
         {platform::AudioFormat{0, 1, 16, 1024}, platform::AudioFormat{22050, 3, 16, 1024},
          platform::AudioFormat{22050, 1, 12, 1024}}) {
        auto capture = platform::MakeAudioCapture();
        EXPECT_FALSE(capture->Open(format, &Ignore, nullptr));
        EXPECT_FALSE(capture->IsOpen());
    }
    auto capture = platform::MakeAudioCapture();
    // Here the format is the default and the callback is missing, which alone must be enough to
    // refuse.
    EXPECT_FALSE(capture->Open(platform::AudioFormat{}, nullptr, nullptr));
}

TEST(AudioCaptureTest, TheNullCaptureHasNoDevice) {
    auto capture = platform::MakeNullAudioCapture();
    EXPECT_FALSE(capture->HasDevice());
    EXPECT_FALSE(capture->Open(platform::AudioFormat{}, &Ignore, nullptr));
    // Pausing and closing must be harmless on a capture that never opened.
    capture->SetPaused(false);
    capture->Close();
    EXPECT_FALSE(capture->IsOpen());
}

// Whatever the test machine's driver offers, an open capture closes cleanly and a closed one
// stays closed; opening twice replaces the first stream.
TEST(AudioCaptureTest, OpensAndClosesCleanly) {
    auto capture = platform::MakeAudioCapture();
    // A machine without a usable device ends the test here, passed, once the failed open has left
    // the capture closed.
    if (!capture->Open(platform::AudioFormat{}, &Ignore, nullptr)) {
        EXPECT_FALSE(capture->IsOpen());
        return;
    }
    EXPECT_TRUE(capture->IsOpen());
    capture->SetPaused(false);
    EXPECT_TRUE(capture->Open(platform::AudioFormat{11025, 1, 8, 512}, &Ignore, nullptr));
    capture->Close();
    EXPECT_FALSE(capture->IsOpen());
    capture->Close();
}

std::atomic<int> gMade{0};

TEST(AudioCaptureTest, AMakerStandsInForTheDevice) {
    const auto previous = platform::SetAudioCaptureMaker([] {
        ++gMade;
        return platform::MakeNullAudioCapture();
    });
    auto capture = platform::MakeAudioCapture();
    EXPECT_EQ(gMade.load(), 1);
    EXPECT_FALSE(capture->HasDevice());
    // The maker is shared by the whole process; left in place, it would hand null captures to
    // later tests.
    platform::SetAudioCaptureMaker(previous);
}

} // namespace
