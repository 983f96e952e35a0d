/*
 * Starts and ends the application and decides which module is on screen. A switch has two halves:
 * CreateModule makes the module and moves the current and previous ids on, and InstallModule puts
 * it in place. The old ids are kept in between, so that RestoreModuleIds can undo the switch when
 * the install fails. The module timer follows the same path, and its total is stored for the
 * signed-in child at Shutdown.
 */
#include "game/FFarwindApp.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XModule.h"
#include "framework/core/XPrefs.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XColorTable.h"
#include "game/ActivityPlaceholderModule.h"
#include "game/NavModule.h"
#include "platform/Exceptions.h"
#include "text/CTextBuffer.h"

#include <map>
#include <memory>

// Stays 0 when there is no language text; Startup sets it to 1 only when that text differs from
// "AMERICAN".
int32_t gNonAmericanText = 0;

namespace {

FFarwindApp *gFarwindApp = nullptr;
// The registered makers by module id.
std::map<int32_t, FFarwindApp::ModuleMaker> &Makers() {
    // Built on first use, so a maker can be registered during static initialisation, whatever
    // order the source files are initialised in.
    static std::map<int32_t, FFarwindApp::ModuleMaker> makers;
    return makers;
}

// The name an activity's placeholder shows; null for an id that is no activity.
const char *ActivityName(int32_t moduleId) {
    switch (moduleId) {
    case FFarwindApp::kStadiumModule:
        return "Stadium";
    case FFarwindApp::kRebusModule:
        return "Rebus";
    case FFarwindApp::kAirShowModule:
        return "Air Show";
    case FFarwindApp::kClueModule:
        return "Clue Central";
    default:
        return nullptr;
    }
}

} // namespace

FFarwindApp *GetFarwindApp() {
    return gFarwindApp;
}

FFarwindApp::FFarwindApp() {
    gFarwindApp = this;
}

FFarwindApp::FFarwindApp(const XDirSpec &dataFolder) : dataFolder_(dataFolder) {
    gFarwindApp = this;
}

FFarwindApp::~FFarwindApp() {
    if (GetApplication() == this) {
        Finish();
    }
    if (gFarwindApp == this) {
        gFarwindApp = nullptr;
    }
}

// Answers the maker that was there, so a caller can put it back later. Null removes the entry,
// after which MakeModule falls back to the placeholder for a known activity.
FFarwindApp::ModuleMaker FFarwindApp::SetModuleMaker(int32_t moduleId, ModuleMaker maker) {
    const ModuleMaker previous = GetModuleMaker(moduleId);
    if (maker != nullptr) {
        Makers()[moduleId] = maker;
    } else {
        Makers().erase(moduleId);
    }
    return previous;
}

FFarwindApp::ModuleMaker FFarwindApp::GetModuleMaker(int32_t moduleId) {
    const auto found = Makers().find(moduleId);
    return found != Makers().end() ? found->second : nullptr;
}

// Answers 0 and does nothing while adultSwitchAllowed_ is 0, the same flag that holds back
// GoToAdultOptions.
int FFarwindApp::Quit() {
    if (adultSwitchAllowed_ == 0) {
        return 0;
    }
    return XApplication::Quit();
}

void FFarwindApp::Startup() {
    XApplication::Startup();

    // The adult setting wins over the general one; a text of it that is no number leaves the
    // general one.
    try {
        LoadGamma();
    } catch (const CException &) {
        SetGamma(kGeneralDefaultGamma); // the general text is no number
    }
    const double adultGamma = CAdultPrefs().GetGamma();
    if (adultGamma > 0.0) {
        SetGamma(adultGamma);
    }

    CreateKidTracker(1);

    gNonAmericanText = 0;
    if (FindResourceInChain(kTextType, kLanguageText) != 0) {
        const CTextBuffer language(kLanguageText);
        gNonAmericanText = TextDiffers(language, "AMERICAN") ? 1 : 0;
    }

    // Posted: the island is built in the loop's first pass.
    GoToModule(kIslandModule);
}

void FFarwindApp::Shutdown() {
    XKidTracker *tracker = GetKidTracker();
    // Comes before DeleteKidTracker because it needs the tracker to tell whether a child is signed
    // in.
    if (tracker != nullptr && tracker->HasCurrentUser() != 0) {
        try {
            GetUserPrefs().SetULongPref(kMysterySection, kModuleTimeKey,
                                        static_cast<uint32_t>(moduleTimer_.GetTotal()));
        } catch (const CException &) {
            // The child's file could not be written: the rest of the shutdown still runs.
        }
    }
    DeleteKidTracker();
    XApplication::Shutdown();
}

// The order decides: the island is tested first, so a maker registered for its id is not used
// here; a registered maker wins over the placeholder; an id known to neither gives null.
XModule *FFarwindApp::MakeModule(XWindow *window, int32_t moduleId) {
    if (moduleId == kIslandModule) {
        return new NavModule(window);
    }
    if (const ModuleMaker maker = GetModuleMaker(moduleId)) {
        return maker(window);
    }
    if (const char *name = ActivityName(moduleId)) {
        return new ActivityPlaceholderModule(window, moduleId, name);
    }
    return nullptr;
}

XModule *FFarwindApp::CreateModule(XWindow *window, int32_t moduleId) {
    const int32_t current = currentModuleId_;
    const int32_t previous = previousModuleId_;
    // The ids move before MakeModule runs, so code called while the module is being made already
    // finds the new ones. Both a throw and a null result put the old pair back.
    previousModuleId_ = currentModuleId_;
    currentModuleId_ = moduleId;
    XModule *module = nullptr;
    try {
        module = MakeModule(window, moduleId);
    } catch (...) {
        currentModuleId_ = current;
        previousModuleId_ = previous;
        throw;
    }
    if (module == nullptr) {
        // No module: the current one stays, and so does everything that follows it.
        currentModuleId_ = current;
        previousModuleId_ = previous;
        return nullptr;
    }
    // From here until InstallModule ends, the switch can be undone. Going from the island to the
    // Air Show saves the island's id as the current one to return to.
    switchPending_ = true;
    savedCurrentId_ = current;
    savedPreviousId_ = previous;
    TimeModule(moduleId);
    if (moduleId == kAirShowModule) {
        ++airShowVisits_;
    }
    return module;
}

void FFarwindApp::InstallModule(XModule *module) {
    if (module == nullptr) {
        return;
    }
    XModule *const before = GetCurrentModule();
    try {
        XApplication::InstallModule(module);
    } catch (...) {
        RestoreModuleIds();
        throw;
    }
    // The base class can return without throwing and still not have switched: no module, or the
    // same one as before, counts as a failed install.
    XModule *const after = GetCurrentModule();
    if (after == nullptr || after == before) {
        RestoreModuleIds();
    }
    switchPending_ = false;
}

void FFarwindApp::RestoreModuleIds() {
    // The ids are put back at most once for each CreateModule; without a pending switch the saved
    // ids are stale and must not be used.
    if (!switchPending_) {
        return;
    }
    switchPending_ = false;
    currentModuleId_ = savedCurrentId_;
    previousModuleId_ = savedPreviousId_;
    XModule *current = GetCurrentModule();
    // The timer goes by the module really in place, not by the restored id; with none, it pauses
    // as on the island.
    TimeModule(current != nullptr ? current->GetModuleId() : kIslandModule);
}

// Time adds up across activities: going from Rebus to Stadium leaves the timer running, while Clue
// Central, the island and the adult module pause it.
void FFarwindApp::TimeModule(int32_t moduleId) {
    const bool problemActivity =
        moduleId != kIslandModule && moduleId != kClueModule && moduleId != kAdultModule;
    if (!problemActivity) {
        moduleTimer_.Pause();
    } else if (!moduleTimer_.IsRunning()) {
        moduleTimer_.Resume();
    }
}

// The app keeps ownership. The pointer is good only until KeepRunMemory stores another memory
// under the same id, which destroys this one.
FModuleRunMemory *FFarwindApp::FindRunMemory(int32_t moduleId) const {
    const auto found = runMemories_.find(moduleId);
    return found != runMemories_.end() ? found->second.get() : nullptr;
}

void FFarwindApp::KeepRunMemory(int32_t moduleId, std::unique_ptr<FModuleRunMemory> memory) {
    runMemories_[moduleId] = std::move(memory);
}

void FFarwindApp::GoToAdultOptions() {
    if (adultSwitchAllowed_ != 0) {
        GoToModule(kAdultModule);
    }
}

// ---- Free functions -------------------------------------------------------------------------

bool TextDiffers(const CTextBuffer &text, const char *string) {
    return text.TextDiffers(string);
}
