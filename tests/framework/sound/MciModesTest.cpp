/*
 * Checks that MciModeName turns the seven consecutive codes 524 to 530 into their names, in order,
 * and gives an empty string just outside, at 523 and 531.
 */
#include "framework/sound/MciModes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(MciModeNameTest, NamesTheSevenModes) {
    const std::array<const char *, 7> names = {
        "MCI_MODE_NOT_READY", "MCI_MODE_STOP",  "MCI_MODE_PLAY", "MCI_MODE_RECORD",
        "MCI_MODE_SEEK",      "MCI_MODE_PAUSE", "MCI_MODE_OPEN"};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(MciModeName(524 + i), names[i]);
    }
    EXPECT_EQ(MciModeName(523), "");
    EXPECT_EQ(MciModeName(531), "");
}

} // namespace
