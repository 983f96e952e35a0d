/*
 * Adds terminal reports around the game application's own steps. Startup and InstallModule run the
 * base class first and then print what it left behind: the archive, the language text, the module
 * now current. ShowMessage prints first and then passes the text on.
 */
#include "apps/harrowmere/HarrowmereApp.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/XModule.h"
#include "framework/core/XString.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "game/NavModule.h"

#include <cstdio>
#include <string>

// Finish runs only while this object is still the current application. Called from this
// destructor's body, it still reaches this class's overrides, which a base destructor would not.
HarrowmereApp::~HarrowmereApp() {
    if (GetApplication() == this) {
        Finish();
    }
}

void HarrowmereApp::Startup() {
    FFarwindApp::Startup();
    ReportArchive();
    // The text is looked up before it is loaded, so an archive without it just prints no line.
    if (FindResourceInChain(kTextType, kLanguageText) != 0) {
        const XString text = ResourceToXString(kTextType, kLanguageText);
        std::printf("Language text %d: \"%s\" (%s edition)\n", kLanguageText, text.CStr(),
                    gNonAmericanText != 0 ? "non-American" : "American");
    }
    std::fflush(stdout);
}

void HarrowmereApp::ReportArchive() {
    // Only the first fetcher in the chain is examined; if it is missing or of another kind,
    // nothing is reported.
    auto *archive = dynamic_cast<XOrbFetcher *>(GetResourceFetcherAt(0));
    if (archive == nullptr) {
        return;
    }
    std::printf("Opened %s: %d resources\n", archive->GetArchive()->GetPathText().c_str(),
                archive->GetEntryCount());
    // The verbose test sits in the loop condition, so without it only the summary line is printed.
    for (int32_t i = 0; verbose_ && i < archive->GetEntryCount(); ++i) {
        const SOrbEntry &entry = archive->GetEntryAt(i);
        std::printf("  '%s' %d, %d bytes\n", FourCharCodeToText(entry.type).c_str(), entry.id,
                    entry.size);
    }
}

void HarrowmereApp::InstallModule(XModule *module) {
    // Noted before the base call, which may replace the current module. Comparing afterwards keeps
    // a call that opened nothing new from being reported.
    XModule *const before = GetCurrentModule();
    FFarwindApp::InstallModule(module);
    XModule *const opened = GetCurrentModule();
    if (opened == nullptr || opened == before) {
        return;
    }
    std::printf("Opened module %d (\"%s\")\n", opened->GetModuleId(), opened->GetName().CStr());
    if (opened->GetModuleId() == kIslandModule) {
        if (const XColorTable *colours = opened->GetColorTable()) {
            std::printf("  display palette: %d colours from 'PAL ' %d\n", colours->GetCount(),
                        NavModule::kIslandColours);
        }
        XPixelMap picture(NavModule::kTitlePicture);
        std::printf("  picture %d: %d x %d pixels, decoded\n", NavModule::kTitlePicture,
                    picture.GetBounds().Width(), picture.GetBounds().Height());
    }
    // Output to a pipe or file is buffered, so the flush makes each report appear as the module
    // opens.
    std::fflush(stdout);
}

void HarrowmereApp::ShowMessage(const XString &text) {
    std::fprintf(stderr, "harrowmere: %s\n", text.CStr());
    XApplication::ShowMessage(text);
}
