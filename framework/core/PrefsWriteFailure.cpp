/*
 * Turns a failed write of a preference store into a message shown at most once per target file and
 * session. ReportPrefsWriteFailure reduces the store to the file it writes and looks that up in a
 * static set; on first sight it builds the text, logs it and hands it to the running application,
 * if there is one. The set is renewed lazily, by the first report after the session number has
 * changed.
 */
#include "framework/core/PrefsWriteFailure.h"

#include "framework/core/XApplication.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "platform/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/MachineStore.h"

#include <set>
#include <string_view>

namespace {

// The view borrows the string's characters, so it must be used up before that XString goes away.
std::string_view View(const XString &text) {
    return {text.CStr(), text.GetLength()};
}

// The stores already reported in the running session, by the file each writes.
struct Reported {
    uint32_t session = 0;
    std::set<std::string> files;
};

Reported &ReportedStores() {
    static Reported reported;
    return reported;
}

// The file a store's writes go to.
std::string StoreFile(const XPrefs &store) {
    if (store.GetMode() == XPrefs::kIniFile) {
        return platform::ResolvePath(View(store.GetPath())).string();
    }
    if (XPrefs::GetRegistryKey().IsEmpty()) {
        return XPrefs::GetAppIniPath().CStr();
    }
    // Only the root is passed on, with an empty path, so stores under one root share a file and a
    // single report.
    const uint32_t root =
        store.GetMode() == XPrefs::kAppProfile ? HKEY_CURRENT_USER : store.GetRootKey();
    return XRegKey{root, {}}.Store().GetFile().string();
}

// The child whose folder holds the store's file; else the file's name without its extension.
XString ChildName(const XPrefs &store) {
    const XFileSpec file(store.GetPath());
    const std::string folder = platform::ResolvePath(View(file.GetDirectory().GetPath())).string();
    if (const XKidTracker *tracker = GetKidTracker()) {
        for (int32_t i = 0; i < tracker->GetUserCount(); ++i) {
            const XDirSpec userFolder = tracker->GetUserFolder(i);
            if (!userFolder.GetPath().IsEmpty() &&
                platform::ResolvePath(View(userFolder.GetPath())).string() == folder) {
                return tracker->GetUserName(i);
            }
        }
    }
    const XString name = file.GetName();
    const uint32_t dot = name.FindLastOf(".");
    // The last dot ends the name: "kid.ini" gives "kid", "a.b.ini" gives "a.b".
    return dot == XString::npos ? name : name.Mid(0, dot);
}

} // namespace

XString PrefsWriteFailureMessage(const XPrefs &store, const std::string &why) {
    const XString what = store.GetMode() == XPrefs::kIniFile ? ChildName(store) + "'s progress"
                                                             : XString("its settings");
    return XPrefs::GetAppTitle() + " could not save " + what + ": " + XString(why.c_str());
}

void ReportPrefsWriteFailure(const XPrefs &store, const std::string &why) {
    Reported &reported = ReportedStores();
    if (reported.session != XApplication::GetSessionNumber()) {
        reported = Reported{XApplication::GetSessionNumber(), {}};
    }
    // The file is recorded before anything is shown, so a further failure while the message box is
    // up ends here.
    if (!reported.files.insert(StoreFile(store)).second) {
        return; // told already; the store keeps the latest reason
    }
    const XString message = PrefsWriteFailureMessage(store, why);
    platform::DebugLog(std::string(View(message)) + "\n");
    if (XApplication *app = XApplication::GetApplication()) {
        app->ShowMessage(message);
    }
}
