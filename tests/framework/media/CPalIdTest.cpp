/*
 * Drives a 256-entry palette through its setters, file loaders and handle calls, then reads the
 * entries back and compares them with hand-worked values. Two tests also select and realise the
 * palette on a device context, which carries its colours into the system palette of the one shared
 * PaletteDisplay. That display is global state, and its mode decides whether reserved entries are
 * replaced, so a test must set the mode before it fills a palette.
 */
#include "framework/media/CPalId.h"

#include "platform/DeviceContext.h"
#include "platform/Exceptions.h"
#include "platform/PaletteDisplay.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using platform::PaletteDisplay;
using platform::PaletteEntry;

namespace {

class CPalIdTest : public testsupport::TempDirTest {
protected:
    void SetUp() override { PaletteDisplay::Instance().Reset(); }
    // Resetting again here keeps a switched display mode or a realised palette from leaking into
    // tests outside this fixture.
    void TearDown() override { PaletteDisplay::Instance().Reset(); }

    static std::array<PaletteEntry, 256> Entries(const CPalId &palette) {
        std::array<PaletteEntry, 256> entries{};
        // The count check makes a palette that yields fewer than 256 entries fail here, not only
        // in the caller's comparisons.
        EXPECT_EQ(palette.GetPaletteEntries(0, 256, entries.data()), 256u);
        return entries;
    }

    // RGB triples whose colour i is (i, 2i, 3i) modulo 256.
    static std::vector<uint8_t> RampRgb() {
        std::vector<uint8_t> rgb(768);
        for (size_t i = 0; i < 256; ++i) {
            rgb[i * 3] = static_cast<uint8_t>(i);
            // The cast wraps the products: entry 200 becomes (200, 144, 88), from 400 - 256 and
            // 600 - 512.
            rgb[i * 3 + 1] = static_cast<uint8_t>(2 * i);
            rgb[i * 3 + 2] = static_cast<uint8_t>(3 * i);
        }
        return rgb;
    }
};

} // namespace

TEST_F(CPalIdTest, OnAPaletteDeviceTheReservedColoursSitWhereTheSystemKeepsThem) {
    CPalId palette;
    palette.SetRGBColors(RampRgb().data());
    ASSERT_TRUE(palette.IsCreated());
    const auto entries = Entries(palette);
    // Held by reference and read again after realising, so the last check sees the display's
    // updated colours.
    const auto &system = PaletteDisplay::Instance().SystemPalette();
    for (uint32_t i = 0; i < 256; ++i) {
        // Ten entries at each end are reserved, 0-9 and 246-255, leaving 236 that take the
        // caller's colours.
        const bool reserved = i < 10 || i > 245;
        if (reserved) {
            EXPECT_EQ(entries[i].red, system[i].red) << i;
            EXPECT_EQ(entries[i].blue, system[i].blue) << i;
            EXPECT_EQ(entries[i].flags, 0) << i;
        } else {
            EXPECT_EQ(entries[i],
                      (PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i),
                                    static_cast<uint8_t>(3 * i), 5}))
                << i;
        }
    }
    EXPECT_EQ(entries[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(entries[255], (PaletteEntry{255, 255, 255, 0}));

    // Realised, it lands one to one.
    platform::DeviceContext dc;
    dc.SelectPalette(palette.GetHandle(), false);
    dc.RealizePalette();
    for (uint32_t i = 0; i < 256; ++i) {
        EXPECT_EQ(palette.GetHandle()->SystemIndexOf(i), i);
    }
    // The colour arrives unchanged, but the 5 in the palette entry's flags is not carried into the
    // system palette.
    EXPECT_EQ(system[77], (PaletteEntry{77, 154, 231, 0}));
}

TEST_F(CPalIdTest, OnATrueColourDisplayTheColoursAreKeptAsGiven) {
    PaletteDisplay::Instance().SetPaletteDevice(false);
    EXPECT_FALSE(IsPaletteDevice());
    CPalId palette;
    std::vector<uint8_t> bgr(768, 0);
    // SetColors takes blue first, so the bytes 10, 20, 30 read back as red 30, green 20, blue 10.
    bgr[0] = 10, bgr[1] = 20, bgr[2] = 30;
    palette.SetColors(bgr.data());
    auto entries = Entries(palette);
    EXPECT_EQ(entries[0], (PaletteEntry{30, 20, 10, 0}));

    std::vector<uint8_t> quads(1024, 0);
    // Quads are four bytes in blue, green, red order; the fourth, 99 here, must not turn up in the
    // entry's flags.
    quads[4 * 7] = 1, quads[4 * 7 + 1] = 2, quads[4 * 7 + 2] = 3, quads[4 * 7 + 3] = 99;
    palette.SetQuadColors(quads.data()); // replaces the palette it held
    entries = Entries(palette);
    EXPECT_EQ(entries[7], (PaletteEntry{3, 2, 1, 0}));

    palette.SetRGBColors(RampRgb().data());
    entries = Entries(palette);
    // Index 255 would be reserved on a palette device; here it keeps the ramp's wrapped values,
    // 510 - 256 = 254 and 765 - 512 = 253.
    EXPECT_EQ(entries[255], (PaletteEntry{255, 254, 253, 0}));
    for (const PaletteEntry &e : entries) {
        EXPECT_EQ(e.flags, 0);
    }
}

TEST_F(CPalIdTest, SetFromSystemAndQuadColoursRoundTrip) {
    CPalId palette;
    palette.SetFromSystem();
    std::array<uint8_t, 1024> quads{};
    // A non-zero fill shows which bytes were written: the fourth byte of a quad must come back as
    // 0, not 0xAB.
    quads.fill(0xAB);
    palette.GetQuadColors(quads.data());
    EXPECT_EQ(quads[249 * 4 + 2], 255); // static red
    EXPECT_EQ(quads[249 * 4 + 1], 0);
    EXPECT_EQ(quads[249 * 4 + 3], 0);

    CPalId empty;
    quads.fill(0xAB);
    empty.GetQuadColors(quads.data());
    // Without a handle the caller's buffer is left as it was, so callers cannot count on it being
    // filled.
    EXPECT_EQ(quads[0], 0xAB);
    EXPECT_TRUE(palette.DeleteHandle());
    // The first call dropped the handle, so a second has nothing to delete and reports false.
    EXPECT_FALSE(palette.DeleteHandle());
    EXPECT_FALSE(palette.IsCreated());
}

TEST_F(CPalIdTest, ClearingTheSystemPaletteBlackensOnlyTheFreeEntries) {
    CPalId palette;
    palette.SetRGBColors(RampRgb().data());
    platform::DeviceContext dc;
    dc.SelectPalette(palette.GetHandle(), false);
    dc.RealizePalette();
    const auto &system = PaletteDisplay::Instance().SystemPalette();
    // Proves entry 100 holds the ramp's colour first; otherwise the black checks below could pass
    // without any clearing.
    ASSERT_NE(system[100], PaletteEntry{});

    ClearSystemPalette();
    for (uint32_t i = 10; i <= 245; ++i) {
        EXPECT_EQ(system[i], PaletteEntry{}) << i;
    }
    EXPECT_EQ(system[249], (PaletteEntry{255, 0, 0, 0}));
}

TEST_F(CPalIdTest, LoadsPaletteFiles) {
    // A BMP: 54 bytes of headers, then 256 quads.
    std::vector<uint8_t> bmp(54 + 1024 + 16, 0);
    // Entry 20 starts at byte 54 + 80 = 134, stored blue, green, red, and so reads back as (9, 8,
    // 7).
    bmp[54 + 4 * 20] = 7, bmp[54 + 4 * 20 + 1] = 8, bmp[54 + 4 * 20 + 2] = 9;
    // A PCX: anything, then the 768-byte palette at the very end.
    std::vector<uint8_t> pcx(128 + 1 + 768, 0);
    pcx[128] = 12;
    // PCX triples are stored red first, so entry 20, at 129 + 60 = 189, reads back in the same
    // order.
    pcx[129 + 3 * 20] = 40, pcx[129 + 3 * 20 + 1] = 50, pcx[129 + 3 * 20 + 2] = 60;
    const std::string bmpPath = tempDir_.Write("pic.bmp", bmp);
    const std::string pcxPath = tempDir_.Write("pic.pcx", pcx);

    CPalId palette;
    palette.LoadFromFile(bmpPath.c_str(), CPalId::kBmpFile);
    EXPECT_EQ(Entries(palette)[20], (PaletteEntry{9, 8, 7, 5}));
    palette.LoadFromFile(pcxPath.c_str(), CPalId::kPcxFile);
    EXPECT_EQ(Entries(palette)[20], (PaletteEntry{40, 50, 60, 5}));

    palette.LoadFromFile(bmpPath.c_str(), 3); // another kind: nothing
    EXPECT_EQ(Entries(palette)[20], (PaletteEntry{40, 50, 60, 5}));
}

TEST_F(CPalIdTest, PaletteFileNamesResolveAsFileNamesDo) {
    // The file is nothing but the 768 palette bytes, the shortest length that still loads.
    std::vector<uint8_t> pcx(768, 0);
    pcx[3 * 30] = 70, pcx[3 * 30 + 1] = 80, pcx[3 * 30 + 2] = 90;
    tempDir_.Write("Art/Island.PCX", pcx);
    // Backslashes separate folders and the case of the letters does not matter.
    const std::string windowsName = tempDir_.Path().string() + "\\ART\\island.pcx";

    CPalId palette;
    palette.LoadFromFile(windowsName.c_str(), CPalId::kPcxFile);
    EXPECT_EQ(Entries(palette)[30], (PaletteEntry{70, 80, 90, 5}));
}

TEST_F(CPalIdTest, BadPaletteFilesThrowAndKeepThePalette) {
    CPalId palette;
    palette.SetRGBColors(RampRgb().data());
    const auto before = Entries(palette);
    // A BMP needs 54 + 1024 = 1078 bytes to hold the whole table and a PCX needs 768, so 600 and
    // 700 both fall short. The fill of 1 would show up if a partial read reached the palette.
    const std::string shortBmp = tempDir_.Write("short.bmp", std::vector<uint8_t>(600, 1));
    const std::string shortPcx = tempDir_.Write("short.pcx", std::vector<uint8_t>(700, 1));
    const std::string missing = tempDir_.File("missing.bmp");

    EXPECT_THROW(palette.LoadBmpPalette(shortBmp.c_str()), CResourceException);
    EXPECT_THROW(palette.LoadPcxPalette(shortPcx.c_str()), CResourceException);
    EXPECT_THROW(palette.LoadBmpPalette(missing.c_str()), CResourceException);
    EXPECT_THROW(palette.LoadPcxPalette(missing.c_str()), CResourceException);
    EXPECT_EQ(Entries(palette), before);
}
