#include "framework/core/KidFolders.h"

#include "framework/core/CIniFile.h"
#include "framework/core/XPrefs.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <cstdio>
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

} // namespace

XDirSpec GetKidsDirectory() {
    return XDirSpec(XPrefs::GetAppDataPath());
}

bool CreateKidFolder(SUser &user, int32_t nameLimit) {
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
        if (!platform::MakeDirectory(path)) {
            if (platform::Exists(path)) {
                continue;
            }
            return false;
        }
        // Without its kid INI file the folder would not be found again at the next start, and
        // whatever the child did would be lost; so that counts as no folder.
        CKidIni kidIni;
        kidIni.SetFileName(JoinPathText(candidate.GetPath(), kidIniName));
        kidIni.SetName(CutName(name, nameLimit));
        if (!kidIni.Write()) {
            platform::RemoveDirectory(path);
            return false;
        }
        user.folder = candidate;
        return true;
    }
    return false;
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
        CKidIni kidIni;
        kidIni.SetFileName(JoinPathText(folder.GetPath(), kidIniName));
        kidIni.Read();
        const XString kidName = kidIni.GetName();
        const bool guest = IsGuestName(kidName);
        if (guestPass != 0) {
            if (guest) {
                list.Insert(list.MakeNode(SUser{kidName, folder}));
                return 0;
            }
        } else if (!guest && list.GetCount() < ZRBNode::kMaxSubtreeSize) {
            list.Insert(list.MakeNode(SUser{CutName(kidName, nameLimit), folder}));
        }
    }
    return 1;
}
