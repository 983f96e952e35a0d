#include "framework/media/XMediaServices.h"

#include "framework/media/ResourceChain.h"
#include "framework/media/ScreenFader.h"
#include "framework/media/XAnimSetRef.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPaletteService.h"
#include "framework/media/XSpriteMemberStore.h"
#include "framework/media/XSpriteRef.h"

#include <algorithm>
#include <array>

namespace {

class MediaScreenFade final : public MScreenFade {
public:
    // The framework window is the main frame's active view.
    explicit MediaScreenFade(int32_t ms) : fader_(nullptr, ms) {}
    bool HasPaletteFader() const override { return fader_.GetFader() != nullptr; }
    void SetRestoreColors(const XColorTable &table) override {
        if (CPalFader *fader = fader_.GetFader()) {
            fader->SetRestoreColors(table.GetEntries(), table.GetCount());
        }
    }

private:
    ScreenFader fader_;
};

void Install(const std::array<XRGBColor, 256> &colors) {
    GetPaletteService().InstallPalette(colors.data(), true);
}

} // namespace

void XMediaServices::OpenArchive(const XFileSpec &path) {
    AddResourceFetcher(MakeOrbFetcher(path));
}

// Sprite sets load their members as sprites from here on.
void XMediaServices::RegisterImageReaders() {
    RegisterStandardImageReaders();
    XSpriteSetRef::SetMemberStore(&GetSpriteMemberStore());
}

void XMediaServices::ReleaseAllFetchers() {
    ReleaseAllResourceFetchers();
}

void XMediaServices::SetImageColorTranslation(bool on) {
    EnableColorTranslation(on);
}

std::unique_ptr<MScreenFade> XMediaServices::BeginScreenFade(XWindow *, int32_t ms) {
    return std::make_unique<MediaScreenFade>(ms);
}

XColorTable *XMediaServices::NewSystemColorTable() {
    return new XColorTable();
}

void XMediaServices::DeleteColorTable(XColorTable *table) {
    std::unique_ptr<XColorTable> gone(table);
}

bool XMediaServices::SameColors(const XColorTable &a, const XColorTable &b) {
    return a == b;
}

// A table of fewer than 256 colours leaves the rest of the palette black.
void XMediaServices::InstallDisplayPalette(const XColorTable &table) {
    std::array<XRGBColor, 256> colors{};
    if (const XRGBColor *entries = table.GetEntries()) {
        std::copy(entries, entries + table.GetCount(), colors.begin());
    }
    Install(colors);
}

void XMediaServices::InstallBlackPalette() {
    Install({});
}

void XMediaServices::UseAppPaletteForDisplay() {
    CPalId *palette = &GetPaletteService().GetPalette();
    SetDisplayPalette(palette);
    SetCurrentPalette(palette);
}

// Sounds and sprites first (their copies may be all that uses a set), then the sets, then every
// fetcher's cache.
void XMediaServices::ReleaseModuleCaches() {
    GetMemberCopyStore().ReleaseUnused();
    ReleaseUnusedSprites();
    ReleaseUnusedSets();
    ReleaseUnusedResources();
}
