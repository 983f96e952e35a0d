/*
 * Supplies a pane, a picture and a palette to the module framework, then reports them in Start.
 * The picture and the palette are separate resources, and the report reads the colour count from
 * the module's current table.
 */
#include "apps/harrowmere/SampleModule.h"

#include "framework/core/XApplication.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XTopPane.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"

#include <cstdio>
#include <memory>

XLayerPane *SampleModule::CreatePane(XTopPane *topPane) {
    return new XLayerPane(topPane, XRect(0, 0, 640, 480));
}

// The picture goes on the bottom layer, under the static and animation layers.
void SampleModule::Initialize() {
    // Follows GetBelow down from the animation layer until no layer lies beneath. With no
    // animation layer the pointer stays null, the cast below yields null too, and no picture is
    // set.
    XLayer *layer = GetAnimationLayer();
    while (layer != nullptr && layer->GetBelow() != nullptr) {
        layer = layer->GetBelow();
    }
    if (auto *background = dynamic_cast<XBackgroundLayer *>(layer)) {
        background->SetPictureID(kIslandPicture);
    }
}

XColorTable *SampleModule::CreatePalette() {
    return new XColorTable(kIslandColours);
}

void SampleModule::Start() {
    XModule::Start();
    std::printf("Opened module %d (\"%s\"), standing in for the island\n", GetModuleId(),
                GetName().CStr());
    if (const XColorTable *colours = GetColorTable()) {
        std::printf("  display palette: %d colours from 'PAL ' %d\n", colours->GetCount(),
                    kIslandColours);
    }
    // A local copy loaded only to read its size; it is destroyed when Start returns and is not the
    // one the background shows.
    XPixelMap picture(kIslandPicture);
    std::printf("  picture %d: %d x %d pixels, decoded\n", kIslandPicture,
                picture.GetBounds().Width(), picture.GetBounds().Height());
    std::printf("The island and the activities are not built yet; close the window to quit.\n");
    std::fflush(stdout);
}
