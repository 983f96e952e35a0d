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
// disk, gives the temporary the old file's permission bits, renames it over the target and
// forces the folder to the disk so the rename itself survives a power cut. A file that is
// destroyed (or aborted) without a successful Commit removes its temporary and leaves the old
// file exactly as it was; so does a Commit that fails.
//
// Failures throw CFileException with the cause taken from the system error. The folder must
// exist; a target that is a symbolic link is replaced by a file, not followed.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class FileHandle;

class AtomicFile {
public:
    // Creates the temporary beside `path`; throws when it can't be made.
    explicit AtomicFile(const std::filesystem::path &path);
    // Aborts unless committed; never throws.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // The file being replaced.
    const std::filesystem::path &Path() const { return path_; }
    // The temporary, for a writer that opens a file by name; empty once committed or aborted.
    const std::string &TempPath() const { return temp_; }
    // Whether the temporary still waits for Commit or Abort.
    bool IsOpen() const { return !temp_.empty(); }

    // Appends bytes to the temporary. A short write (a full disk) throws, and so does a write
    // after Commit or Abort.
    void Write(const void *data, size_t count);
    // Puts the temporary in the target's place (see above). Throws on failure, after removing
    // the temporary; the old file is then untouched. Throws when not open.
    void Commit();
    // Removes the temporary; the old file stays. Does nothing when not open.
    void Abort();

private:
    std::filesystem::path path_;
    std::string temp_;
    std::shared_ptr<FileHandle> file_;
    int64_t written_ = 0;
};

// Test hook: called with the temporary's path in Commit, after its bytes are on the disk and
// just before the rename. A hook that throws stands for a crash at that moment. Pass an empty
// function to remove it.
void SetAtomicWriteHookForTesting(std::function<void(const std::filesystem::path &)> hook);

} // namespace platform
