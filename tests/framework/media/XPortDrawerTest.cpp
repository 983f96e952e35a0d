/*
 * Draws with XPortDrawer on a 40 by 30 palette screen held in memory and reads the resulting pixel
 * indexes back. The drawer gets its context from a pane, from a window or directly from the test,
 * and the fixture's helpers turn parts of the shared screen into text or counts that can be
 * compared. The fixture resets the screen around each test, because the counts take untouched
 * pixels to be 0. Two tests also need the CDibG display, which they set up before drawing a pixel
 * map and reset at the end.
 */
#include "framework/media/XPortDrawer.h"

#include "framework/core/XException.h"
#include "framework/media/CDibG.h"
#include "framework/media/CPalId.h"
#include "framework/media/CRegion.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XFontSpec.h"
#include "platform/DeviceContext.h"
#include "platform/PaletteDisplay.h"

#include "framework/media/XPixelMap.h"

#include "tests/framework/media/GreyDisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using platform::PaletteDisplay;

namespace {

constexpr uint8_t kRedIndex = 249; // the static red of the screen

// A window over the screen that counts the contexts it lends.
class TestWindow : public MDrawingWindow {
public:
    // Every call lends the address of the same member, so a test can tell by pointer whether a
    // drawer uses this window's context, and the two counters show whether loans and returns
    // balance.
    platform::DeviceContext *GetDC() override {
        ++lent;
        return &dc;
    }
    void ReleaseDC(platform::DeviceContext *given) override {
        EXPECT_EQ(given, &dc);
        ++returned;
    }
    XSize GetClientSize() override { return XSize(40, 30); }

    platform::DeviceContext dc;
    int lent = 0;
    int returned = 0;
};

// Joins a window with an origin that the test picks. The window may be null, which stands for a
// pane that is not in any window.
class TestPane : public MDrawingPane {
public:
    TestPane(MDrawingWindow *window, XPoint origin) : window_(window), origin_(origin) {}
    MDrawingWindow *GetDrawingWindow() override { return window_; }
    XPoint GetWindowOrigin() override { return origin_; }

private:
    MDrawingWindow *window_;
    XPoint origin_;
};

class XPortDrawerTest : public ::testing::Test {
protected:
    void SetUp() override { PaletteDisplay::Instance().Reset(40, 30); }
    void TearDown() override { PaletteDisplay::Instance().Reset(); }

    static uint8_t Screen(int x, int y) {
        const platform::Surface8 s = PaletteDisplay::Instance().GetSurface();
        // Rows are pitch bytes apart, which need not equal the width, so the row offset uses the
        // pitch.
        return s.bits[y * s.pitch + x];
    }
    // '#' for red, '.' for black, '?' for anything else, over a part of the screen.
    static std::vector<std::string> Picture(int x0, int y0, int w, int h) {
        std::vector<std::string> rows;
        for (int y = y0; y < y0 + h; ++y) {
            std::string row;
            for (int x = x0; x < x0 + w; ++x) {
                row += Screen(x, y) == kRedIndex ? '#' : (Screen(x, y) == 0 ? '.' : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The loops are fixed to the 40 by 30 size that SetUp gives the screen; change both together.
    static int Count(uint8_t value) {
        int n = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                n += Screen(x, y) == value;
            }
        }
        return n;
    }
};

using Rows = std::vector<std::string>;

} // namespace

TEST_F(XPortDrawerTest, BorrowsTheWindowsContextAndSetsUpForThePane) {
    TestWindow window;
    {
        // The inner scope destroys the drawer before the counters are read, since the context goes
        // back when the drawer dies.
        TestPane pane(&window, XPoint(5, 7));
        XPortDrawer drawer(&pane);
        EXPECT_EQ(drawer.GetDC(), &window.dc);
        EXPECT_EQ(drawer.GetOrigin(), XPoint(5, 7));
        EXPECT_EQ(drawer.GetSize(), XSize(40, 30));
        drawer.FillRect(XRect(0, 0, 2, 1), kRed);
        // With the origin at (5, 7) the 2 by 1 rectangle covers x 5 and 6 of row 7. The picture
        // starts at x 4, so one black pixel shows on either side.
        EXPECT_EQ(Picture(4, 7, 4, 1), Rows{".##."});
    }
    EXPECT_EQ(window.lent, 1);
    EXPECT_EQ(window.returned, 1);

    TestPane orphan(nullptr, XPoint(1, 1));
    XPortDrawer none(&orphan); // no window: no context, and nothing drawn
    EXPECT_EQ(none.GetDC(), nullptr);
    none.FillRect(XRect(0, 0, 40, 30), kRed);
    // The two red pixels are those of the first fill; had the orphan's fill been drawn, the count
    // would be 1200.
    EXPECT_EQ(Count(kRedIndex), 2);

    platform::DeviceContext own;
    {
        XPortDrawer drawer(&own, nullptr); // the creator's context is not given back
        EXPECT_EQ(drawer.GetSize(), XSize(40, 30));
        // The viewport origin has to be set before the drawer is made, because the check expects
        // the drawer to report what it found in the context.
        window.dc.SetViewportOrg(3, 4);
        XPortDrawer fader(&window);
        EXPECT_EQ(fader.GetOrigin(), XPoint(3, 4)); // no origin of its own
    }
    // One return comes from the pane's drawer and one from the window's; the drawer on the test's
    // own context adds none.
    EXPECT_EQ(window.returned, 2);
}

TEST_F(XPortDrawerTest, ShapesBecomeRegionsFilledAndFramedInTheColour) {
    platform::DeviceContext dc;
    XPortDrawer drawer(&dc, nullptr);
    // The rectangle is 8 wide and 9 high. Sides 2 thick and bars 3 thick leave a hole of 4 by 3,
    // at x 3 to 6 and y 4 to 6.
    drawer.FrameRect(XRect(1, 1, 9, 10), kRed, XPoint(2, 3));
    EXPECT_EQ(Picture(0, 0, 10, 11), (Rows{"..........", ".########.", ".########.", ".########.",
                                           ".##....##.", ".##....##.", ".##....##.", ".########.",
                                           ".########.", ".########.", ".........."}));
    // The end point is not painted: from x 12 to 17 gives the five pixels 12 to 16, and the sixth
    // stays black.
    drawer.DrawLine({12, 0}, {17, 0}, kRed);
    EXPECT_EQ(Picture(12, 0, 6, 1), Rows{"#####."});
    drawer.FillOval(XRect(20, 0, 25, 5), kWhite, XDrawer::kXorMode); // the mode is not used
    EXPECT_EQ(Screen(22, 2), 255);
    EXPECT_EQ(Screen(20, 0), 0);
    drawer.FrameRoundRect(XRect(26, 0, 36, 8), 4, 4, kRed);
    EXPECT_EQ(Screen(26, 0), 0); // the corner is rounded off
    EXPECT_EQ(Screen(26, 4), kRedIndex);
    EXPECT_EQ(Screen(30, 4), 0);

    // Ovals far larger than the screen are made only over the rows the screen shows.
    drawer.SetOrigin({0, 10});
    // The sides are 2,000,000,000 long, which still fits a signed 32-bit integer. The centre falls
    // on the origin, device (0, 10), so the whole screen lies inside the oval and the fill turns
    // all 1200 pixels white.
    const XRect huge(-1000000000, -1000000000, 1000000000, 1000000000);
    drawer.FrameOval(huge, kRed, XPoint(3, 3)); // its frame lies far off the screen
    drawer.FillOval(huge, kWhite);
    EXPECT_EQ(Count(255), 40 * 30);
}

TEST_F(XPortDrawerTest, ClipsLiveInTheContext) {
    platform::DeviceContext dc;
    XPortDrawer drawer(&dc, nullptr);
    CRegion region;
    drawer.GetClip(region);
    EXPECT_FALSE(region.HasHandle()); // no clip region: none
    EXPECT_TRUE(drawer.RectVisible(XRect(30, 20, 50, 50)));

    drawer.SetClipRect(XRect(0, 0, 10, 10));
    drawer.ExcludeClipRect(XRect(2, 2, 4, 4));
    drawer.GetClip(region);
    ASSERT_TRUE(region.HasHandle());
    // Cutting a hole leaves the bounds as they were, so the hole has to be tested point by point.
    EXPECT_EQ(region.GetBounds(), XRect(0, 0, 10, 10));
    EXPECT_FALSE(region.ContainsPoint(3, 3));
    EXPECT_FALSE(drawer.PointVisible({3, 3}));
    EXPECT_TRUE(drawer.PointVisible({5, 5}));
    drawer.FillRect(XRect(0, 0, 40, 30), kRed);
    // The fill asks for the whole screen, but the clip lets through 10 * 10 pixels less the 2 * 2
    // hole, which is 96.
    EXPECT_EQ(Count(kRedIndex), 96);

    drawer.SetOrigin({5, 0});
    // The clip stays put on the device while the origin moves, so its logical left edge becomes 0
    // - 5 = -5 and its right edge 10 - 5 = 5.
    EXPECT_EQ(drawer.GetClipBox(), XRect(-5, 0, 5, 10));
    drawer.IntersectClipRect(XRect(0, 0, 2, 2)); // logical: device (5, 0, 7, 2)
    EXPECT_EQ(drawer.GetClipBox(), XRect(0, 0, 2, 2));

    drawer.ClipToBounds();
    drawer.GetClip(region);
    EXPECT_FALSE(region.HasHandle());
    drawer.SetClipRgn(region); // a region without handle: no clipping
    // Unclipped, the box is the whole 40 by 30 screen seen from origin (5, 0).
    EXPECT_EQ(drawer.GetClipBox(), XRect(-5, 0, 35, 30));

    // The cast gives the null pointer the context type, so this names the constructor that takes a
    // context. Asking such a drawer for its clip throws instead of reporting that there is none.
    XPortDrawer dead(static_cast<platform::DeviceContext *>(nullptr), nullptr);
    EXPECT_THROW(dead.GetClip(region), XRangeException);
}

TEST_F(XPortDrawerTest, TextIsDrawnInTheStyleColourAndTheContextKeepsItsOwn) {
    platform::DeviceContext dc;
    // This colour differs from the red of the text style, so a DrawText that failed to restore the
    // context's colour would be noticed.
    dc.SetTextColor(0x00FF00);
    XPortDrawer drawer(&dc, nullptr);
    drawer.DrawText("Hi", XRect(2, 2, 38, 28), XTextSpec(XFontSpec("Arial", 14, 1), kRed));
    EXPECT_EQ(dc.GetTextColor(), 0x00FF00u);
    const int red = Count(kRedIndex);
    EXPECT_GT(red, 20);
    // Red and black together account for all 1200 pixels, so the text has neither blended edges
    // nor a background in a third colour.
    EXPECT_EQ(red + Count(0), 40 * 30);
    drawer.DrawText("", XRect(0, 0, 40, 30), XTextSpec());
    drawer.DrawText(nullptr, XRect(0, 0, 40, 30), XTextSpec());
    EXPECT_EQ(Count(kRedIndex), red);
}

TEST_F(XPortDrawerTest, PixelMapsAreDrawnByTheirBuffer) {
    CDibG::InitDisplay(nullptr);
    CPalId palette;
    platform::DeviceContext dc;
    testsupport::InstallGreyDisplay(palette, dc);

    XPixelMap map(XSize(4, 4));
    {
        // Pixel addresses are taken while the lock is held, and the scope ends the lock before the
        // map is drawn.
        XLocker lock(map);
        for (int y = 0; y < 4; ++y) {
            std::memset(map.GetPixelAddress(0, y), 40 + y, 4);
        }
    }
    XPortDrawer drawer(&dc, nullptr);
    drawer.SetOrigin({10, 10});
    drawer.DrawPixelMapAt({1, 1}, map, nullptr, 0);
    // Origin (10, 10) plus position (1, 1) puts the map's first pixel at (11, 11) and its last at
    // (14, 14), with the index of its own row, 40 and 43. The pixel at x 15 is just past the right
    // edge.
    EXPECT_EQ(Screen(11, 11), 40);
    EXPECT_EQ(Screen(14, 14), 43);
    EXPECT_EQ(Screen(15, 14), 0);
    // The palette is a local object, so it is withdrawn as display palette before it goes out of
    // scope.
    SetDisplayPalette(nullptr);
    CDibG::ResetDisplay();
}

// A transparent draw lets what is on the context show through the map's 0 pixels, at its own
// size and stretched; an opaque draw covers them.
TEST_F(XPortDrawerTest, TransparentPixelMapsLeaveTheContextUnderTheirZeroPixels) {
    CDibG::InitDisplay(nullptr);
    XPixelMap map(XSize(2, 2));
    {
        XLocker lock(map);
        map.GetPixelAddress(0, 0)[0] = 200;
        map.GetPixelAddress(0, 0)[1] = 0;
        map.GetPixelAddress(0, 1)[0] = 0;
        map.GetPixelAddress(0, 1)[1] = 200;
    }
    struct Case {
        uint32_t flags;
        XRect dest;
        Rows expected; // '#' the map's colour, '.' its 0, 'o' the context's fill
    };
    // The map holds 200 on one diagonal and 0 on the other. At its own size it covers x 1 and 2;
    // stretched to width 4 each of its columns becomes two, so the top row reads "##" and then two
    // pixels of the fill. The third row lies below every destination and keeps the fill.
    const Case cases[] = {
        {0, XRect(1, 0, 3, 2), {"o#.o", "o.#o", "oooo"}},
        {CDibG::kTransparent, XRect(1, 0, 3, 2), {"o#oo", "oo#o", "oooo"}},
        {CDibG::kTransparent, XRect(0, 0, 4, 2), {"##oo", "oo##", "oooo"}},
    };
    for (const Case &c : cases) {
        // The context draws straight into this vector, which is declared first so that it outlives
        // the context. The fill 77 occurs nowhere in the map, so an untouched pixel cannot be
        // mistaken for a drawn one.
        std::vector<uint8_t> pixels(4 * 3, 77);
        platform::DeviceContext dc(platform::Surface8{pixels.data(), 4, 3, 4});
        XPortDrawer drawer(&dc, nullptr);
        drawer.CopyPixMap(map, XRect(0, 0, 2, 2), c.dest, nullptr, c.flags);
        Rows got;
        for (int y = 0; y < 3; ++y) {
            std::string row;
            for (int x = 0; x < 4; ++x) {
                const uint8_t v = pixels[static_cast<size_t>(y * 4 + x)];
                row += v == 200 ? '#' : (v == 0 ? '.' : (v == 77 ? 'o' : '?'));
            }
            got.push_back(row);
        }
        EXPECT_EQ(got, c.expected) << "flags " << c.flags << " width " << c.dest.Width();
    }
    CDibG::ResetDisplay();
}
