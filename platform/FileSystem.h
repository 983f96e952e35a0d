#pragma once
// The file system as the framework expects to find it: Windows-style names on a POSIX system.
//
// The framework and the game's data speak of paths the way the system they were written for
// did: `\` separates folders, and a name matches a file whatever the case of its letters (the
// data comes off a disc whose names are often upper-case, and code asks for "Harrowme.ORB").
// Here both `\` and `/` separate folders, and every path text the framework hands in is first
// resolved: each component that exists on disk is taken with the spelling the disk has, found
// without regard to ASCII case when the spelling given is not there. A component that does not
// exist, and everything after it, keeps the spelling given, so a resolved path can also name a
// file or folder about to be made.
//
// Nothing here changes the process's working folder, and nothing follows a symbolic link when
// it removes things: a link is removed as a link. Failures are answered, never thrown; the
// framework turns them into the errors its callers expect.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// True when the two names are equal without regard to ASCII case (other bytes compare exactly).
bool NamesMatch(std::string_view a, std::string_view b);

// The native path of a path text, with existing components spelt as on disk (see above).
// Doubled and trailing separators are dropped; "." and ".." are kept as written.
std::filesystem::path ResolvePath(std::string_view text);

// Whether an entry of that name exists (a link counts when its target exists).
bool Exists(std::string_view text);
// Whether the path names a folder (following links).
bool IsDirectory(std::string_view text);
// Whether the path's last name is a symbolic link (to anything, or to nothing).
bool IsSymbolicLink(std::string_view text);
// Whether the path names a regular file (following links).
bool IsRegularFile(std::string_view text);

// Makes one folder level; false when it could not be made, with the system's reason in `why`
// when one is given.
bool MakeDirectory(std::string_view text, std::string *why = nullptr);
// Makes the folder and every missing folder above it; true when the folder exists afterwards.
bool MakeDirectories(std::string_view text);
// Removes an empty folder; never removes a file or a link.
bool RemoveDirectory(std::string_view text);
// Removes a file, or a link itself (never what it points to); never a folder.
bool RemoveFile(std::string_view text);

// Moves the entry `from` to `to`. Like the system the framework was written for, a move never
// replaces another entry: it fails when `to` names an existing entry (in any case) other than
// `from` itself, so a rename that only changes the case of a name works. The folders of `to`
// are resolved; its last name keeps the spelling given. On failure `why`, when given, gets the
// system's reason.
bool MoveEntry(std::string_view from, std::string_view to, std::string *why = nullptr);

// Creates the file, or cuts an existing one to length 0. Returns 0, or the errno of the failure.
int CreateEmptyFile(std::string_view text);

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false; // a folder, or a link to one
    bool isLink = false;      // a symbolic link (to anything)
};

// The entries of a folder ("." and ".." left out), sorted by name without regard to case, the
// order the system the framework was written for listed its folders in. False when the folder
// can't be read.
bool ListDirectory(std::string_view folder, std::vector<DirectoryEntry> &entries);

// Creates a new empty file in `folder`, named by the first three characters of `prefix`,
// hexadecimal digits and ".TMP", and returns its name (not its path); empty when no file could
// be made there (a missing or full folder).
std::string CreateTempFile(std::string_view folder, std::string_view prefix);

// The system's folder for temporary files ($TMPDIR, else /tmp), ending with a separator.
std::string TempFolder();

// The full path of the running program.
std::string ExecutablePath();

// The mount point of the file system that holds the path: what the framework calls the path's
// drive. The path need not exist; its nearest existing folder decides.
std::filesystem::path MountPointOf(std::string_view text);

} // namespace platform
