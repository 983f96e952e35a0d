#pragma once
// XDirSpec names a folder; XFileSpec (XFileSpec.h) names a file. Both are plain path texts
// written the way the game's code writes them: `\` or `/` between names, any letter case. The
// platform layer finds the real entry on disk whatever the case, so equality here is of the
// texts only.
//
// Joining a folder and a name is the one place where paths grow, and it never truncates: a join
// whose text would pass the system's 260-character limit shows string 30024 and throws
// CFileException with cause 3 (bad path), so a long name can never silently turn into the name
// of some other file. A join adds a separator only when the folder text doesn't already end
// with one, and adds the kind the text already uses (so "C:\A" + "b" is "C:\A\b" and "/opt/a" +
// "b" is "/opt/a/b").
//
// None of these operations changes the process's working folder; folders are made and removed
// by their full paths. Removing a tree never goes through a symbolic link: a link inside the
// tree is removed as a link, and a tree whose root is a link is left alone.

#include "framework/core/XString.h"

#include <cstdint>

class XDirSpec {
public:
    XDirSpec() = default;
    explicit XDirSpec(const XString &path) : path_(path) {}
    // The subfolder `name` of `parent`; shows the path-limit message and throws past the limit.
    XDirSpec(const XDirSpec &parent, const XString &name);

    const XString &GetPath() const { return path_; }
    XString GetPathString() const { return path_; }
    // The text before the last separator; the whole text when it has none.
    XDirSpec GetParent() const;

    bool operator==(const XDirSpec &other) const { return path_ == other.path_; }
    bool operator!=(const XDirSpec &other) const { return !(*this == other); }

    // The running program's folder, ending with a separator.
    static XDirSpec GetAppDirectory();
    // True when an entry of that path exists, folder or file; trailing separators don't count.
    static bool Exists(const XDirSpec &dir);
    // Makes the folder and every missing parent; failures are not reported.
    static void Create(const XDirSpec &dir);
    // Removes the folder and everything in it, except entries whose names begin with a dot
    // (and so the folders that hold them); failures are not reported, except the path limit.
    static void DeleteTree(const XDirSpec &dir);

private:
    XString path_;
};

// The longest path text the framework makes, the limit of the system it was written for.
constexpr uint32_t kMaxPathLength = 260;

// `folder`, a separator unless it is empty or already ends with one, and `name`. Checks no
// limit; the joins of XDirSpec and XFileSpec do.
XString JoinPathText(const XString &folder, const XString &name);

// Shows string 30024 ("A file path is too long ...") with a stop icon and, once it is closed,
// throws CFileException with cause 3 (bad path) and no file name.
[[noreturn]] void ReportPathTooLong();

// The position of the last separator in `text`, or -1 (0xFFFFFFFF) when it has none.
uint32_t FindLastSeparator(const XString &text);
