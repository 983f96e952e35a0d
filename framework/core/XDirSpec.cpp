/*
 * Builds folder paths as text and makes, tests or removes the folders they name through the
 * platform layer. Joins go through JoinPathText, and the joining constructor adds the length check
 * that ends in ReportPathTooLong. Create works from the outermost level inwards and DeleteTree
 * from the contents outwards, because a folder needs its parent to be made and must be empty to be
 * removed.
 */
#include "framework/core/XDirSpec.h"

#include "framework/core/XFileSpec.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kNotFound = 0xFFFFFFFF;
constexpr uint32_t kPathTooLongMessage = 30024;

// The view borrows the text's characters, so it is good only while that XString lives unchanged.
std::string_view View(const XString &text) {
    return {text.CStr(), text.GetLength()};
}

bool EndsWithSeparator(const XString &text) {
    const uint32_t length = text.GetLength();
    return length > 0 && platform::IsPathSeparator(text.GetAt(length - 1));
}

} // namespace

uint32_t FindLastSeparator(const XString &text) {
    // Counts one past the position looked at, so the unsigned index stops at 0 without wrapping
    // and an empty text is never read.
    for (uint32_t i = text.GetLength(); i > 0; --i) {
        if (platform::IsPathSeparator(text.GetAt(i - 1))) {
            return i - 1;
        }
    }
    return kNotFound;
}

XString JoinPathText(const XString &folder, const XString &name) {
    XString joined(folder);
    if (joined.GetLength() > 0 && !EndsWithSeparator(joined)) {
        // Keep to the kind of separator the text already uses.
        const uint32_t last = FindLastSeparator(joined);
        joined += (last == kNotFound) ? '/' : joined.GetAt(last);
    }
    joined += name;
    return joined;
}

void ReportPathTooLong() {
    const XString text = LoadXString(kPathTooLongMessage);
    const std::string message(text.CStr(), text.GetLength());
    // Without a host there is no message, but the exception is thrown all the same.
    if (platform::Host *host = platform::GetHost()) {
        host->MessageBox(message, platform::MB_OK | platform::MB_ICONSTOP);
    }
    throw CFileException(CFileException::badPath, {}, message);
}

XDirSpec::XDirSpec(const XDirSpec &parent, const XString &name)
    : path_(JoinPathText(parent.path_, name)) {
    // A text of exactly 260 characters passes and 261 throws. The constructor that takes a ready
    // path makes no such check.
    if (path_.GetLength() > kMaxPathLength) {
        ReportPathTooLong();
    }
}

XDirSpec XDirSpec::GetParent() const {
    // "/opt/a" gives "/opt", "/opt" gives an empty path, and "/opt/a/" only loses its trailing
    // separator.
    const uint32_t last = FindLastSeparator(path_);
    return last == kNotFound ? *this : XDirSpec(path_.Mid(0, last));
}

XDirSpec XDirSpec::GetAppDirectory() {
    const std::string exe = platform::ExecutablePath();
    XString path(exe.c_str());
    const uint32_t last = FindLastSeparator(path);
    return XDirSpec(last == kNotFound ? XString() : path.Mid(0, last + 1));
}

bool XDirSpec::Exists(const XDirSpec &dir) {
    XString text(dir.path_);
    // Trailing separators don't change what is named; a lone leading one (the root) stays.
    while (text.GetLength() > 1 && EndsWithSeparator(text)) {
        text.Erase(text.GetLength() - 1, 1);
    }
    return text.GetLength() > 0 && platform::Exists(View(text));
}

void XDirSpec::Create(const XDirSpec &dir) {
    if (Exists(dir)) {
        return;
    }
    XString text(dir.path_);
    // The loop makes a level only where it meets a separator, so the last name needs one behind
    // it. "/opt/a" becomes "/opt/a/", with separators at 4 and 6, giving the levels "/opt" and
    // "/opt/a".
    if (!EndsWithSeparator(text)) {
        text += '/';
    }
    // Each separator ends one level; starting at the third character leaves out the root of an
    // absolute path and the leading pair of a network path. The last level is the folder itself.
    for (uint32_t i = 2; i < text.GetLength(); ++i) {
        if (platform::IsPathSeparator(text.GetAt(i))) {
            const XDirSpec level(text.Mid(0, i));
            if (!Exists(level)) {
                platform::MakeDirectory(View(level.path_));
            }
        }
    }
}

void XDirSpec::DeleteTree(const XDirSpec &dir) {
    const std::string_view path = View(dir.path_);
    if (path.empty() || platform::IsSymbolicLink(path)) {
        return; // never follow a link out of the tree
    }
    std::vector<platform::DirectoryEntry> entries;
    platform::ListDirectory(path, entries);
    for (const platform::DirectoryEntry &entry : entries) {
        // This also skips "." and "..", which would send the recursion back into this folder or up
        // to its parent.
        if (entry.name.empty() || entry.name.front() == '.') {
            continue;
        }
        const XString name(entry.name.c_str());
        // A link to a folder takes the file branch, so the link goes and its target's contents
        // stay. A join past the path limit throws out of the whole recursion, leaving what was
        // already deleted gone.
        if (entry.isDirectory && !entry.isLink) {
            DeleteTree(XDirSpec(dir, name));
        } else {
            XFileSpec::Delete(XFileSpec(dir, name));
        }
    }
    platform::RemoveDirectory(path);
}
