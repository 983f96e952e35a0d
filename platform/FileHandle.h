#pragma once
// An open operating-system file, read and written only at explicit offsets.
//
// The framework's files keep their own position and read through here with positioned reads,
// so the reader threads of asynchronous reads never share a file position with the main thread:
// a main-thread seek-and-read cannot interleave with a reader's chunk. Several owners may hold
// one FileHandle (through a shared_ptr); the descriptor closes when the last one lets go, so a
// file closed by the main thread stays readable by a reader thread that is still finishing.
//
// Failures are answered as errno values, never thrown; the framework turns them into the
// exceptions its callers expect.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class FileHandle {
public:
    enum class Access { read, write, readWrite };

    ~FileHandle();
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    // Opens an existing file, or creates it when `create` is set. Never empties a file, and
    // never waits: a FIFO or a device is refused (ENXIO) before anything is read, and a folder
    // too (EISDIR), since the framework's files are only ever regular files. On failure returns
    // null and stores the errno in `error`.
    static std::shared_ptr<FileHandle> Open(const std::string &path, Access access, bool create,
                                            int &error);

    // Reads up to `count` bytes at `offset`, retrying until the count is read or the file ends.
    // Returns the bytes read, or -1 with the errno in `error`.
    int64_t ReadAt(int64_t offset, void *buffer, size_t count, int &error) const;
    // Writes `count` bytes at `offset`. Returns the bytes written (fewer only when the disk is
    // full), or -1 with the errno in `error`.
    int64_t WriteAt(int64_t offset, const void *buffer, size_t count, int &error);

    // Length in bytes, or -1 with the errno in `error`.
    int64_t Length(int &error) const;
    // Sets the length; 0 or an errno.
    int SetLength(int64_t length);
    // Makes the file at least `length` bytes long with its blocks taken on the disk, not merely
    // promised as a length change alone would (a sparse file reserves nothing); 0 or an errno
    // (ENOSPC when the disk has not that much room).
    int Allocate(int64_t length);
    // Forces the written bytes to the disk; 0 or an errno.
    int Flush();

    // The length of a file by its path, or -1 with the errno in `error`.
    static int64_t LengthOf(const std::string &path, int &error);
    // Whether a file or folder of that path exists.
    static bool Exists(const std::string &path);

    // Removes a file; 0 or an errno.
    static int Remove(const std::string &path);

    // What stands at the path, for the errno values of Open whose usual meaning would mislead
    // (a folder or a special file where a file should be); empty for every other errno.
    static std::string DescribeSpecial(int error);

private:
    explicit FileHandle(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace platform
