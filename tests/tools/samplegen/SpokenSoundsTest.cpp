// Sounds with speech in them: espeak-ng's words brought to the sound's rate and form, one
// after another with rests and tones, and a clear stop for a voice it cannot speak.

#include "tests/tools/samplegen/SourceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SpokenSoundsTest : public samplegentest::SourceTest {
protected:
    static uint32_t U32(const std::vector<uint8_t> &bytes, size_t at) {
        return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
               static_cast<uint32_t>(bytes.at(at + 3)) << 24;
    }
};

// A PCM wave at 8000 Hz: the words, a rest of silence, the words in another voice.
TEST_F(SpokenSoundsTest, SpeechLinesFollowOneAnotherAtTheSoundsRate) {
    const auto outcome =
        Make("1.WAVE.txt", "rate 8000\nspeak Well done!\nrest 500\n"
                           "voice en-us+m3\nspeed 160\npitch 40\nspeak Well done!\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<uint8_t> wave = Out("1.WAVE");
    ASSERT_GE(wave.size(), 44u);
    EXPECT_EQ(U32(wave, 24), 8000u) << "the rate";
    const size_t count = U32(wave, 40) / 2;
    EXPECT_GT(count, 8000u * 3 / 2) << "two phrases and the rest";
    EXPECT_LT(count, 8000u * 6);
    // Somewhere in the middle lies the rest: 400 ms without a sample louder than a whisper.
    size_t quietRun = 0;
    size_t longestQuiet = 0;
    for (size_t i = 0; i < count; ++i) {
        const int sample = samplegentest::SourceTest::Short(wave, 44 + 2 * i);
        quietRun = std::abs(sample) < 200 ? quietRun + 1 : 0;
        longestQuiet = std::max(longestQuiet, quietRun);
    }
    EXPECT_GE(longestQuiet, 8000u * 4 / 10);
    int peak = 0;
    for (size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::abs(samplegentest::SourceTest::Short(wave, 44 + 2 * i)));
    }
    EXPECT_GT(peak, 16000) << "speech is brought to a steady level";
}

// A sound series speaks each member's own words, written as IMA ADPCM.
TEST_F(SpokenSoundsTest, ASeriesSpeaksEachMembersWords) {
    const auto outcome = Make("40.SERIES.txt", "type IMA\naxis n 0 1 1\nspeak {n|one|seventeen}\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<uint8_t> one = Out("40.SERIES.d/40.IMA");
    const std::vector<uint8_t> seventeen = Out("40.SERIES.d/41.IMA");
    EXPECT_EQ(one.at(20), 0x11) << "IMA ADPCM";
    EXPECT_GT(seventeen.size(), one.size()) << "the longer word";
}

TEST_F(SpokenSoundsTest, AVoiceOrLineEspeakCannotSpeakNamesItsLine) {
    ExpectRefused({
        {"2.WAVE.txt", "voice xx-nobody\nspeak Hello\n",
         "2.WAVE.txt:2: espeak-ng cannot speak it in the voice \"xx-nobody\""},
        {"3.WAVE.txt", "tone 440 100\nspeak\n", "3.WAVE.txt:2: \"speak\" takes the words to say"},
        {"4.IMA.txt", "speed 9000\nspeak Hello\n", "4.IMA.txt:1: \"9000\" is not a number"},
    });
}

} // namespace
