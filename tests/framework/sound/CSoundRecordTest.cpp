#include "framework/sound/CSoundRecord.h"
#include "framework/sound/CSoundDevice.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// A take is saved as a PCM wave in the format it was recorded in: the program's output format,
// channel count included.
TEST(CSoundRecordTest, SavesTheTakeAsAWaveOfTheOutputFormat) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    for (const Case &c : {Case{1, 22050, 16}, Case{2, 44100, 16}, Case{2, 11025, 8}}) {
        soundtest::ResetSoundState();
        ASSERT_EQ(SetSoundOutputFormat(nullptr, c.channels, c.rate, c.bits), kSoundOk);
        testsupport::TempDir dir;
        CSoundRecord record;
        ASSERT_EQ(record.Save(dir.File("take.wav")), 1);
        EXPECT_EQ(testsupport::ReadFileText(dir.File("take.wav")),
                  channeltest::Wave(c.channels, c.rate, c.bits, 0))
            << c.channels << "/" << c.rate << "/" << c.bits;
    }
    soundtest::ResetSoundState();
}
