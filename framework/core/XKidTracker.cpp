#include "framework/core/XKidTracker.h"

#include "framework/core/CIniFile.h"
#include "framework/core/FileNames.h"
#include "framework/core/KidFolders.h"
#include "framework/core/XException.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XPrefs.h"
#include "platform/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/NestPad.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kKidIniName = 30012; // "TOVNKID.INI"
constexpr size_t kNestPadPathChars = 256;
constexpr size_t kNestPadNameChars = 16;
constexpr uint32_t kNestPadNameLength = 15;
const char kWhiteSpace[] = " \t\n\v\f\r";

std::unique_ptr<XKidTracker> gTracker;
int32_t gNameLimit = 0;

bool SameText(const XString &a, const XString &b) {
    return std::strcmp(a.CStr(), b.CStr()) == 0;
}

int32_t ComputeAllowAdd(XPrefs &app) {
    return app.GetBoolPref(XKidTracker::kGeneralSection, XKidTracker::kCanAddUsersKey, 1) != 0 &&
                   app.GetBoolPref(XKidTracker::kGeneralSection, XKidTracker::kAdultEnabledAddKey,
                                   1) != 0 &&
                   app.GetBoolPref(XKidTracker::kGeneralSection, XKidTracker::kNestPadKey, 0) == 0
               ? 1
               : 0;
}

// NestPad's signed-in child; empty when its swap file can no longer be read.
XString ReadNestPadCurrentName(const std::string &swapPath) {
    std::string name;
    std::string folder;
    try {
        platform::ReadNestPadCurrentKid(swapPath, name, kNestPadNameChars, folder,
                                        kNestPadPathChars);
    } catch (const CFileException &) {
        name.clear();
    }
    return XString(name.c_str());
}

// True when `inner` is `outer` or lies below it.
bool IsAtOrBelow(const XDirSpec &inner, const XDirSpec &outer) {
    const XString prefix = JoinPathText(outer.GetPath(), XString());
    const XString path = JoinPathText(inner.GetPath(), XString());
    return path.Mid(0, prefix.GetLength()) == prefix;
}

// Deletes the files directly in the folder, leaving its subfolders.
void DeleteFilesIn(const XDirSpec &folder) {
    std::vector<platform::DirectoryEntry> entries;
    platform::ListDirectory(std::string_view(folder.GetPath().CStr(), folder.GetPath().GetLength()),
                            entries);
    for (const platform::DirectoryEntry &entry : entries) {
        if (!entry.isDirectory) {
            XFileSpec::Delete(
                XFileSpec(JoinPathText(folder.GetPath(), XString(entry.name.c_str()))));
        }
    }
}

std::string_view View(const XString &text) {
    return {text.CStr(), text.GetLength()};
}

// The folder's text without separators at its end.
XString WithoutTrailingSeparators(const XString &path) {
    uint32_t length = path.GetLength();
    while (length > 1 && platform::IsPathSeparator(path.GetAt(length - 1))) {
        --length;
    }
    return path.Mid(0, length);
}

[[noreturn]] void ThrowFolderStays(const XString &folder) {
    throw CFileException(CFileException::accessDenied, folder.CStr(),
                         std::string("The folder \"") + folder.CStr() + "\" could not be deleted.");
}

// Deletes a child's own folder, or throws CFileException when it would not go. The folder first
// moves to a hidden name beside it, which the scan for children passes by: a folder that cannot
// move (its parent is read-only) is refused with nothing deleted. When something in it will not
// go, the folder moves back under its own name with its kid INI file, so the child that is
// still listed is also found at the next start.
void DeleteChildFolder(const SUser &user) {
    const XString path = WithoutTrailingSeparators(user.folder.GetPath());
    const XDirSpec parent = XDirSpec(path).GetParent();
    const XString name = path.Mid(parent.GetPath().GetLength() + 1);
    XString hidden;
    for (uint32_t n = 0; hidden.IsEmpty() || platform::Exists(View(hidden)); ++n) {
        hidden = JoinPathText(parent.GetPath(),
                              "." + name + ".removed" +
                                  (n == 0 ? XString() : XString(std::to_string(n).c_str())));
    }
    if (!platform::MoveEntry(View(path), View(hidden))) {
        ThrowFolderStays(path);
    }
    XDirSpec::DeleteTree(XDirSpec(hidden));
    if (!platform::Exists(View(hidden))) {
        return;
    }
    platform::MoveEntry(View(hidden), View(path));
    const XFileSpec kidIniFile(XDirSpec(path), LoadXString(kKidIniName));
    if (!XFileSpec::Exists(kidIniFile)) {
        CKidIni kidIni;
        kidIni.SetFileName(kidIniFile.GetPath());
        kidIni.SetName(user.name);
        kidIni.Write();
    }
    ThrowFolderStays(path);
}

} // namespace

XString TrimmedUserName(const XString &name) {
    const uint32_t first = name.FindFirstNotOf(kWhiteSpace);
    if (first == XString::npos) {
        return XString();
    }
    const uint32_t last = name.FindLastNotOf(kWhiteSpace);
    return name.Mid(first, last - first + 1);
}

uint32_t KidNameLimitChars(int32_t nameLimit) {
    return nameLimit != 0 ? 20 : 31;
}

int32_t GetKidNameLimit() {
    return gNameLimit;
}

XKidTracker *GetKidTracker() {
    return gTracker.get();
}

XKidTracker::XKidTracker() {
    XPrefs &app = GetAppPrefs();
    guestName_ = LoadXString(kGuestName);
    currentUserName_ = guestName_;
    hasCurrentUser_ = 1;

    std::string swapPath;
    const XString nestPadFolder =
        gNameLimit != 0 ? app.GetStringPref(kSpecialSection, kNestPadFolderKey, XString())
                        : XString();
    if (gNameLimit != 0 &&
        platform::FindActiveNestPad(nestPadFolder.CStr(), swapPath, kNestPadPathChars)) {
        nestPadPath_ = swapPath;
        usesNestPad_ = 1;
        app.SetLongPref(kGeneralSection, kNestPadKey, 1);
        app.SetLongPref(kGeneralSection, kCanAddUsersKey, 0);
    } else {
        usesNestPad_ = 0;
        app.SetLongPref(kGeneralSection, kNestPadKey, 0);
        app.SetLongPref(kGeneralSection, kCanAddUsersKey, 1);
    }
    allowAdd_ = ComputeAllowAdd(app);

    if (usesNestPad_ != 0) {
        currentUserName_ = ReadNestPadCurrentName(nestPadPath_);
        hasCurrentUser_ = currentUserName_.IsEmpty() ? 0 : 1;
        app.SetStringPref(kGeneralSection, kCurrentUserKey, currentUserName_);
    } else {
        allowAdd_ = ComputeAllowAdd(app);
        currentUserName_ = app.GetStringPref(kGeneralSection, kCurrentUserKey, XString());
    }
}

XKidTracker::~XKidTracker() {
    users_.RemoveAll();
}

void XKidTracker::LoadUserList(int32_t nameLimit) {
    if (usesNestPad_ == 0) {
        users_.RemoveAll();
        const XDirSpec root = GetKidsDirectory();
        ScanForKids(users_, root, nameLimit, 1);
        ScanForKids(users_, root, nameLimit, 0);
        return;
    }
    // NestPad's files may have gone since the swap file was found; then there are no users.
    try {
        int32_t count = platform::ReadNestPadKidCount(nestPadPath_);
        count = std::min(count, ZRBNode::kMaxSubtreeSize - users_.GetCount());
        if (count < 1) {
            return;
        }
        std::vector<platform::NestPadKid> kids;
        platform::ReadNestPadKidNames(nestPadPath_, kids, static_cast<size_t>(count));
        for (const platform::NestPadKid &kid : kids) {
            const std::string display = kid.DisplayName();
            if (display.empty()) {
                continue; // a record a short list file never filled
            }
            // Cut to 15 characters, as NestPad's signed-in child is read, and never padded: a
            // padded name would differ from the current user's name byte for byte.
            const XString name = XString(display.c_str()).Mid(0, kNestPadNameLength);
            std::string folder;
            platform::GetNestPadKidFolder(nestPadPath_, kid, folder, kNestPadPathChars);
            users_.Insert(users_.MakeNode(SUser{name, XDirSpec(XString(folder.c_str()))}));
        }
    } catch (const CFileException &) {
    }
}

XString XKidTracker::GetUserName(int32_t position) const {
    return users_.At(position).name;
}

XDirSpec XKidTracker::GetUserFolder(int32_t position) const {
    return users_.At(position).folder;
}

XDirSpec XKidTracker::GetCurrentUserFolder() const {
    ZRBNode *position = users_.First();
    while (const SUser *user = users_.NextValue(position)) {
        if (SameText(user->name, currentUserName_)) {
            return user->folder;
        }
    }
    return XDirSpec(XString(platform::TempFolder().c_str()));
}

XString XKidTracker::StoredName(const XString &name) const {
    return TrimmedUserName(name).Mid(0, KidNameLimitChars(gNameLimit));
}

int32_t XKidTracker::FindUser(const XString &name) const {
    SUser probe{name, XDirSpec()};
    const XUserList::Node *node = users_.FindValue(probe);
    return node != nullptr ? users_.IndexOf(node) : -1;
}

void XKidTracker::SetCurrentUser(const XString &name) {
    if (usesNestPad_ != 0) {
        currentUserName_ = ReadNestPadCurrentName(nestPadPath_);
        hasCurrentUser_ = currentUserName_.IsEmpty() ? 0 : 1;
        return;
    }
    // The user's name as listed, so the current user always finds its folder: the name trimmed
    // and cut as AddUser stored it, or the listed user it differs from only in letter case.
    const int32_t position = AddUser(name);
    XString current = StoredName(name);
    if (position >= 0) {
        current = users_.At(position).name;
    } else {
        ZRBNode *node = users_.First();
        while (const SUser *user = users_.NextValue(node)) {
            if (!current.IsEmpty() && ToUpper(user->name) == ToUpper(current)) {
                current = user->name;
                break;
            }
        }
    }
    currentUserName_ = current;
    GetAppPrefs().SetStringPref(kGeneralSection, kCurrentUserKey, currentUserName_);
    hasCurrentUser_ = currentUserName_.IsEmpty() ? 0 : 1;
}

int32_t XKidTracker::IsValidName(const XString &name) const {
    return TrimmedUserName(name).IsEmpty() ? 0 : 1;
}

int32_t XKidTracker::IsNameFree(const XString &name) const {
    if (IsValidName(name) == 0) {
        return 0;
    }
    const XString wanted = ToUpper(StoredName(name));
    ZRBNode *position = users_.First();
    while (const SUser *user = users_.NextValue(position)) {
        if (ToUpper(user->name) == wanted) {
            return 0;
        }
    }
    return 1;
}

int32_t XKidTracker::AddUser(const XString &name) {
    SUser user{StoredName(name), XDirSpec()};
    if (usesNestPad_ != 0 || IsNameFree(name) == 0) {
        return FindUser(user.name);
    }
    lastFailure_ = XString();
    if (users_.GetCount() >= ZRBNode::kMaxSubtreeSize) {
        lastFailure_ = "there is no room for another child";
        return -1;
    }
    if (!CreateKidFolder(user, gNameLimit, &lastFailure_)) {
        platform::DebugLog("harrowmere: no folder for the child " + std::string(user.name.CStr()) +
                           ": " + lastFailure_.CStr() + "\n");
        return -1;
    }
    return users_.IndexOf(users_.Insert(users_.MakeNode(user)));
}

void XKidTracker::RemoveUser(int32_t position) {
    if (usesNestPad_ != 0 || position < 0 || position >= users_.GetCount()) {
        return;
    }
    const SUser user = users_.At(position);
    if (!user.folder.GetPath().IsEmpty()) {
        // Only the child's own things go: a folder that holds another child's folder (or is the
        // data folder itself) loses its files but keeps its subfolders.
        bool shared = IsAtOrBelow(GetKidsDirectory(), user.folder);
        for (int32_t i = 0; i < users_.GetCount() && !shared; ++i) {
            shared = i != position && IsAtOrBelow(users_.At(i).folder, user.folder);
        }
        if (shared) {
            DeleteFilesIn(user.folder);
            // The kid INI file that stays would bring the child back at the next start.
            const XFileSpec kidIniFile(user.folder, LoadXString(kKidIniName));
            if (XFileSpec::Exists(kidIniFile)) {
                ThrowFolderStays(user.folder.GetPath());
            }
        } else {
            DeleteChildFolder(user);
        }
    }
    if (user.name == currentUserName_) {
        currentUserName_ = XString();
        hasCurrentUser_ = 0;
    }
    users_.Remove(users_.NodeAt(position));
}

int32_t XKidTracker::RenameUser(int32_t position, const XString &newName) {
    if (usesNestPad_ != 0 || position < 0 || position >= users_.GetCount() ||
        IsValidName(newName) == 0) {
        return -1;
    }
    SUser user = users_.At(position);
    const XString oldName = user.name;
    const XString name = StoredName(newName);
    for (int32_t i = 0; i < users_.GetCount(); ++i) {
        if (i != position && ToUpper(users_.At(i).name) == ToUpper(name)) {
            return -1;
        }
    }
    if (name == oldName) {
        return position;
    }

    // The preference file moves with the name; a user without one is renamed all the same.
    XString oldFileName = oldName + ".INI";
    MakeUserFileName(oldFileName);
    XString newFileName = name + ".INI";
    MakeUserFileName(newFileName);
    const XFileSpec oldFile(user.folder, oldFileName);
    const XFileSpec newFile(user.folder, newFileName);
    const bool moved = XFileSpec::Exists(oldFile);
    lastFailure_ = XString();
    XString why;
    if (moved && XFileSpec::Rename(oldFile, newFile.GetPath(), &why) != 0) {
        lastFailure_ =
            XString("Cannot rename ") + oldFile.GetPath() + " to " + newFile.GetPath() + ": " + why;
        return -1;
    }
    CKidIni kidIni;
    kidIni.SetFileName(JoinPathText(user.folder.GetPath(), LoadXString(kKidIniName)));
    kidIni.SetName(name);
    if (!kidIni.Write()) {
        lastFailure_ = kidIni.GetLastError();
        platform::DebugLog("harrowmere: the child " + std::string(oldName.CStr()) +
                           " keeps the name: " + lastFailure_.CStr() + "\n");
        if (moved) {
            XFileSpec::Rename(newFile, oldFile.GetPath());
        }
        return -1;
    }

    users_.Remove(users_.NodeAt(position));
    user.name = name;
    const int32_t newPosition = users_.IndexOf(users_.Insert(users_.MakeNode(user)));
    // The current child stays current under the new name, so its things are found again.
    if (SameText(oldName, currentUserName_)) {
        currentUserName_ = name;
        GetAppPrefs().SetStringPref(kGeneralSection, kCurrentUserKey, name);
    }
    return newPosition;
}

void CreateKidTracker(int32_t nameLimit) {
    gNameLimit = nameLimit;
    gTracker.reset();
    gTracker = std::make_unique<XKidTracker>();
    XKidTracker &tracker = *gTracker;
    tracker.LoadUserList(nameLimit);

    XPrefs &app = GetAppPrefs();
    if (app.GetBoolPref(XKidTracker::kGeneralSection, XKidTracker::kNestPadKey, 0) != 0) {
        return;
    }
    const XString stored =
        app.GetStringPref(XKidTracker::kGeneralSection, XKidTracker::kCurrentUserKey, XString())
            .Mid(0, KidNameLimitChars(nameLimit));
    const int32_t position = tracker.FindUser(stored);
    if (position >= 0) {
        tracker.currentUserName_ = tracker.users_.At(position).name;
        return;
    }
    // The stored user is gone (or there never was one): the guest becomes current.
    const XString guest = LoadXString(XKidTracker::kGuestName);
    app.SetStringPref(XKidTracker::kGeneralSection, XKidTracker::kCurrentUserKey, guest);
    tracker.currentUserName_ = guest;
    tracker.AddUser(guest);
    tracker.LoadUserList(nameLimit);
}

void DeleteKidTracker() {
    gTracker.reset();
}

// --- the current user's store -------------------------------------------------------------------

namespace {

XPrefs &UserStore() {
    static XPrefs store(HKEY_LOCAL_MACHINE);
    return store;
}

XString UserFileName(const XString &name) {
    XString fileName = name + ".ini";
    MakeUserFileName(fileName);
    return fileName;
}

} // namespace

XPrefs &GetUserPrefs() {
    const XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr || tracker->HasCurrentUser() == 0 ||
        tracker->GetCurrentUserName().IsEmpty()) {
        throw XRangeException("There is no current user.");
    }
    const XFileSpec file(tracker->GetCurrentUserFolder(),
                         UserFileName(tracker->GetCurrentUserName()));
    XPrefs &store = UserStore();
    // Re-pointed only when the current user's file changes: a removed and re-added child of the
    // same name has a new folder, so the file, not the name, decides.
    if (store.GetMode() != XPrefs::kIniFile || store.GetPath() != file.GetPath()) {
        store.SetLocation(XPrefs::kIniFile, 0, &file.GetPath());
    }
    return store;
}

std::unique_ptr<XPrefs> MakeUserPrefs(const XString &name, const XDirSpec &folder) {
    const XFileSpec file(folder, UserFileName(name));
    auto store = std::make_unique<XPrefs>(HKEY_LOCAL_MACHINE);
    store->SetLocation(XPrefs::kIniFile, 0, &file.GetPath());
    return store;
}
