/*
 * Checks how volume percentages become the packed volume word, the pan and the device scale, and
 * how the program's own volume takes turns with the level set before it. InitSoundVolume switches
 * the own volume on or off, and SetSoundActive decides when it is swapped in and out. This state
 * is process-wide, so the fixture resets it around every test.
 */
#include "framework/sound/SoundVolume.h"
#include "framework/sound/CSoundDevice.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SoundVolumeTest : public ::testing::Test {
protected:
    void SetUp() override { soundtest::ResetSoundState(); }
    // The full level is set last, because going inactive or switching the own volume off can write
    // a saved level back over it.
    void TearDown() override {
        soundtest::ResetSoundState();
        InitSoundVolume(0, 0, nullptr);
        SetWaveVolume(XPoint(100, 100));
    }
};

// The x percentage goes to the low word and y to the high word. Half of 65535 is 32767.5, which
// rounds up to 0x8000.
TEST_F(SoundVolumeTest, PercentAndVolumeWordRoundToNearest) {
    EXPECT_EQ(VolumeWordFromPercent(XPoint(50, 50)), 0x80008000u);
    EXPECT_EQ(VolumeWordFromPercent(XPoint(100, 0)), 0x0000FFFFu);
    EXPECT_EQ(VolumeWordFromPercent(XPoint(0, 100)), 0xFFFF0000u);
    EXPECT_EQ(PercentFromVolumeWord(0x80008000u), XPoint(50, 50));
    EXPECT_EQ(PercentFromVolumeWord(0xFFFF0000u), XPoint(0, 100));
}

// The pan follows the ratio of the quieter to the louder side: 100/50 gives 25, and 20/80 gives
// 87.5, cut to 87. A negative level counts as silence. On the device scale 50 percent is 63.5,
// rounded to 64, and percentages outside 0 to 100 are clamped.
TEST_F(SoundVolumeTest, LevelsMakeAPanCentredWhenBalancedAndTheDeviceScaleRounds) {
    const struct {
        int32_t left, right, pan;
    } levels[] = {{100, 100, 50}, {40, 40, 50},  {0, 0, 50},   {100, 0, 0},
                  {0, 100, 100},  {100, 50, 25}, {20, 80, 87}, {-5, 30, 100}};
    for (const auto &row : levels) {
        EXPECT_EQ(PanFromLevels(row.left, row.right), row.pan) << row.left << "/" << row.right;
    }
    const std::pair<int32_t, int32_t> scale[] = {{0, 0},   {50, 64},   {100, 127}, {1, 1},
                                                 {75, 95}, {150, 127}, {-20, 0}};
    for (const auto &[percent, device] : scale) {
        EXPECT_EQ(ToDeviceScale(percent), device) << percent;
    }
}

TEST_F(SoundVolumeTest, OwnVolumeHoldsOnlyWhileTheProgramIsActive) {
    SetWaveVolume(XPoint(80, 80)); // the level before the program takes over
    XPoint own(30, 40);
    ASSERT_EQ(InitSoundVolume(1, 0, &own), 1);
    EXPECT_EQ(GetOutputVolumeWord(), VolumeWordFromPercent(XPoint(80, 80))); // inactive: untouched

    SetSoundActive(nullptr, 1);
    EXPECT_EQ(GetOutputVolumeWord(), VolumeWordFromPercent(own));
    XPoint now;
    GetWaveVolume(&now);
    EXPECT_EQ(now, own);

    SetSoundActive(nullptr, 0);
    EXPECT_EQ(GetOutputVolumeWord(), VolumeWordFromPercent(XPoint(80, 80)));
}

TEST_F(SoundVolumeTest, SwitchingOwnVolumeOffWhileActiveRestoresTheSavedLevel) {
    SetWaveVolume(XPoint(70, 70));
    XPoint own(20, 20);
    InitSoundVolume(1, 0, &own);
    SetSoundActive(nullptr, 1);
    ASSERT_EQ(GetOutputVolumeWord(), VolumeWordFromPercent(own));

    XPoint percent;
    // With the first argument 0 and the second 1, the point is filled in rather than read.
    InitSoundVolume(0, 1, &percent);

    EXPECT_EQ(percent, XPoint(70, 70)); // taken from the saved level, not the own one
    EXPECT_EQ(GetOutputVolumeWord(), VolumeWordFromPercent(XPoint(70, 70)));
    EXPECT_EQ(IsOwnVolumeUsed(), 0);
}

TEST_F(SoundVolumeTest, SetOwnVolumeAppliesAtOnceOnlyWhenInUse) {
    SetWaveVolume(XPoint(100, 100));
    SetOwnVolume(XPoint(10, 10));
    EXPECT_EQ(GetOutputVolumeWord(), 0xFFFFFFFFu);
    EXPECT_EQ(GetOwnVolumeWord(), VolumeWordFromPercent(XPoint(10, 10)));

    XPoint own(10, 10);
    InitSoundVolume(1, 0, &own);
    // SetSoundActive is not called here: switching the own volume on is enough for a new value to
    // reach the output.
    SetOwnVolume(XPoint(60, 40));
    EXPECT_EQ(GetOutputVolumeWord(), VolumeWordFromPercent(XPoint(60, 40)));
}

} // namespace
