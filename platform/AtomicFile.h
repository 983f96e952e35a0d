#pragma once
// One file replaced whole, never left half-written: the one way every writer of the program
// puts a file on disk.
//
//     platform::AtomicFile file(path);   // a new empty temporary beside `path`
//     file.Write(bytes, count);           // as often as needed (or let a library write to
//                                         // file.TempPath() by name)
//     file.Commit();                      // `path` is now the new file
//
// The temporary lives in the target's own folder, so the rename that ends Commit stays inside
// one file system and is atomic: a reader, or the next start after a crash, a power cut or a
// full disk, sees either the old file whole or the new one whole. Commit forces the bytes to the
// disk, gives the temporary the old file's permission bits and owner (as far as the user may
// set them), renames it over the target and forces the folder to the disk so the rename itself
// survives a power cut. A file that is destroyed (or aborted) without a successful Commit
// removes its temporary and leaves the old file exactly as it was; so does a Commit that fails.
//
// What stands at the target is respected, not replaced blindly:
//   - a symbolic link is followed (through any chain of links) and the file it names is
//     replaced, so the link stays a link;
//   - a folder, a device node, a FIFO or a socket is refused before anything is made;
//   - an existing file the user may not write is refused, as a plain write would be.
//
// The temporary has no name while it is written where the file system allows it (O_TMPFILE):
// a process killed midway then leaves nothing behind. At Commit it gets a name beside the
// target for the moment before the rename. Where unnamed files are not supported, it is named
// "<target name>.<8 hex digits>~" from the start. Every temporary holds an advisory lock while
// its writer lives, so each new AtomicFile removes the temporaries of its target that a killed
// writer left (those nobody holds) without touching one another writer is still filling.
//
// Failures throw CFileException with the cause taken from the system error and a message that
// names the file. The folder must exist.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class AtomicFile {
public:
    // Creates the temporary beside `path` (beside the file a link names); throws when it can't
    // be made or the target is refused (see above).
    explicit AtomicFile(const std::filesystem::path &path);
    // Aborts unless committed; never throws.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // The file being replaced, as given.
    const std::filesystem::path &Path() const { return path_; }
    // The temporary, for a writer that opens a file by name (a name under /proc/self/fd for an
    // unnamed one); empty once committed or aborted.
    const std::string &TempPath() const { return temp_; }
    // Whether the temporary still waits for Commit or Abort.
    bool IsOpen() const { return fd_ >= 0; }

    // Appends bytes to the temporary. A short write (a full disk) throws, and so does a write
    // after Commit or Abort.
    void Write(const void *data, size_t count);
    // Puts the temporary in the target's place (see above). Throws on failure, after removing
    // the temporary; the old file is then untouched. Throws when not open.
    void Commit();
    // Removes the temporary; the old file stays. Does nothing when not open.
    void Abort();

private:
    void OpenTemporary();

    std::filesystem::path path_;   // as given
    std::filesystem::path target_; // the file actually replaced, links followed
    std::string temp_;             // the temporary's name, or its /proc name when unnamed
    std::string linkedName_;       // the name an unnamed temporary got at Commit
    int fd_ = -1;
    bool unnamed_ = false;
    int64_t written_ = 0;
};

// Removes from `folder` every temporary a killed writer left (of any file) and every settings
// lock file (FileLock) a killed change left; those a living process holds stay. A program calls it
// at start for the folders it saves in, so a crash midway leaves nothing behind past the next
// start.
void RemoveAtomicLeftovers(const std::filesystem::path &folder);

// Test hook: called with the temporary's path in Commit, after its bytes are on the disk and
// just before the rename. A hook that throws stands for a crash at that moment. Pass an empty
// function to remove it.
void SetAtomicWriteHookForTesting(std::function<void(const std::filesystem::path &)> hook);

// Test hook: with `named` set, temporaries are named from the start, as on a file system
// without unnamed files.
void SetAtomicNamedTemporariesForTesting(bool named);

} // namespace platform
