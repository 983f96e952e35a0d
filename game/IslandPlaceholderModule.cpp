/*
 * Shows a picture with four captions and turns a click into a module change. Initialize sets the
 * background and has the pane draw its captions on the animation layer; a press is later mapped to
 * a strip by position and its module number goes to the application. Captions and module numbers
 * are parallel tables with one index, so both must keep the same order.
 */
#include "game/IslandPlaceholderModule.h"

#include "framework/core/XApplication.h"
#include "framework/core/XEvent.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/display/XTopPane.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XFontSpec.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPixelMapDrawer.h"

#include <memory>

namespace {

const XRect kScreen(0, 0, 640, 480);
constexpr int32_t kLabelHeight = 40;
constexpr int32_t kCentred = 1 | 4; // DT_CENTER | DT_VCENTER
constexpr int32_t kStripModules[IslandPlaceholderPane::kStripCount] = {70000, 60000, 10000, 50000};
constexpr const char *kStripNames[IslandPlaceholderPane::kStripCount] = {"Clue Central", "Air Show",
                                                                         "Stadium", "Rebus"};

} // namespace

IslandPlaceholderPane::IslandPlaceholderPane(XPane *parent, const XRect &bounds)
    : FarwindPane(parent, bounds) {}

// The multiplication comes before the division, so nothing is lost to rounding: in a pane 640
// wide, x = 320 gives 320 * 4 / 640 = 2, module 10000, and x = 639 gives 3. The width test guards
// the division.
int32_t IslandPlaceholderPane::ModuleAt(const XPoint &point) const {
    const XRect bounds = GetLocalBounds();
    if (!bounds.Contains(point) || bounds.Width() <= 0) {
        return 0;
    }
    return kStripModules[point.x * kStripCount / bounds.Width()];
}

void IslandPlaceholderPane::ShowLabels(XAnimationLayer *layer) {
    const XRect bounds = GetLocalBounds();
    if (layer == nullptr || bounds.Width() <= 0) {
        return;
    }
    // The pointer holds the map while it is drawn on; release then hands it to the animation.
    auto map = std::make_unique<XPixelMap>(XSize(bounds.Width(), kLabelHeight));
    XPixelMapDrawer drawer(*map);
    drawer.FillRect(XRect(0, 0, bounds.Width(), kLabelHeight), XRGBColor(0, 0, 0));
    const XTextSpec style(XFontSpec(XString("Arial"), 18, XFontSpec::kBold),
                          XRGBColor(255, 255, 255), kCentred);
    const int32_t strip = bounds.Width() / kStripCount;
    for (int32_t i = 0; i < kStripCount; ++i) {
        drawer.DrawText(kStripNames[i], XRect(i * strip, 0, (i + 1) * strip, kLabelHeight), style);
    }
    // The layer owns what is made on it.
    auto *labels = new XPixMapAnimation(map.release(), true, layer);
    // Puts the captions on the pane's lower edge, at y = 440 when it is 480 high.
    labels->MoveTo(XPoint(0, bounds.Height() - kLabelHeight));
}

int IslandPlaceholderPane::HandleMouseDown(const XEvent &event) {
    const int32_t moduleId = ModuleAt(event.GetWhere());
    XApplication *app = XApplication::GetApplication();
    if (moduleId != 0 && app != nullptr) {
        app->GoToModule(moduleId);
    }
    // The press counts as handled even when it hit no strip.
    return 1;
}

IslandPlaceholderModule::IslandPlaceholderModule(XWindow *window)
    : CTextModule(window, kModuleId) {}

XLayerPane *IslandPlaceholderModule::CreatePane(XTopPane *topPane) {
    pane_ = new IslandPlaceholderPane(topPane, kScreen);
    SetPane(pane_);
    return pane_;
}

XColorTable *IslandPlaceholderModule::CreatePalette() {
    return new XColorTable(kIslandColours);
}

void IslandPlaceholderModule::Initialize() {
    CTextModule::Initialize();
    if (XBackgroundLayer *background = GetLayers().background) {
        background->SetPictureID(kIslandPicture);
    }
    if (pane_ != nullptr) {
        pane_->ShowLabels(GetAnimationLayer());
    }
}
