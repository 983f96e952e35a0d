/*
 * Reads a folder's whole listing when the search is built, then hands out names from one index
 * that only moves forward.
 */
#include "framework/core/XFileIterator.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

#include <string_view>

XFindFileHandle::XFindFileHandle(const XDirSpec &folder) : XReferenceCounted(1) {
    const XString &path = folder.GetPath();
    std::vector<platform::DirectoryEntry> listing;
    if (path.GetLength() == 0 ||
        !platform::ListDirectory(std::string_view(path.CStr(), path.GetLength()), listing)) {
        throw CFileException(CFileException::generic, path.CStr(),
                             std::string("Cannot list the folder ") + path.CStr());
    }
    entries_.reserve(listing.size());
    for (platform::DirectoryEntry &entry : listing) {
        entries_.push_back({std::move(entry.name), entry.isDirectory});
    }
}

bool XFindFileHandle::Next(bool folders, std::string &name) {
    while (next_ < entries_.size()) {
        // The index advances before the kind is tested, so skipped entries are not revisited:
        // given a folder then a file, Next(false) returns the file and leaves next_ at 2.
        const Entry &entry = entries_[next_++];
        if (entry.isFolder == folders) {
            name = entry.name;
            return true;
        }
    }
    return false;
}
