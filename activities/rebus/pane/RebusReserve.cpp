/*
 * Keeps a file of real disk blocks in the child's folder and trades its length against the cache
 * files. Open clears what is there, makes the file and marks it ready only when every step worked;
 * Adjust then shrinks or grows it, and Delete removes it. Names come from text resources and must
 * pass a plain-name test before they are used in the folder. CExceptions from making, adjusting
 * and deleting the file are logged and not passed on.
 */
#include "activities/rebus/pane/RebusReserve.h"

#include "activities/rebus/pane/RebusPaneLayout.h"
#include "framework/core/FileNames.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XKidTracker.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCreator = MakeFourCharCode("FrWd");
constexpr uint32_t kReserveType = MakeFourCharCode("Cach");
constexpr int32_t kReadWrite = 2;
constexpr int32_t kReserveNameText = RebusPaneLayout::kReserveNameText;
constexpr int64_t kReserveLength = RebusPaneLayout::kReserveLength;

// A name from the archives may only name something inside the child's own folder.
bool IsPlainName(const std::string &name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

} // namespace

RebusReserve::RebusReserve() = default;

RebusReserve::~RebusReserve() = default;

// The text may hold a zero byte with more after it; the name ends there, and without one the whole
// text is kept. A text such as "a/b" or ".." comes back empty, so callers must test for that.
std::string RebusReserve::PlainNameText(int32_t textId) {
    const XString text = ResourceToXString(kTextType, textId);
    std::string name(text.CStr(), text.GetLength());
    name = name.substr(0, name.find('\0'));
    return IsPlainName(name) ? name : std::string();
}

bool RebusReserve::FindChildFolder(XDirSpec &folder) {
    XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr) {
        return false;
    }
    folder = tracker->GetCurrentUserFolder();
    return XDirSpec::Exists(folder);
}

// Ready drops to 0 before anything can fail, and a failure after the file object is made deletes
// the partial file.
void RebusReserve::Open() {
    ready_ = 0;
    Delete();
    XDirSpec folder;
    if (!FindChildFolder(folder)) {
        return;
    }
    try {
        const std::string name = PlainNameText(kReserveNameText);
        if (name.empty()) {
            throw CFileException(CFileException::badPath, "", "the reserve file has no name");
        }
        file_ = std::make_unique<XFile>(folder, XString(name.c_str()));
        MakeReserve();
        ready_ = 1;
    } catch (const CException &error) {
        platform::DebugLog(std::string("Rebus: no reserve file: ") + error.what() + "\n");
        Delete();
    }
}

// The length alone would make a sparse file that keeps no room on the disk.
void RebusReserve::MakeReserve() {
    file_->OpenTyped(kReserveType, kCreator, kReadWrite);
    file_->SetLength(kReserveLength);
    AllocateReserve(kReserveLength);
    file_->Close();
}

void RebusReserve::AllocateReserve(int64_t length) {
    const std::string path = file_->NativePath();
    int err = 0;
    const auto handle =
        platform::FileHandle::Open(path, platform::FileHandle::Access::readWrite, false, err);
    // `err` holds the cause of whichever step failed: the open when there is no handle, otherwise
    // the allocation.
    if (handle == nullptr || (err = handle->Allocate(length)) != 0) {
        throw CFileException(CFileException::CauseFromErrno(err), path);
    }
}

void RebusReserve::Delete() {
    if (file_) {
        file_->Close();
        // The spec is copied out first because the file object is gone by the time the file is
        // deleted.
        const XFileSpec reserve = file_->GetSpec();
        file_.reset();
        try {
            if (XFileSpec::Exists(reserve)) {
                XFileSpec::Delete(reserve);
            }
        } catch (const CException &error) {
            platform::DebugLog(std::string("Rebus: the reserve file stays: ") + error.what() +
                               "\n");
        }
        return;
    }
    // Leftovers of an earlier run: only the child's own regular files with the reserve's name.
    XDirSpec folder;
    if (!FindChildFolder(folder)) {
        return;
    }
    std::string prefix;
    try {
        prefix = PlainNameText(kReserveNameText);
    } catch (const CException &) {
        return;
    }
    // An empty prefix would match every name in the loop below and remove all the child's regular
    // files.
    if (prefix.empty()) {
        return;
    }
    const std::string path(folder.GetPath().CStr());
    std::vector<platform::DirectoryEntry> entries;
    if (!platform::ListDirectory(path, entries)) {
        return;
    }
    for (const platform::DirectoryEntry &entry : entries) {
        const std::string full = path + "/" + entry.name;
        // The match is on the start of the name, so a name with something added after the prefix
        // goes too. Folders and links are passed over.
        if (entry.isDirectory || entry.isLink ||
            entry.name.compare(0, prefix.size(), prefix) != 0 || !platform::IsRegularFile(full)) {
            continue;
        }
        platform::RemoveFile(full);
    }
}

void RebusReserve::Adjust(int32_t delta) {
    if (!file_) {
        return;
    }
    try {
        file_->Open(kReadWrite);
        // From the full 1091952, a delta of -20000 leaves 1071952, and +20000 brings it back.
        // Taking more than is left stops at 0.
        const int64_t length = std::max<int64_t>(file_->GetLength() + delta, 0);
        file_->SetLength(length);
        // Only growth needs blocks. They are asked for over the whole new length, not just the
        // added part.
        if (delta > 0) {
            AllocateReserve(length);
        }
        file_->Close();
    } catch (const CException &error) {
        // The failure may come after the open, and AllocateReserve throws with the file still
        // open, so it is closed here too.
        file_->Close();
        platform::DebugLog(std::string("Rebus: the reserve file was not adjusted: ") +
                           error.what() + "\n");
    }
}
