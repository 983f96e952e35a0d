/*
 * Splits and joins path text to name files, and passes that text to the platform layer for work on
 * disk. Paths built from a folder and a name are checked against kMaxPathLength. Failures are
 * thrown, returned or dropped depending on the operation.
 */
#include "framework/core/XFileSpec.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

#include <string>
#include <string_view>

namespace {

constexpr uint32_t kNotFound = 0xFFFFFFFF;
// Each try makes a new name, so a folder with room always gives one long before this.
constexpr int kMaxTempNameTries = 1000;

std::string_view View(const XString &text) {
    return {text.CStr(), text.GetLength()};
}

} // namespace

XFileSpec::XFileSpec(const XDirSpec &folder, const XString &name)
    : path_(JoinPathText(folder.GetPath(), name)) {
    if (path_.GetLength() > kMaxPathLength) {
        ReportPathTooLong();
    }
}

XDirSpec XFileSpec::GetDirectory() const {
    const uint32_t last = FindLastSeparator(path_);
    if (last == kNotFound) {
        return XDirSpec(path_);
    }
    // A last separator at index 4 keeps the first 4 characters. At index 0 it is the root itself,
    // so one character is kept; cutting there would leave an empty path.
    return XDirSpec(path_.Mid(0, last == 0 ? 1 : last));
}

XString XFileSpec::GetName() const {
    const uint32_t last = FindLastSeparator(path_);
    return last == kNotFound ? path_ : path_.Mid(last + 1, kNotFound);
}

bool XFileSpec::Exists(const XFileSpec &file) {
    return platform::Exists(View(file.path_));
}

void XFileSpec::Delete(const XFileSpec &file) {
    platform::RemoveFile(View(file.path_));
}

void XFileSpec::CreateEmpty(const XFileSpec &file) {
    const int error = platform::CreateEmptyFile(View(file.path_));
    if (error != 0) {
        throw CFileException(CFileException::CauseFromErrno(error), file.path_.CStr());
    }
}

int XFileSpec::Rename(const XFileSpec &file, const XString &newPath, XString *why) {
    std::string reason;
    if (platform::MoveEntry(View(file.path_), View(newPath), &reason)) {
        return 0;
    }
    if (why != nullptr) {
        *why = XString(reason.c_str());
    }
    return -1;
}

void XFileSpec::RenameInFolder(const XFileSpec &file, const XString &newName) {
    const XString target = JoinPathText(file.GetDirectory().GetPath(), newName);
    // A target past the limit is skipped silently, unlike in the constructor, which reports it and
    // throws.
    if (target.GetLength() <= kMaxPathLength) {
        platform::MoveEntry(View(file.path_), View(target));
    }
}

// Borrows a unique name by having a real file created, removes that file, swaps the extension and
// accepts the result only if nothing exists there.
XString MakeTempFileName(const XDirSpec &folder, const XString &prefix, const XString &extension) {
    for (int tries = 0; tries < kMaxTempNameTries; ++tries) {
        const std::string made = platform::CreateTempFile(View(folder.GetPath()), View(prefix));
        if (made.empty()) {
            break;
        }
        const XString madePath = JoinPathText(folder.GetPath(), XString(made.c_str()));
        // Removed before the length checks, so a throw from them leaves no stray file behind.
        platform::RemoveFile(View(madePath));
        if (madePath.GetLength() > kMaxPathLength) {
            ReportPathTooLong();
        }
        // The new extension replaces ".TMP" at the end of the name, never anything in the
        // folder part.
        XString path = madePath.Mid(0, madePath.GetLength() - 3);
        // Cutting three characters keeps the dot: Tov1A.TMP becomes Tov1A. and, with prf,
        // Tov1A.prf.
        path += extension;
        if (path.GetLength() > kMaxPathLength) {
            ReportPathTooLong();
        }
        if (!XFileSpec::Exists(XFileSpec(path))) {
            return path;
        }
    }
    // Reached when no file could be created, or when each try's final name was already taken.
    throw CFileException(CFileException::generic, {},
                         "No temporary file name can be made in " +
                             std::string(View(folder.GetPath())));
}
