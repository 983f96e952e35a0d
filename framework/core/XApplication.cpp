#include "framework/core/XApplication.h"

#include "framework/core/MFrameworkServices.h"
#include "framework/core/XCommandQueue.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XModule.h"
#include "framework/core/XReanimator.h"
#include "framework/core/XTimerMgr.h"
#include "framework/core/ZReadStreamThread.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/Messages.h"

#include <exception>
#include <memory>
#include <string>

namespace {

constexpr int32_t kDeviceChannels = 8;
constexpr int32_t kSoundChannelTableSize = 4;

XApplication *gRunningApp = nullptr;
uint32_t gSessionNumber = 0;
XModule *gCurrentModule = nullptr;
std::unique_ptr<MScanMgr> gScanMgr;
XApplication::ScanMgrMaker gScanMgrMaker = nullptr;
MSoundChannels *gSoundChannels = nullptr;

} // namespace

XApplication::XApplication() {
    gRunningApp = nullptr;
}

XApplication::~XApplication() {
    if (gRunningApp == this) {
        gRunningApp = nullptr;
    }
}

uint32_t XApplication::GetSessionNumber() {
    return gSessionNumber;
}

XApplication *XApplication::GetApplication() {
    return gRunningApp;
}

XModule *XApplication::GetCurrentModule() {
    return gCurrentModule;
}

MScanMgr *XApplication::GetScanMgr() {
    return gScanMgr.get();
}

XApplication::ScanMgrMaker XApplication::SetScanMgrMaker(ScanMgrMaker maker) {
    const ScanMgrMaker previous = gScanMgrMaker;
    gScanMgrMaker = maker;
    return previous;
}

MSoundChannels *XApplication::SetSoundChannels(MSoundChannels *channels) {
    MSoundChannels *previous = gSoundChannels;
    gSoundChannels = channels;
    return previous;
}

int XApplication::HandleCommand(int32_t command, XCmdTarget *) {
    XCommandQueue &queue = XCommandQueue::Get();
    switch (command) {
    case platform::ID_EDIT_UNDO:
        // With a history of one command, the one undo command toggles undo and redo.
        if (queue.GetUndoDepth() > 1 || queue.CanUndo() != 0) {
            queue.Undo();
        } else {
            queue.Redo();
        }
        return 1;
    case platform::ID_EDIT_REDO:
        queue.Redo();
        return 1;
    case platform::ID_APP_EXIT:
        Quit();
        return 1;
    default:
        return 0;
    }
}

void XApplication::Launch() {
    gRunningApp = this;
    ++gSessionNumber;
    try {
        SwitchTarget(this);
        Startup();
    } catch (const CException &) {
        Finish();
        throw;
    }
}

void XApplication::Finish() {
    // Reads still running fill buffers that the module and the fetchers own: stop them before
    // either goes, so no worker writes into freed memory and no completion runs after this.
    ZReadStreamThread::CancelPendingReads();
    if (gCurrentModule != nullptr) {
        std::unique_ptr<XModule> module(gCurrentModule);
        gCurrentModule = nullptr;
        try {
            module->Close();
        } catch (const CException &) {
            // Finishing goes on; the module is deleted all the same.
        }
    }
    try {
        Shutdown();
        if (IsOnTargetChain()) {
            SwitchTarget(GetNextHandler());
        }
    } catch (const CException &) {
        // Finishing goes on: whatever failed is being stopped anyway.
    }
    gRunningApp = nullptr;
}

int XApplication::Quit() {
    const int canQuit = CanQuit();
    if (canQuit != 0) {
        PostQuit();
    }
    return canQuit;
}

void XApplication::PostQuit() {
    platform::Host *host = platform::GetHost();
    if (host != nullptr && host->HasMainWindow()) {
        host->PostMessage(platform::WM_COMMAND, static_cast<uint32_t>(platform::ID_APP_EXIT), 0);
    }
}

int XApplication::CanQuit() {
    return gCurrentModule != nullptr && gCurrentModule->CanLeave() == 0 ? 0 : 1;
}

void XApplication::ShowMessage(const XString &text) {
    if (platform::Host *host = platform::GetHost()) {
        host->MessageBox(std::string(text.CStr(), text.GetLength()), platform::MB_OK);
    }
}

void XApplication::Startup() {
    SetupSoundChannels();
    SetAppFolder();
    OpenResourceArchive();
    RegisterImageReaders();
    XReanimator::Get().RegisterStandardClasses();
    if (gScanMgrMaker != nullptr) {
        gScanMgr = gScanMgrMaker();
    }
}

void XApplication::Shutdown() {
    ZReadStreamThread::CancelPendingReads();
    gScanMgr.reset();
    if (gSoundChannels != nullptr) {
        gSoundChannels->FreeSoundChannelTable();
    }
    GetFrameworkServices().ReleaseAllFetchers();
}

int XApplication::RequestModule(int32_t moduleId) {
    if (gCurrentModule != nullptr && gCurrentModule->CanLeave() == 0) {
        return 0;
    }
    platform::Host *host = platform::GetHost();
    if (host != nullptr && host->HasMainWindow()) {
        host->PostMessage(platform::WM_SWITCHMODULE, 0, moduleId);
    }
    return 1;
}

void XApplication::SetupSoundChannels() {
    if (gSoundChannels != nullptr) {
        gSoundChannels->SetDeviceChannelCount(kDeviceChannels);
        gSoundChannels->SetSoundChannelTableSize(kSoundChannelTableSize);
    }
}

void XApplication::SetAppFolder() {
    appFolder_ = XDirSpec::GetAppDirectory();
}

void XApplication::OpenResourceArchive() {
    const XString name = GetArchiveName();
    if (name.IsEmpty()) {
        return;
    }
    GetFrameworkServices().OpenArchive(XFileSpec(appFolder_, name));
}

void XApplication::RegisterImageReaders() {
    GetFrameworkServices().RegisterImageReaders();
}

// The old module is closed only once the new one has agreed to open, and deleted only once the
// new one is open; so when the new one fails, the old one is still there to be reopened. An old
// module that was never closed (the new one failed before that) is simply kept: opening it a
// second time would build its screen twice.
void XApplication::InstallModule(XModule *module) {
    if (module == nullptr) {
        return;
    }
    std::unique_ptr<XModule> incoming(module);
    XModule *const old = gCurrentModule;
    // A module takes the window's command chain when it is made; one that does not stay gives
    // it back to the module that does, so no chain leads to a deleted module.
    XWindow *const window = incoming->GetWindow();
    const auto giveWindowBack = [window, old] { GetFrameworkServices().AttachWindow(window, old); };
    bool oldClosed = false;
    try {
        if (incoming->CanOpen() == 0) {
            incoming.reset();
            giveWindowBack();
            return;
        }
        if (old != nullptr) {
            oldClosed = true; // even a Close that throws may have taken part of it down
            old->Close();
            gCurrentModule = nullptr;
        }
        gCurrentModule = incoming.get();
        incoming->Open();
        incoming.release();
        std::unique_ptr<XModule> replaced(old);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (gCurrentModule == incoming.get()) {
            gCurrentModule = nullptr;
        }
        incoming.reset();
        giveWindowBack();
        if (old == nullptr) {
            std::rethrow_exception(failure);
        }
        gCurrentModule = old;
        if (!oldClosed) {
            return;
        }
        try {
            old->Open();
        } catch (...) {
            gCurrentModule = nullptr;
            std::unique_ptr<XModule> lost(old);
            std::rethrow_exception(failure);
        }
        // The previous module is open and current again: the failure ends here.
    }
}
