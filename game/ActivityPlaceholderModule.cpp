/*
 * Shows a caption in white on a black 640 by 480 screen and goes to the island module on a mouse
 * or key press. CreatePane makes the pane and keeps it in pane_, which Initialize needs to have
 * the caption put on the animation layer.
 */
#include "game/ActivityPlaceholderModule.h"

#include "framework/core/XApplication.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/display/XTopPane.h"
#include "framework/media/XFontSpec.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPixelMapDrawer.h"

#include <memory>

namespace {

const XRect kScreen(0, 0, 640, 480);
constexpr int32_t kCentred = 1 | 4; // DT_CENTER | DT_VCENTER

} // namespace

// Gives null when either side is zero or negative, so callers must test the result. The text
// rectangle is in the map's own coordinates.
std::unique_ptr<XPixelMap> MakeCaptionMap(const XSize &size, const XString &caption, const XRect &where) {
    if (size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    auto map = std::make_unique<XPixelMap>(size);
    XPixelMapDrawer drawer(*map);
    drawer.FillRect(XRect(0, 0, size.width, size.height), XRGBColor(0, 0, 0));
    const XTextSpec style(XFontSpec(XString("Arial"), 28, XFontSpec::kBold),
                          XRGBColor(255, 255, 255), kCentred);
    drawer.DrawText(caption.CStr(), where, style);
    return map;
}

ActivityPlaceholderPane::ActivityPlaceholderPane(XPane *parent, const XRect &bounds,
                                                 const XString &caption)
    : FarwindPane(parent, bounds), caption_(caption) {}

void ActivityPlaceholderPane::ShowCaption(XAnimationLayer *layer) {
    const XRect bounds = GetLocalBounds();
    std::unique_ptr<XPixelMap> map =
        MakeCaptionMap(XSize(bounds.Width(), bounds.Height()), caption_, bounds);
    // The map is released only when there is a layer to take it; otherwise the unique_ptr frees it
    // here.
    if (map != nullptr && layer != nullptr) {
        // The layer owns what is made on it, and the animation its map.
        new XPixMapAnimation(map.release(), true, layer);
    }
}

int ActivityPlaceholderPane::HandleMouseDown(const XEvent &) {
    return GoToIsland();
}

int ActivityPlaceholderPane::HandleKeyDown(XEvent *) {
    return GoToIsland();
}

// Shared by both input handlers, and returns 1 even when there is no application to switch
// modules.
int ActivityPlaceholderPane::GoToIsland() {
    if (XApplication *app = XApplication::GetApplication()) {
        app->GoToModule(kIslandModule);
    }
    return 1;
}

ActivityPlaceholderModule::ActivityPlaceholderModule(XWindow *window, int32_t moduleId,
                                                     const char *name)
    : CTextModule(window, moduleId), name_(name) {}

XLayerPane *ActivityPlaceholderModule::CreatePane(XTopPane *topPane) {
    pane_ = new ActivityPlaceholderPane(topPane, kScreen, name_);
    SetPane(pane_);
    return pane_;
}

void ActivityPlaceholderModule::Initialize() {
    CTextModule::Initialize();
    // Without a pane from CreatePane there is nothing to draw on, so the caption is skipped.
    if (pane_ != nullptr) {
        pane_->ShowCaption(GetAnimationLayer());
    }
}
