// The blob members of XPrefs: blocks of bytes kept in side files ("Tov*.prf") beside a store,
// with the side file's path and the byte count stored as ordinary values.
//
// The stored path is outside input: a damaged or edited store could name any file on the
// machine. So a path is followed only when it names a file directly in the store's blob folder
// (the folder of a child's INI file for a child's store, the application's data folder for the
// application's), and only plain files are read; anything else is replaced by a fresh side-file
// name. Stored lengths above XPrefs::kMaxBlobBytes are refused, so a damaged length cannot make the
// program try to allocate gigabytes.

#include "framework/core/XPrefs.h"

#include "framework/core/XFileSpec.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XMemHandle.h"
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

std::string_view View(const XString &text) {
    return {text.CStr(), text.GetLength()};
}

// The folder a store's side files live in. Asking for the user store first is what makes a
// blob operation without a current user fail with XRangeException. A child's store made while
// another child is signed in (MakeUserPrefs) keeps its side files beside its INI file too, in
// that child's folder: there the child's own store finds them when the child plays, and they go
// with the child's folder.
XDirSpec BlobFolder(const XPrefs *store) {
    const XPrefs &userStore = GetUserPrefs();
    if (store == &userStore) {
        return GetKidTracker()->GetCurrentUserFolder();
    }
    if (store->GetMode() == XPrefs::kIniFile) {
        const XDirSpec beside = XFileSpec(store->GetPath()).GetDirectory();
        if (!beside.GetPath().IsEmpty() && beside.GetPath() != store->GetPath()) {
            return beside;
        }
    }
    const XDirSpec data(XPrefs::GetAppDataPath());
    XDirSpec::Create(data);
    return data;
}

// True when `path` names an entry directly in `folder` that is not a symbolic link.
bool IsInFolder(const XString &path, const XDirSpec &folder) {
    const XFileSpec file(path);
    const XString name = file.GetName();
    if (path.IsEmpty() || name.IsEmpty() || name == "." || name == ".." ||
        platform::IsSymbolicLink(View(path))) {
        return false;
    }
    return platform::ResolvePath(View(file.GetDirectory().GetPath())) ==
           platform::ResolvePath(View(folder.GetPath()));
}

// Steps shared by writing and reading: a fresh name, the stored name when it may be followed,
// and the name written back (so a blob read before it was ever written gets a name).
XString SideFile(XPrefs &store, uint32_t section, uint32_t key) {
    const XDirSpec folder = BlobFolder(&store);
    const XString stored = store.GetStringPref(section, key, XString());
    if (!stored.IsEmpty() && IsInFolder(stored, folder)) {
        return stored;
    }
    // Made only when needed: making a name creates (and removes) a file in the child's folder,
    // which a crash at that moment would leave behind.
    const XString fresh = MakeTempFileName(folder, "Tov", "prf");
    store.SetStringPref(section, key, fresh);
    return fresh;
}

} // namespace

bool XPrefs::WriteBlob(uint32_t section, uint32_t key, const void *bytes, uint32_t length) {
    if (length > kMaxBlobBytes) {
        return false;
    }
    // The side file first: when it cannot be written, the old file and its length stay
    // together.
    XString name;
    try {
        name = SideFile(*this, section, key);
        platform::WriteFileAtomically(
            platform::ResolvePath(View(name)),
            std::string_view(static_cast<const char *>(bytes), bytes != nullptr ? length : 0));
    } catch (const CFileException &e) {
        return WriteFailed(e.what());
    }
    return WriteProfileInt(LoadXString(section).CStr(), (LoadXString(key) + "Size").CStr(),
                           static_cast<int32_t>(length)) != 0;
}

int32_t XPrefs::ReadBlob(uint32_t section, uint32_t key, void *buffer, uint32_t length) {
    const XString name = SideFile(*this, section, key);
    if (length > kMaxBlobBytes || (buffer == nullptr && length > 0)) {
        return 0;
    }
    const std::string path = platform::ResolvePath(View(name)).string();
    if (!platform::IsRegularFile(path)) {
        return 0;
    }
    int error = 0;
    const std::shared_ptr<platform::FileHandle> file =
        platform::FileHandle::Open(path, platform::FileHandle::Access::read, false, error);
    if (!file) {
        return 0;
    }
    const int64_t n = file->ReadAt(0, buffer, length, error);
    return n == static_cast<int64_t>(length) ? 1 : 0;
}

bool XPrefs::SetDataPref(uint32_t section, uint32_t key, const XMemHandle &data) {
    XMemHandle copy(data);
    XLocker lock(copy);
    return WriteBlob(section, key, copy.GetPtr(),
                     static_cast<uint32_t>(std::max(copy.GetSize(), 0)));
}

XMemHandle XPrefs::GetDataPref(uint32_t section, uint32_t key) {
    const int32_t length =
        GetProfileInt(LoadXString(section).CStr(), (LoadXString(key) + "Size").CStr(), 0);
    if (length < 0 || static_cast<uint32_t>(length) > kMaxBlobBytes) {
        return XMemHandle();
    }
    XMemHandle handle(length, 1);
    XLocker lock(handle);
    ReadBlob(section, key, handle.GetPtr(), static_cast<uint32_t>(length));
    return handle;
}
