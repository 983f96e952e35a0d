/*
 * Checks how logical palettes map onto the 256 system palette entries of the shared
 * PaletteDisplay, and how pixel indices become RGB values. Each fixture test starts from an 8 by 4
 * display, builds a palette with Ramp or IdentityRamp where it needs one, realises it, and
 * compares the system palette with what SystemIndexOf reports. The display is one shared instance,
 * so the colours realised by one test would reach the next without the Reset calls around each
 * test. The last test reads only system colours and needs no fixture.
 */
#include "platform/PaletteDisplay.h"

#include <gtest/gtest.h>

using platform::LogPalette;
using platform::PaletteDisplay;
using platform::PaletteEntry;

namespace {

class PaletteDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { display.Reset(8, 4); }
    void TearDown() override { display.Reset(); }

    // A palette whose entry i is (i, 255 - i, 7) with the given flags.
    static platform::PaletteHandle Ramp(uint8_t flags) {
        LogPalette log;
        for (int i = 0; i < 256; ++i) {
            log.entries[i] =
                PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, flags};
        }
        platform::CPalette palette;
        palette.CreatePalette(log);
        // The local CPalette ends here while the tests go on using the handle, so the handle must
        // keep the palette usable by itself.
        return palette.GetHandle();
    }

    PaletteDisplay &display = PaletteDisplay::Instance();
};

// The identity palette's layout: the static colours at their places, every other entry flagged.
platform::PaletteHandle IdentityRamp() {
    LogPalette log;
    for (uint32_t i = 0; i < 256; ++i) {
        log.entries[i] = PaletteEntry{static_cast<uint8_t>(i), 1, 2, 5};
    }
    // The twenty static colours go to both ends: i = 0 fills entries 0 and 246, i = 9 fills 9 and
    // 255. They overwrite what the first loop put there, leaving 10 to 245 as (i, 1, 2).
    for (uint32_t i = 0; i < 10; ++i) {
        log.entries[i] = PaletteDisplay::kStaticColors[i];
        log.entries[246 + i] = PaletteDisplay::kStaticColors[10 + i];
    }
    platform::CPalette palette;
    palette.CreatePalette(log);
    return palette.GetHandle();
}

} // namespace

TEST_F(PaletteDisplayTest, StartsWithTheStaticColoursAndBlackFreeEntries) {
    const auto &sys = display.SystemPalette();
    EXPECT_EQ(sys[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(sys[7], (PaletteEntry{192, 192, 192, 0}));
    EXPECT_EQ(sys[9], (PaletteEntry{166, 202, 240, 0}));
    EXPECT_EQ(sys[246], (PaletteEntry{255, 251, 240, 0}));
    EXPECT_EQ(sys[249], (PaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(sys[255], (PaletteEntry{255, 255, 255, 0}));
    for (uint32_t i = 10; i <= 245; ++i) {
        EXPECT_EQ(sys[i], PaletteEntry{}) << i;
    }
    EXPECT_TRUE(display.IsPaletteDevice());
}

TEST_F(PaletteDisplayTest, IdentityPaletteRealisesOneToOne) {
    const auto palette = IdentityRamp();
    // The result counts the system entries that changed: 256 less the 20 static ones is 236.
    EXPECT_EQ(display.RealizePalette(palette, false), 236u);
    for (uint32_t i = 0; i < 256; ++i) {
        EXPECT_EQ(palette->SystemIndexOf(i), i);
    }
    EXPECT_EQ(display.SystemPalette()[100], (PaletteEntry{100, 1, 2, 0}));
    EXPECT_EQ(display.ForegroundPalette(), palette);
    // Realising the same colours again changes nothing.
    EXPECT_EQ(display.RealizePalette(palette, false), 0u);
}

TEST_F(PaletteDisplayTest, UnflaggedEntriesShareExactColoursAndRunOutToTheNearest) {
    const auto palette = Ramp(0);
    display.RealizePalette(palette, false);
    // Entry 0 is (0, 255, 7): no static has it, so it takes the first free entry.
    EXPECT_EQ(palette->SystemIndexOf(0), 10);
    // Entry i of the ramp lands at 10 + i while there is room, so entry 235 takes 245, the last
    // free place.
    EXPECT_EQ(display.SystemPalette()[10], (PaletteEntry{0, 255, 7, 0}));
    // 236 entries find room; the last 20 map to the nearest colour in use.
    EXPECT_EQ(palette->SystemIndexOf(235), 245);
    const uint8_t last = palette->SystemIndexOf(255);
    const auto &sys = display.SystemPalette();
    // Entry 255 is (255, 0, 7). The test leaves open which index it gets and only asks that red
    // and green there lie within 24 of the wanted colour.
    EXPECT_NEAR(sys[last].red, 255, 24);
    EXPECT_NEAR(sys[last].green, 0, 24);
}

TEST_F(PaletteDisplayTest, BackgroundRealisationChangesNothingOnScreen) {
    // A copy, not a reference as in the other tests; a reference would follow the palette and the
    // comparison below could not fail.
    const auto before = display.SystemPalette();
    const auto palette = Ramp(5);
    EXPECT_EQ(display.RealizePalette(palette, true), 0u);
    EXPECT_EQ(display.SystemPalette(), before);
    EXPECT_EQ(display.ForegroundPalette(), nullptr);
    // (255, 0, 7) is nearest the static red.
    EXPECT_EQ(palette->SystemIndexOf(255), 249);
}

TEST_F(PaletteDisplayTest, AnimationReachesOnlyReservedEntriesOfTheRealisedPalette) {
    const auto palette = IdentityRamp();
    PaletteEntry reserved{9, 9, 9, 5};
    palette->SetEntries(50, 1, &reserved);
    PaletteEntry plain{8, 8, 8, 0};
    palette->SetEntries(51, 1, &plain);
    display.RealizePalette(palette, false);

    // These colours carry flag 1 while the reserved entry holds 5, so the last check on the
    // logical entry can tell kept flags from overwritten ones.
    const std::vector<PaletteEntry> black(256, PaletteEntry{0, 0, 0, 1});
    palette->Animate(0, 256, black.data());
    const auto &sys = display.SystemPalette();
    EXPECT_EQ(sys[50], (PaletteEntry{0, 0, 0, 0}));      // reserved: animated
    EXPECT_EQ(sys[51], (PaletteEntry{8, 8, 8, 0}));      // not reserved: kept
    EXPECT_EQ(sys[7], (PaletteEntry{192, 192, 192, 0})); // static colours never move
    PaletteEntry e;
    palette->GetEntries(50, 1, &e);
    EXPECT_EQ(e, (PaletteEntry{0, 0, 0, 5})); // the logical entry keeps its flags

    // A palette never realised in the foreground animates only itself.
    const auto other = Ramp(5);
    other->Animate(0, 256, black.data());
    EXPECT_EQ(sys[100], (PaletteEntry{0, 0, 0, 0}));
}

TEST_F(PaletteDisplayTest, ToRgbShowsThePixelsThroughTheSystemPalette) {
    auto surface = display.GetSurface();
    ASSERT_EQ(surface.width, 8);
    surface.bits[0] = 249;
    surface.bits[1] = 255;
    std::vector<uint32_t> rgb;
    display.ToRgb(rgb);
    ASSERT_EQ(rgb.size(), 32u);
    EXPECT_EQ(rgb[0], 0xFF0000u);
    EXPECT_EQ(rgb[1], 0xFFFFFFu);
    EXPECT_EQ(rgb[2], 0u);
}

TEST(SystemColorsTest, ClassicDefaults) {
    // Windows colour values keep blue in the high byte, so 0x800000 is dark blue, whereas ToRgb
    // above gives red as 0xFF0000.
    EXPECT_EQ(platform::GetSysColor(platform::COLOR_HIGHLIGHT), 0x800000u);
    EXPECT_EQ(platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT), 0xFFFFFFu);
    EXPECT_EQ(platform::GetSysColor(platform::COLOR_BTNFACE), 0xC0C0C0u);
}
