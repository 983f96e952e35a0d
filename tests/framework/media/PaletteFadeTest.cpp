/*
 * Runs palette fades against a headless display and a clock that the tests control, checking
 * colours and exact elapsed milliseconds. CPalAnim moves the free palette entries towards target
 * colours in 101 steps, 0 to 100, and sets its pace from the time the first step took. CPalFader
 * fades out when constructed and restores when destroyed, and ScreenFader adds blanking and a
 * window repaint, which is why the tests put faders in inner scopes and check again after them.
 * The display and the refresh roots are shared by the whole process, so the fixtures reset them.
 */
#include "framework/media/CPalAnim.h"
#include "framework/media/CPalFader.h"
#include "framework/media/CPalId.h"
#include "framework/media/ScreenFader.h"
#include "framework/media/XPaletteService.h"
#include "platform/HeadlessHost.h"
#include "platform/PaletteDisplay.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <vector>

using platform::PaletteDisplay;
using platform::PaletteEntry;

namespace {

// Entry i is (i, 255 - i, 7): every free entry differs from black.
std::vector<XRGBColor> Colours() {
    std::vector<XRGBColor> colors(256);
    for (int i = 0; i < 256; ++i) {
        colors[i] = XRGBColor(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7);
    }
    return colors;
}

class PaletteFadeTest : public testing::Test {
protected:
    PaletteFadeTest() {
        PaletteDisplay::Instance().Reset(8, 4);
        const std::vector<XRGBColor> colors = Colours();
        std::vector<uint8_t> rgb;
        for (const XRGBColor &c : colors) {
            rgb.insert(rgb.end(), {c.GetRed(), c.GetGreen(), c.GetBlue()});
        }
        palette_.SetRGBColors(rgb.data());
        dc_.SelectPalette(palette_.GetHandle(), false);
        // The palette has to be selected into the context before it is realised, which is what
        // brings its colours to the screen.
        dc_.RealizePalette();
    }
    ~PaletteFadeTest() override { PaletteDisplay::Instance().Reset(); }

    // Reads the logical palette, not the screen's; the system palette is checked separately.
    PaletteEntry Entry(uint32_t i) const {
        PaletteEntry e;
        palette_.GetPaletteEntries(i, 1, &e);
        return e;
    }

    platform::HeadlessHost host_;
    CPalId palette_;
    platform::DeviceContext dc_;
};

struct InterpolateCase {
    int32_t step;
    uint8_t from;
    uint8_t to;
    uint8_t expected;
};

TEST(CPalAnimInterpolateTest, RoundsToNearestAndHoldsTheStepToItsRange) {
    // The step is a percentage and the change is rounded, not the result: half of 255 is 127.5,
    // taken as 128, so rising gives 0 + 128 = 128 and falling gives 255 - 128 = 127. Steps -5 and
    // 150 are held to 0 and 100.
    const InterpolateCase cases[] = {{50, 0, 255, 128},   {50, 255, 0, 127}, {0, 10, 200, 10},
                                     {100, 10, 200, 200}, {-5, 10, 200, 10}, {150, 10, 200, 200},
                                     {33, 0, 100, 33},    {1, 0, 50, 1}};
    // Interpolation works on its arguments alone, so no palette is needed.
    CPalAnim anim(nullptr, 500, false);
    for (const InterpolateCase &c : cases) {
        const PaletteEntry from{c.from, c.from, c.from, 5};
        const PaletteEntry to{c.to, 0, c.to, 1};
        PaletteEntry out{};
        anim.Interpolate(c.step, 0, 1, &from, &to, &out);
        EXPECT_EQ(out.red, c.expected) << "step " << c.step << " from " << int{c.from};
        EXPECT_EQ(out.flags, 0) << "flags are not touched";
    }
}

TEST_F(PaletteFadeTest, FadeTouchesOnlyTheFreeEntries) {
    CPalAnim anim(&palette_, 500, false);
    std::vector<PaletteEntry> black(256, PaletteEntry{0, 0, 0, platform::PC_RESERVED});
    // Entries 0 to 4 lie within the static colours at the low end; those occupy 0 to 9 and 246 to
    // 255, which leaves 10 to 245 to fade.
    EXPECT_FALSE(anim.FadeTo(&dc_, black.data(), 0, 5)) << "only reserved entries: nothing";
    const PaletteEntry before3 = Entry(3);
    const PaletteEntry before246 = Entry(246);
    EXPECT_EQ(Entry(12).red, 12);

    EXPECT_TRUE(anim.FadeTo(&dc_, black.data(), 0, 256));
    EXPECT_EQ(Entry(3), before3) << "static colours stay";
    EXPECT_EQ(Entry(10).red, 0);
    EXPECT_EQ(Entry(245).green, 0);
    EXPECT_EQ(Entry(246), before246);
    EXPECT_EQ(PaletteDisplay::Instance().SystemPalette()[100], (PaletteEntry{0, 0, 0, 0}))
        << "the screen follows the animated palette";
}

TEST_F(PaletteFadeTest, WithoutPaletteDeviceNothingFades) {
    PaletteDisplay::Instance().SetPaletteDevice(false);
    CPalAnim anim(&palette_, 500, false);
    std::vector<PaletteEntry> black(256);
    EXPECT_FALSE(anim.FadeTo(&dc_, black.data(), 0, 256));
    EXPECT_FALSE(anim.FadeTo(nullptr, black.data(), 0, 256));
    EXPECT_EQ(Entry(100).red, 100);
}

// Takes `firstStepMs` over its first interpolation, as a slow machine would.
class SlowFirstStep : public CPalAnim {
public:
    SlowFirstStep(platform::CPalette *palette, uint32_t firstStepMs, platform::HeadlessHost &host)
        : CPalAnim(palette, 500, false), firstStepMs_(firstStepMs), host_(host) {}
    void Interpolate(int32_t step, int32_t start, int32_t count, const PaletteEntry *from,
                     const PaletteEntry *to, PaletteEntry *out) override {
        // The delay falls inside the first interpolation, the step by which the fade measures the
        // machine.
        if (calls_++ == 0) {
            host_.Wait(firstStepMs_);
        }
        CPalAnim::Interpolate(step, start, count, from, to, out);
    }

private:
    uint32_t firstStepMs_;
    platform::HeadlessHost &host_;
    int calls_ = 0;
};

TEST_F(PaletteFadeTest, TheFirstStepPacesTheWholeFade) {
    std::vector<PaletteEntry> black(256);
    struct Case {
        uint32_t firstStepMs;
        uint32_t expectedTotal;
    };
    // 1 ms (or less) per step: 500 / (100 x 1) = 5 ms after each of the 101 steps. 3 ms: 1 ms
    // per step. 6 ms or more: no waits at all.
    for (const Case c : {Case{0, 505}, Case{1, 506}, Case{3, 104}, Case{6, 6}, Case{20, 20}}) {
        SlowFirstStep anim(&palette_, c.firstStepMs, host_);
        const uint32_t start = host_.Now();
        // The total is the first step's time plus 101 waits: 3 + 101 * 1 = 104. At 6 ms, 500 / 600
        // is 0 in whole numbers, so just the 6 remains. Later cases fade from black to black and
        // still take their full time.
        anim.FadeTo(&dc_, black.data(), 0, 256);
        EXPECT_EQ(host_.Now() - start, c.expectedTotal) << "first step " << c.firstStepMs;
    }
}

// A host whose first busy wait overruns by 3 ms.
class OverrunningHost : public platform::Host {
public:
    // Replaces the fixture's host for as long as this object lives, and the destructor puts that
    // one back, so each pass of the loop below starts with a fresh overrun.
    OverrunningHost() { previous_ = platform::SetHost(this); }
    ~OverrunningHost() override { platform::SetHost(previous_); }
    void PostMessage(uint32_t, uint32_t, int32_t) override {}
    bool HasMainWindow() const override { return true; }
    bool IsMainWindowActive() const override { return true; }
    void RequestPresent() override {}
    void Quit(int) override {}
    // The first wait takes 3 ms too long and later ones are exact.
    void Wait(uint32_t ms) override { clock.Advance(ms + (waits++ == 0 ? 3 : 0)); }

    testsupport::TestClock clock;
    int waits = 0;

private:
    platform::Host *previous_ = nullptr;
};

TEST_F(PaletteFadeTest, CatchUpTakesAnOverrunOffTheNextWait) {
    std::vector<PaletteEntry> black(256);
    for (const bool catchUp : {true, false}) {
        OverrunningHost slow;
        CPalAnim anim(&palette_, 500, false);
        anim.SetCatchUp(catchUp);
        const uint32_t start = slow.clock.Now();
        anim.FadeTo(&dc_, black.data(), 0, 256);
        // 8 ms for the first wait; with catch-up the second is 2 ms, then 99 waits of 5.
        EXPECT_EQ(slow.clock.Now() - start, catchUp ? 8u + 2u + 99u * 5u : 8u + 100u * 5u);
    }
}

TEST_F(PaletteFadeTest, FaderFadesOutAndBackToSavedOrNewColours) {
    {
        // Null target colours mean a fade to black, and construction returns with the fade
        // finished.
        CPalFader fader(&dc_, &palette_, 100, false, nullptr, 0, 256);
        EXPECT_TRUE(fader.IsFaded());
        EXPECT_EQ(Entry(100).red, 0);
    }
    EXPECT_EQ(Entry(100).red, 100);
    // The colours present before the fade come back when the fader is destroyed; green is 255 -
    // 100 = 155.
    EXPECT_EQ(Entry(100).green, 155);

    {
        CPalFader fader(&dc_, &palette_, 100, false, nullptr, 0, 256);
        std::vector<XRGBColor> grey(256, XRGBColor(90, 91, 92));
        // Replaces the saved colours as the goal of the fade back, so the palette ends grey.
        fader.SetRestoreColors(grey.data(), 256);
    }
    EXPECT_EQ(Entry(100).red, 90);
    EXPECT_EQ(Entry(100).blue, 92);
    EXPECT_EQ(Entry(5), PaletteDisplay::kStaticColors[5]) << "reserved entries are never animated";
}

TEST_F(PaletteFadeTest, FaderWithoutPaletteDeviceRestoresAtOnce) {
    PaletteDisplay::Instance().SetPaletteDevice(false);
    const uint32_t start = host_.Now();
    {
        CPalFader fader(&dc_, &palette_, 500, false, nullptr, 0, 256);
        // No fade out took place, yet the restore colours must still reach the palette.
        EXPECT_FALSE(fader.IsFaded());
        std::vector<XRGBColor> grey(256, XRGBColor(90, 91, 92));
        fader.SetRestoreColors(grey.data(), 256);
    }
    EXPECT_EQ(host_.Now(), start) << "no time passes";
    EXPECT_EQ(Entry(100).red, 90) << "the new colours are set at once";
}

// The view the fader repaints, counting its repaints.
struct CountingView : MRefreshWindow {
    // Without children or siblings a refresh ends at this window, whatever depth is asked for.
    MRefreshWindow *GetFirstChild() override { return nullptr; }
    MRefreshWindow *GetNextSibling() override { return nullptr; }
    void Invalidate(bool) override { ++invalidations; }
    void Update() override { ++updates; }
    int invalidations = 0;
    int updates = 0;
};

class ScreenFaderTest : public testing::Test {
protected:
    ScreenFaderTest() {
        PaletteDisplay::Instance().Reset(8, 4);
        const std::vector<XRGBColor> colors = Colours();
        GetPaletteService().InstallPalette(colors.data(), true);
        platform::Surface8 screen = PaletteDisplay::Instance().GetSurface();
        // Any index but 0 would do as a fill, since blanking writes 0 and must be visible.
        std::fill(screen.bits, screen.bits + screen.pitch * screen.height, uint8_t{100});
        // The frame stands for the main window and the view for the active one, so the counters
        // tell which was repainted.
        SetRefreshRoots(&frame_, &view_);
    }
    ~ScreenFaderTest() override {
        // The roots point at members of this fixture; they are cleared here, before those members
        // are destroyed.
        SetRefreshRoots(nullptr, nullptr);
        PaletteDisplay::Instance().Reset();
    }

    static uint8_t Pixel() { return PaletteDisplay::Instance().GetSurface().bits[0]; }
    static PaletteEntry System(int i) { return PaletteDisplay::Instance().SystemPalette()[i]; }

    platform::HeadlessHost host_;
    CountingView frame_;
    CountingView view_;
};

TEST_F(ScreenFaderTest, FadesToBlackBlanksAndFadesBackIn) {
    const uint32_t start = host_.Now();
    {
        ScreenFader fader(nullptr, 500);
        ASSERT_NE(fader.GetFader(), nullptr);
        EXPECT_EQ(System(100), (PaletteEntry{0, 0, 0, 0}));
        EXPECT_EQ(Pixel(), 0) << "the window is blanked";
        // 500 ms over 100 steps gives waits of 5 ms, and there are 101 of them.
        EXPECT_EQ(host_.Now() - start, 505u);
        // The repaint belongs to the fader's destruction, so none has happened yet.
        EXPECT_EQ(view_.updates, 0);
    }
    EXPECT_EQ(view_.invalidations, 1);
    EXPECT_EQ(view_.updates, 1) << "the active view is repainted while still black";
    EXPECT_EQ(frame_.updates, 0);
    EXPECT_EQ(System(100), (PaletteEntry{100, 155, 7, 0}));
    // Fading back in takes as long as fading out: 505 + 505.
    EXPECT_EQ(host_.Now() - start, 1010u);
}

TEST_F(ScreenFaderTest, AWindowGivenIsTheOneRepainted) {
    // A window passed in takes precedence over the active view registered by the fixture.
    CountingView own;
    { ScreenFader fader(&own, 100); }
    EXPECT_EQ(own.updates, 1);
    EXPECT_EQ(view_.updates, 0);
}

TEST_F(ScreenFaderTest, OnATrueColourDisplayNothingHappens) {
    PaletteDisplay::Instance().SetPaletteDevice(false);
    const uint32_t start = host_.Now();
    {
        ScreenFader fader(nullptr, 500);
        // With no palette to animate no inner fader is made, and blanking, waiting and repainting
        // are skipped along with it.
        EXPECT_EQ(fader.GetFader(), nullptr);
        EXPECT_EQ(Pixel(), 100) << "no black frame";
    }
    EXPECT_EQ(host_.Now(), start) << "no delay";
    EXPECT_EQ(view_.updates, 0);
}

} // namespace
