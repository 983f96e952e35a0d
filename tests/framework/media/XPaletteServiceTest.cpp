/*
 * Installs module colours through the palette service and follows them to the system palette, the
 * shared RGB header, a device context and finally the pixels on the display. One long test runs
 * through the states in order: no palette, the first install, a second install into the same
 * palette, then drawing. Each step builds on the one before, so they cannot be reordered. A short
 * test checks that the program-wide service is a single object.
 */
#include "framework/media/XPaletteService.h"

#include "framework/media/CDibG.h"
#include "framework/media/XColorTable.h"
#include "platform/PaletteDisplay.h"

#include <gtest/gtest.h>

#include <vector>

using platform::PaletteDisplay;
using platform::PaletteEntry;

namespace {

class XPaletteServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        PaletteDisplay::Instance().Reset(8, 2);
        CDibG::InitDisplay(nullptr);
    }
    void TearDown() override {
        // The global pointer refers to a palette inside the test's local service, so it is cleared
        // before the display is reset.
        SetDisplayPalette(nullptr);
        CDibG::ResetDisplay();
        PaletteDisplay::Instance().Reset();
    }

    // Module colours: entry i is (i, 255 - i, shade).
    static std::vector<XRGBColor> Colours(uint8_t shade) {
        std::vector<XRGBColor> colors(256);
        for (int i = 0; i < 256; ++i) {
            colors[i] = XRGBColor(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), shade);
        }
        return colors;
    }
};

} // namespace

TEST_F(XPaletteServiceTest, InstallsModuleColoursAsAnIdentityPalette) {
    XPaletteService service;
    EXPECT_FALSE(service.HasPalette());
    platform::DeviceContext dc;
    // Before the first install there is nothing to select, and the DC is left alone.
    EXPECT_EQ(service.SelectAppPalette(dc), nullptr);
    EXPECT_EQ(dc.GetCurrentPalette(), nullptr);

    CDibG screen(1);
    screen.Create(8, 2, nullptr);
    service.SetScreenBuffer(&screen);
    SetDisplayPalette(&service.GetPalette());

    // Created on the first install, so realised even without being asked.
    EXPECT_EQ(service.InstallPalette(Colours(7).data(), false), 236u);
    // Of the 256 entries the system reserves 10 at each end, so 10 to 245 take the module's
    // colours, which makes 236.
    ASSERT_TRUE(service.HasPalette());
    const auto &system = PaletteDisplay::Instance().SystemPalette();
    EXPECT_EQ(system[10], (PaletteEntry{10, 245, 7, 0}));
    EXPECT_EQ(system[245], (PaletteEntry{245, 10, 7, 0}));
    EXPECT_EQ(system[249], (PaletteEntry{255, 0, 0, 0})); // the reserved ones stay
    EXPECT_EQ(system[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(screen.GetPalette(), &service.GetPalette());
    // RgbQuad lists blue first, so colour (100, 155, 7) appears as {7, 155, 100}.
    EXPECT_EQ(CDibG::GetRgbHeader().Quad(100), (platform::RgbQuad{7, 155, 100, 0}));

    // A second install replaces the colours of the same palette.
    const platform::PaletteHandle handle = service.GetPalette().GetHandle();
    EXPECT_EQ(service.InstallPalette(Colours(9).data(), true), 236u);
    // The handle is unchanged, so DCs that already hold it need no new one.
    EXPECT_EQ(service.GetPalette().GetHandle(), handle);
    EXPECT_EQ(system[100], (PaletteEntry{100, 155, 9, 0}));
    EXPECT_EQ(CDibG::GetRgbHeader().Quad(100), (platform::RgbQuad{9, 155, 100, 0}));

    // Window DCs get the palette; the screen buffer then lands one to one.
    EXPECT_EQ(service.SelectAppPalette(dc), nullptr);
    EXPECT_EQ(dc.GetCurrentPalette(), handle);
    // The values run from 10 to 220, all within the module's own range.
    for (int32_t x = 0; x < 8; ++x) {
        *screen.GetPixelAddress(x, 0) = static_cast<uint8_t>(x * 30 + 10);
    }
    screen.DrawAt(&dc, 0, 0);
    const auto surface = PaletteDisplay::Instance().GetSurface();
    for (int32_t x = 0; x < 8; ++x) {
        EXPECT_EQ(surface.bits[x], x * 30 + 10);
    }
}

TEST_F(XPaletteServiceTest, TheProgramHasOneService) {
    EXPECT_EQ(&GetPaletteService(), &GetPaletteService());
}
