#pragma once
// XFileSpec names a file by its path text; see XDirSpec.h for how paths are written, joined and
// found on disk. Beside it are the operations on single files, and MakeTempFileName for the
// preference blobs' side files ("Tov*.prf").

#include "framework/core/XDirSpec.h"
#include "framework/core/XString.h"

class XFileSpec {
public:
    XFileSpec() = default;
    explicit XFileSpec(const XString &path) : path_(path) {}
    // The file `name` in `folder`; shows the path-limit message and throws past the limit.
    XFileSpec(const XDirSpec &folder, const XString &name);

    const XString &GetPath() const { return path_; }
    // The text before the last separator (no separator at its end); the whole text when it
    // has none. A file in the root folder gives the root.
    XDirSpec GetDirectory() const;
    // The text after the last separator; the whole text when it has none.
    XString GetName() const;

    bool operator==(const XFileSpec &other) const { return path_ == other.path_; }
    bool operator!=(const XFileSpec &other) const { return !(*this == other); }

    // True when the path names an existing file or folder.
    static bool Exists(const XFileSpec &file);
    // Deletes the file; the outcome is not reported.
    static void Delete(const XFileSpec &file);
    // Creates the file, or cuts an existing one to length 0; throws CFileException with the
    // system's cause when it can't be opened.
    static void CreateEmpty(const XFileSpec &file);
    // Moves the file to `newPath`: 0, or -1 when it could not be moved (with the system's reason
    // in `why`, when given). Never replaces another file.
    static int Rename(const XFileSpec &file, const XString &newPath, XString *why = nullptr);
    // Gives the file the name `newName` in its own folder; the outcome is not reported.
    static void RenameInFolder(const XFileSpec &file, const XString &newName);

private:
    XString path_;
};

// The full path of a file that does not exist yet in `folder`, named by the first three
// characters of `prefix`, hexadecimal digits, a dot and `extension` (given without its dot).
// Throws CFileException cause 1 (generic) when no name can be made there (a missing or full
// folder). The file is not created.
XString MakeTempFileName(const XDirSpec &folder, const XString &prefix, const XString &extension);
