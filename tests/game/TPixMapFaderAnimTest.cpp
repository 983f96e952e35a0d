#include "game/TPixMapFaderAnim.h"
#include "framework/core/XLockable.h"
#include "framework/media/XPixelMap.h"
#include "tests/game/DeletionWatch.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t kFill = 0;

// A picture whose pixels are never the fill index.
XPixelMap *Picture(int32_t w, int32_t h) {
    auto *map = new XPixelMap(XSize(w, h));
    XLocker lock(*map);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            *map->GetPixelAddress(x, y) = static_cast<uint8_t>(1 + (x * 7 + y * 3) % 250);
        }
    }
    return map;
}

// Which pixels of the shown map hold the fill index, row by row.
std::vector<bool> Filled(TPixMapFaderAnim &fader) {
    XPixelMap *map = fader.GetPixelMap();
    XLocker lock(*map);
    std::vector<bool> filled;
    for (int32_t y = 0; y < map->GetHeight(); ++y) {
        for (int32_t x = 0; x < map->GetWidth(); ++x) {
            filled.push_back(*map->GetPixelAddress(x, y) == kFill);
        }
    }
    return filled;
}

size_t Count(const std::vector<bool> &filled) {
    size_t n = 0;
    for (bool f : filled) {
        n += f ? 1 : 0;
    }
    return n;
}

// The offsets the register yields in steps first..last of a walk from seed 1, worked out here
// from the register's definition.
std::vector<bool> Positions(TPixMapFaderAnim &fader, uint32_t first, uint32_t last) {
    XPixelMap *map = fader.GetPixelMap();
    std::vector<bool> out(static_cast<size_t>(map->GetWidth() * map->GetHeight()), false);
    const uint32_t mask = fader.GetTapMask();
    uint32_t reg = (1u >> 1) ^ mask;
    for (uint32_t step = 0; step <= last && reg != 1; ++step) {
        const uint32_t row = reg >> fader.GetColumnBits();
        const uint32_t column = reg & fader.GetColumnMask();
        if (step >= first && row < static_cast<uint32_t>(map->GetHeight()) &&
            column < static_cast<uint32_t>(map->GetWidth())) {
            out[row * static_cast<uint32_t>(map->GetWidth()) + column] = true;
        }
        reg = (reg & 1u) != 0 ? (reg >> 1) ^ mask : reg >> 1;
    }
    return out;
}

uint32_t StepsFor(XFixed level, uint32_t period) {
    return static_cast<uint32_t>(static_cast<double>(level.Raw()) / 65536.0 * period);
}

TEST(TPixMapFaderAnimTest, SixFortyByFourEightyConstants) {
    TPixMapFaderAnim fader(Picture(640, 480), true, nullptr);
    EXPECT_EQ(fader.GetColumnBits(), 10);
    EXPECT_EQ(fader.GetColumnMask(), 1023u);
    EXPECT_EQ(fader.GetTapMask(), 0x72000u);
    EXPECT_EQ(fader.GetPeriod(), 524287u);
    EXPECT_EQ(fader.GetLevel(), XFixed(0));
    EXPECT_EQ(Count(Filled(fader)), 0u) << "level 0 shows the picture";
    for (auto [d, bits] : {std::pair{1u, 1}, {2u, 2}, {3u, 2}, {256u, 9}, {511u, 9}, {0u, 0}}) {
        EXPECT_EQ(TPixMapFaderAnim::BitLength(d), bits) << d;
    }
    fader.SetSeed(0x72000);
    EXPECT_EQ(fader.GetSeed(), 1u) << "a seed above mask - 1 falls back to 1";
    fader.SetSeed(0x71FFF);
    EXPECT_EQ(fader.GetSeed(), 0x71FFFu);
}

TEST(TPixMapFaderAnimTest, EveryMaskWalksAFullPeriod) {
    EXPECT_EQ(TPixMapFaderAnim::TapMask(1), 0u);
    EXPECT_EQ(TPixMapFaderAnim::TapMask(31), 0u);
    for (int32_t n = 2; n <= 30; ++n) {
        const uint32_t mask = TPixMapFaderAnim::TapMask(n);
        uint32_t reg = 1;
        uint64_t steps = 0;
        do {
            reg = (reg & 1u) != 0 ? (reg >> 1) ^ mask : reg >> 1;
            ++steps;
        } while (reg != 1 && steps <= (uint64_t{1} << n));
        EXPECT_EQ(steps, (uint64_t{1} << n) - 1) << "n = " << n;
    }
}

TEST(TPixMapFaderAnimTest, EachLevelChangesTheNextPixelsOfTheOrder) {
    TPixMapFaderAnim fader(Picture(640, 480), true, nullptr);
    for (const XFixed level : {XFixed(1, 10), XFixed(1, 4), XFixed(1, 2), XFixed(9, 10)}) {
        fader.SetLevel(level);
        EXPECT_EQ(Filled(fader), Positions(fader, 0, StepsFor(level, fader.GetPeriod())))
            << level.Raw();
    }
    fader.SetLevel(XFixed(1));
    EXPECT_EQ(Count(Filled(fader)), 640u * 480u) << "level 1 fills every pixel at once";
    fader.SetLevel(XFixed(0));
    {
        XLocker a(*fader.GetPixelMap());
        XLocker b(*fader.GetSource());
        for (int32_t y = 0; y < 480; ++y) {
            ASSERT_EQ(std::memcmp(fader.GetPixelMap()->GetPixelAddress(0, y),
                                  fader.GetSource()->GetPixelAddress(0, y), 640),
                      0)
                << "level 0 copies the whole picture back; row " << y;
        }
    }
}

TEST(TPixMapFaderAnimTest, FadingBackRestoresTheFirstFilledPixels) {
    TPixMapFaderAnim fader(Picture(200, 120), true, nullptr);
    const uint32_t period = fader.GetPeriod();
    fader.SetLevel(XFixed(1, 2));
    fader.SetLevel(XFixed(1, 4));
    // Restoring the first quarter of the order leaves steps after it up to the half filled.
    EXPECT_EQ(Filled(fader),
              Positions(fader, StepsFor(XFixed(1, 4), period) + 1, StepsFor(XFixed(1, 2), period)));

    // After a walk back from full fill, going up again must not fill more than the level.
    fader.SetLevel(XFixed(1));
    fader.SetLevel(XFixed(1, 2));
    fader.SetLevel(XFixed(7, 10));
    EXPECT_EQ(Filled(fader), Positions(fader, 0, StepsFor(XFixed(7, 10), period)));
}

TEST(TPixMapFaderAnimTest, TimedFades) {
    testsupport::TestClock clock;
    TPixMapFaderAnim fader(Picture(64, 32), true, nullptr);
    EXPECT_EQ(fader.FadeTo(XFixed(0), 100), 0) << "already there: nothing starts";
    EXPECT_EQ(fader.GetNextTime(), kNotScheduled);

    EXPECT_EQ(fader.FadeTo(XFixed(1), 0), 1);
    fader.Step();
    EXPECT_EQ(fader.GetLevel(), XFixed(1)) << "a zero duration reaches its target at once";
    EXPECT_EQ(fader.GetNextTime(), kNotScheduled);

    EXPECT_EQ(fader.FadeTo(XFixed(1, 2), 200), 1);
    clock.Advance(100);
    fader.Step();
    EXPECT_EQ(fader.GetLevel(), XFixed(3, 4));
    EXPECT_NE(fader.GetNextTime(), kNotScheduled);
    clock.Advance(100);
    fader.Step();
    EXPECT_EQ(fader.GetLevel(), XFixed(1, 2));
    EXPECT_EQ(fader.GetNextTime(), kNotScheduled);
    // Coming down from full fill, the first half of the order has been restored.
    EXPECT_EQ(Count(Filled(fader)),
              64u * 32u - Count(Positions(fader, 0, StepsFor(XFixed(1, 2), fader.GetPeriod()))));
}

// A picture that notes its deletion.
using WatchedMap = gametest::Watched<XPixelMap>;

// The fader deletes a source exactly when it owns it, and never one it is given again.
TEST(TPixMapFaderAnimTest, DeletesOnlyTheSourcesItOwns) {
    struct Case {
        const char *what;
        bool ownsFirst;
        bool second;    // a second map replaces the first
        bool sameAgain; // the first map is given again, owned
        int firstGoneWhileAlive;
        int firstGoneAtEnd;
    };
    const Case cases[] = {
        {"owned, kept", true, false, false, 0, 1},
        {"borrowed, kept", false, false, false, 0, 0},
        {"owned, replaced", true, true, false, 1, 1},
        {"borrowed, replaced", false, true, false, 0, 0},
        {"owned, given again", true, false, true, 0, 1},
        {"borrowed, given again owned", false, false, true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int firstGone = 0;
        int secondGone = 0;
        auto first = std::make_unique<WatchedMap>(&firstGone, XSize(4, 4));
        WatchedMap *firstMap = first.get();
        {
            TPixMapFaderAnim fader(c.ownsFirst ? first.release() : firstMap, c.ownsFirst, nullptr);
            if (c.second) {
                fader.SetSource(new WatchedMap(&secondGone, XSize(4, 4)), true);
            }
            if (c.sameAgain) {
                (void)first.release();
                fader.SetSource(firstMap, true);
                fader.SetLevel(XFixed(1, 2)); // the source is still there to read
            }
            EXPECT_EQ(firstGone, c.firstGoneWhileAlive);
            EXPECT_EQ(secondGone, 0);
        }
        EXPECT_EQ(firstGone, c.firstGoneAtEnd);
        EXPECT_EQ(secondGone, c.second ? 1 : 0);
    }
}

TEST(TPixMapFaderAnimTest, PictureWithoutPixelsHasNothingToWalk) {
    TPixMapFaderAnim fader(new XPixelMap(XSize(0, 0)), true, nullptr);
    EXPECT_EQ(fader.GetPeriod(), 0u);
    fader.SetLevel(XFixed(1, 2));
    fader.SetLevel(XFixed(1));
    fader.SetLevel(XFixed(0));
    EXPECT_EQ(fader.GetLevel(), XFixed(0));
}

} // namespace
