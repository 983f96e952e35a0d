/*
 * Opens and closes modules with the real media services registered as the framework's services, on
 * a headless host and an 8 by 4 palette display. The fixture swaps the services in and later puts
 * back the earlier ones, along with the global palettes and the display. One test samples the
 * system palette and the host's clock while a module opens behind its fade. The other fills the
 * caches first and checks that closing a module empties them.
 */
#include "framework/media/XMediaServices.h"

#include "framework/core/XModule.h"
#include "framework/media/CDibG.h"
#include "framework/media/MRefreshWindow.h"
#include "framework/media/ScreenFader.h"
#include "framework/media/XAnimSet.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPaletteService.h"
#include "platform/HeadlessHost.h"
#include "platform/PaletteDisplay.h"
#include "tests/framework/media/ResourceTestSupport.h"

#include <gtest/gtest.h>

using platform::PaletteDisplay;
using platform::PaletteEntry;

namespace {

// A module without panes whose colours are (i, 0, 255 - i).
class ColourModule : public XModule {
public:
    ColourModule() : XModule(nullptr, 20000) {}
    XLayerPane *CreatePane(XTopPane *) override { return nullptr; }
    XColorTable *CreatePalette() override {
        auto *table = new XColorTable();
        for (int i = 0; i < 256; ++i) {
            table->SetEntry(i,
                            XRGBColor(static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)));
        }
        return table;
    }
};

// Whether the palette was black when the window was repainted at the end of the fade.
bool gBlackAtRepaint = false;

class MediaServicesTest : public restest::ChainFixture {
protected:
    MediaServicesTest() {
        PaletteDisplay::Instance().Reset(8, 4);
        CDibG::InitDisplay(nullptr);
        previous_ = SetFrameworkServices(&services_);
    }
    // The members are destroyed after this body, so the framework stops pointing at services_
    // while it still exists.
    ~MediaServicesTest() override {
        SetFrameworkServices(previous_);
        SetDisplayPalette(nullptr);
        SetCurrentPalette(nullptr);
        CDibG::ResetDisplay();
        PaletteDisplay::Instance().Reset();
    }

    platform::HeadlessHost host_;
    XMediaServices services_;
    MFrameworkServices *previous_ = nullptr;
};

TEST_F(MediaServicesTest, AModuleOpensBehindAFadeOnItsOwnColours) {
    GetPaletteService().InstallPalette(std::vector<XRGBColor>(256, XRGBColor(9, 9, 9)).data(),
                                       true);
    gBlackAtRepaint = false;
    struct View : MRefreshWindow {
        MRefreshWindow *GetFirstChild() override { return nullptr; }
        MRefreshWindow *GetNextSibling() override { return nullptr; }
        void Invalidate(bool) override {}
        void Update() override {
            // Entry 100 is (9, 9, 9) before the open and (100, 0, 155) after it, so zeros here
            // show the faded state rather than either palette.
            gBlackAtRepaint =
                PaletteDisplay::Instance().SystemPalette()[100] == PaletteEntry{0, 0, 0, 0};
        }
    } frame, view;
    SetRefreshRoots(&frame, &view);
    ColourModule module;
    const uint32_t start = host_.Now();
    module.Open();
    // frame and view are locals, so the global roots must be cleared before they go out of scope.
    SetRefreshRoots(nullptr, nullptr);
    EXPECT_TRUE(gBlackAtRepaint) << "the new screen is painted while the palette is black";
    // 1010 ms at 5 ms a step is 202 steps, two more than the 100 + 100 that twice 500 ms would
    // give.
    EXPECT_EQ(host_.Now() - start, 1010u) << "500 ms out and 500 ms in, 5 ms a step";
    EXPECT_EQ(PaletteDisplay::Instance().SystemPalette()[100], (PaletteEntry{100, 0, 155, 0}));
    EXPECT_EQ(GetDisplayPalette(), &GetPaletteService().GetPalette());
    EXPECT_EQ(GetCurrentPalette(), &GetPaletteService().GetPalette());
    EXPECT_EQ(GetDisplayColorTable().GetEntry(100), XRGBColor(100, 0, 155));
    module.Close();
    EXPECT_EQ(module.GetColorTable(), nullptr);
}

TEST_F(MediaServicesTest, ClosingAModuleReleasesUnusedSetsAndCachedResources) {
    auto *archive = new restest::MemoryFetcher;
    // Four 32-bit fields: count, id, size, offset. The offset equals the length of the set, which
    // fits because the member is empty.
    std::string set(16, '\0');
    set[0] = 1; // one member: id 0, size 0, offset 16 (little-endian)
    set[12] = 16;
    archive->Put(restest::Code("IMG#"), 5, set);
    AddResourceFetcher(archive);
    {
        XAnimSet frames(restest::Code("IMG#"), 5);
        frames.Lock(0);
    }
    // The set stays registered although frames is gone, so closing the module has something to
    // release.
    ASSERT_EQ(XAnimSetRef::GetRegisteredCount(), 1);
    ASSERT_GT(archive->GetCachedRefCount(), 0);
    ColourModule module;
    module.SetFadeOnOpen(0);
    module.Open();
    module.Close();
    EXPECT_EQ(XAnimSetRef::GetRegisteredCount(), 0);
    EXPECT_EQ(archive->GetCachedRefCount(), 0);
    EXPECT_FALSE(GetMemberCopyStore().IsMemberLoaded(restest::Code("IMG "), 0));
}

} // namespace
