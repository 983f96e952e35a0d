#include "apps/harrowmere/HarrowmereApp.h"

#include "apps/harrowmere/SampleModule.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XString.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XOrbFetcher.h"

#include <cstdio>
#include <string>

HarrowmereApp::~HarrowmereApp() {
    if (GetApplication() == this) {
        Finish();
    }
}

void HarrowmereApp::Startup() {
    XApplication::Startup();
    ReportArchive();
    nonAmerican_ = 0;
    if (FindResourceInChain(kTextType, kLanguageText) != 0) {
        const XString text = ResourceToXString(kTextType, kLanguageText);
        nonAmerican_ = text == XString("AMERICAN") ? 0 : 1;
        std::printf("Language text %d: \"%s\" (%s edition)\n", kLanguageText, text.CStr(),
                    nonAmerican_ != 0 ? "non-American" : "American");
    }
    GoToModule(kIslandModule);
}

void HarrowmereApp::ReportArchive() {
    auto *archive = dynamic_cast<XOrbFetcher *>(GetResourceFetcherAt(0));
    if (archive == nullptr) {
        return;
    }
    std::printf("Opened %s: %d resources\n", archive->GetArchive()->GetPathText().c_str(),
                archive->GetEntryCount());
    for (int32_t i = 0; i < archive->GetEntryCount(); ++i) {
        const SOrbEntry &entry = archive->GetEntryAt(i);
        std::printf("  '%s' %d, %d bytes\n", FourCharCodeToText(entry.type).c_str(), entry.id,
                    entry.size);
    }
}

XModule *HarrowmereApp::CreateModule(XWindow *window, int32_t moduleId) {
    if (moduleId == kIslandModule) {
        return new SampleModule(window, moduleId);
    }
    return nullptr;
}

void HarrowmereApp::ShowMessage(const XString &text) {
    std::fprintf(stderr, "harrowmere: %s\n", text.CStr());
    XApplication::ShowMessage(text);
}
