#include "framework/core/KidFolders.h"

#include "framework/core/CIniFile.h"
#include "framework/core/FileNames.h"
#include "framework/core/XApplication.h"
#include "framework/core/XPrefs.h"
#include "platform/AtomicFile.h"
#include "platform/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/WholeFile.h"

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kKidIniName = 30012; // "TOVNKID.INI"
constexpr uint32_t kFolderNumbers = 99999;

std::string_view View(const XString &text) {
    return {text.CStr(), text.GetLength()};
}

XString CutName(const XString &name, int32_t nameLimit) {
    return name.Mid(0, KidNameLimitChars(nameLimit));
}

bool IsGuestName(const XString &name) {
    const XKidTracker *tracker = GetKidTracker();
    const XString guest =
        tracker != nullptr ? tracker->GetGuestName() : LoadXString(XKidTracker::kGuestName);
    return ToUpper(name) == ToUpper(guest);
}

// The name a child's preference file ("<escaped name>.ini") in the folder stands for, the kid
// INI file left out; with several, the one that begins `hint` (what the damaged file still
// held), else the first listed. Empty when there is none.
XString NameFromPreferenceFiles(const XDirSpec &folder, const XString &kidIniName,
                                const XString &hint, int32_t nameLimit) {
    std::vector<platform::DirectoryEntry> entries;
    platform::ListDirectory(View(folder.GetPath()), entries);
    XString found;
    for (const platform::DirectoryEntry &entry : entries) {
        const XString file(entry.name.c_str());
        const uint32_t length = file.GetLength();
        if (entry.isDirectory || length <= 4 || ToUpper(file.Mid(length - 4)) != ".INI" ||
            ToUpper(file) == ToUpper(kidIniName)) {
            continue;
        }
        XString name;
        if (!UnescapeUserName(file.Mid(0, length - 4), name) || TrimmedUserName(name).IsEmpty() ||
            name.GetLength() > KidNameLimitChars(nameLimit)) {
            continue;
        }
        if (hint.Mid(0, name.GetLength()) == name) {
            return name;
        }
        if (found.IsEmpty()) {
            found = name;
        }
    }
    return found;
}

// The folder's own name (its last component).
XString FolderName(const XDirSpec &folder) {
    XString path = folder.GetPath();
    while (path.GetLength() > 1 && platform::IsPathSeparator(path.GetAt(path.GetLength() - 1))) {
        path = path.Mid(0, path.GetLength() - 1);
    }
    uint32_t start = path.GetLength();
    while (start > 0 && !platform::IsPathSeparator(path.GetAt(start - 1))) {
        --start;
    }
    return path.Mid(start);
}

// Tells the adult, once per folder and session, what was done about a damaged kid INI file.
void TellAdult(const XDirSpec &folder, const XString &message) {
    static uint32_t session = 0;
    static std::set<std::string> told;
    if (session != XApplication::GetSessionNumber()) {
        session = XApplication::GetSessionNumber();
        told.clear();
    }
    if (!told.insert(folder.GetPath().CStr()).second) {
        return;
    }
    platform::DebugLog(std::string(message.CStr()) + "\n");
    if (XApplication *app = XApplication::GetApplication()) {
        app->ShowMessage(message);
    }
}

// The child's name as the folder's kid INI file gives it, cut to the name limit. A file that
// names nobody (random bytes, an empty file, a blank name) or whose name was cut from one too
// long to have been written by the program (and has no preference file of its own) is damaged:
// the name comes back from the child's own preference file, else the folder's name stands in,
// so no child is ever listed without a name and no child's things are left behind under a name
// nobody plays. The damaged file is kept beside as "<name>.bad" and written again with the name.
XString ReadChildName(const XDirSpec &folder, const XString &kidIniName, int32_t nameLimit) {
    const XString kidIniPath = JoinPathText(folder.GetPath(), kidIniName);
    CKidIni kidIni;
    kidIni.SetFileName(kidIniPath);
    kidIni.Read();
    const XString stored = kidIni.GetName();
    const XString name = CutName(stored, nameLimit);
    const bool blank = TrimmedUserName(name).IsEmpty();
    if (!blank && stored.GetLength() <= KidNameLimitChars(nameLimit)) {
        return name;
    }
    XString ownFile = name + ".ini";
    MakeUserFileName(ownFile);
    if (!blank && platform::Exists(View(JoinPathText(folder.GetPath(), ownFile)))) {
        return name; // a long name cut as the scan always cut it: the child's file agrees
    }
    XString rebuilt = NameFromPreferenceFiles(folder, kidIniName, stored, nameLimit);
    if (rebuilt.IsEmpty()) {
        if (!blank) {
            return name; // nothing better to go by: listed cut, as ever
        }
        rebuilt = CutName(FolderName(folder), nameLimit);
        if (TrimmedUserName(rebuilt).IsEmpty()) {
            rebuilt = "Kid"; // a folder named with blanks alone
        }
    }
    std::string bytes;
    const std::string path(View(kidIniPath));
    bool keptAside = false;
    if (platform::ReadWholeFile(path, platform::ProfileFile::kMaxFileBytes, bytes) ==
        platform::ReadStatus::ok) {
        try {
            platform::WriteFileAtomically(path + ".bad", bytes);
            keptAside = true;
        } catch (const CFileException &) {
        }
    }
    // Written afresh, not over what is left of the damaged file. Should the program stop
    // between the two writes, the empty file is mended again at the next start.
    bool written = false;
    if (keptAside) {
        try {
            platform::WriteFileAtomically(path, {});
            CKidIni repaired;
            repaired.SetFileName(kidIniPath);
            repaired.SetName(rebuilt);
            written = repaired.Write();
        } catch (const CFileException &) {
        }
    }
    TellAdult(folder,
              XString("The child's file ") + kidIniPath + " was damaged. The child is listed as " +
                  rebuilt +
                  (written ? XString("; the damaged file is kept as ") + kidIniName + ".bad."
                           : XString("; the file could not be mended.")));
    return rebuilt;
}

} // namespace

XDirSpec GetKidsDirectory() {
    return XDirSpec(XPrefs::GetAppDataPath());
}

bool CreateKidFolder(SUser &user, int32_t nameLimit, XString *why) {
    const auto fail = [why](const XString &cause) {
        if (why != nullptr) {
            *why = cause;
        }
        return false;
    };
    const XString kidIniName = LoadXString(kKidIniName);
    const XString name = user.name;
    const XDirSpec root = GetKidsDirectory();
    XDirSpec::Create(root);
    user.folder = XDirSpec();

    for (uint32_t n = 0; n < kFolderNumbers; ++n) {
        char folderName[16];
        std::snprintf(folderName, sizeof folderName, "Kid%05u", n);
        const XDirSpec candidate(root, XString(folderName));
        const std::string_view path = View(candidate.GetPath());
        if (platform::Exists(path) || platform::IsSymbolicLink(path)) {
            continue;
        }
        // Making the folder is the claim: it fails when the name was taken meanwhile.
        std::string reason;
        if (!platform::MakeDirectory(path, &reason)) {
            if (platform::Exists(path)) {
                continue;
            }
            return fail(XString("Cannot make the folder ") + candidate.GetPath() + ": " +
                        XString(reason.c_str()));
        }
        // Without its kid INI file the folder would not be found again at the next start, and
        // whatever the child did would be lost; so that counts as no folder.
        CKidIni kidIni;
        kidIni.SetFileName(JoinPathText(candidate.GetPath(), kidIniName));
        kidIni.SetName(CutName(name, nameLimit));
        if (!kidIni.Write()) {
            platform::RemoveDirectory(path);
            return fail(kidIni.GetLastError());
        }
        user.folder = candidate;
        return true;
    }
    return fail(XString("Every folder number in ") + root.GetPath() + " is taken");
}

int32_t ScanForKids(XUserList &list, const XDirSpec &folder, int32_t nameLimit, int32_t guestPass) {
    static XString kidIniName;
    if (kidIniName.IsEmpty()) {
        kidIniName = LoadXString(kKidIniName);
    }
    std::vector<platform::DirectoryEntry> entries;
    platform::ListDirectory(View(folder.GetPath()), entries);
    for (const platform::DirectoryEntry &entry : entries) {
        const XString name(entry.name.c_str());
        if (entry.isDirectory) {
            if (entry.isLink || entry.name.empty() || entry.name.front() == '.') {
                continue;
            }
            // A folder whose path would pass the limit is left out rather than ending the scan:
            // one deep folder must not keep the children from being found.
            if (JoinPathText(folder.GetPath(), name).GetLength() > kMaxPathLength) {
                continue;
            }
            if (ScanForKids(list, XDirSpec(folder, name), nameLimit, guestPass) == 0) {
                return 0;
            }
            continue;
        }
        if (name != kidIniName) {
            continue;
        }
        // A child's save killed midway may have left its temporary here.
        platform::RemoveAtomicLeftovers(std::string(View(folder.GetPath())));
        const XString kidName = ReadChildName(folder, kidIniName, nameLimit);
        const bool guest = IsGuestName(kidName);
        if (guestPass != 0) {
            if (guest) {
                list.Insert(list.MakeNode(SUser{kidName, folder}));
                return 0;
            }
        } else if (!guest && list.GetCount() < ZRBNode::kMaxSubtreeSize) {
            list.Insert(list.MakeNode(SUser{kidName, folder}));
        }
    }
    return 1;
}
