#include "apps/harrowmere/SampleModule.h"

#include "framework/core/XApplication.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XColorTable.h"

#include <cstdio>

namespace {

constexpr uint32_t kPictureType = 0x50435820; // 'PCX '
constexpr uint32_t kPaletteType = 0x50414C20; // 'PAL '
constexpr int32_t kIslandPicture = 200001;
constexpr int32_t kIslandColours = 200000;

void ReportResource(const char *what, uint32_t type, int32_t id) {
    if (FindResourceInChain(type, id) != 0) {
        std::printf("  %s: '%s' %d, %d bytes\n", what, FourCharCodeToText(type), id,
                    GetResourceSizeInChain(type, id));
    } else {
        std::printf("  %s: '%s' %d is not in the data set\n", what, FourCharCodeToText(type), id);
    }
}

} // namespace

void SampleModule::Start() {
    XModule::Start();
    std::printf("Opened module %d (\"%s\"), a stand-in for the island:\n", GetModuleId(),
                GetName().CStr());
    ReportResource("island colours", kPaletteType, kIslandColours);
    ReportResource("island picture", kPictureType, kIslandPicture);
    if (const XColorTable *colours = GetColorTable()) {
        std::printf("  display palette: %d colours installed\n", colours->GetCount());
    }
    std::printf("The island and the activities are not built yet; quitting.\n");
    if (XApplication *app = XApplication::GetApplication()) {
        app->Quit();
    }
}
