#include "apps/harrowmere/SampleModule.h"

#include "framework/core/XApplication.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"

#include <cstdio>
#include <memory>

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
    XPixelMap picture(kIslandPicture);
    std::printf("  picture %d: %d x %d pixels, decoded\n", kIslandPicture,
                picture.GetBounds().Width(), picture.GetBounds().Height());
    std::printf("The island and the activities are not built yet; quitting.\n");
    if (XApplication *app = XApplication::GetApplication()) {
        app->Quit();
    }
}
