/*
 * Reads a file into a string with one positioned read under a size limit, and hands whole-file
 * writes to AtomicFile.
 */
#include "platform/WholeFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileHandle.h"

#include <cerrno>
#include <string>

namespace platform {

ReadStatus ReadWholeFile(const std::filesystem::path &path, size_t maxBytes, std::string &bytes) {
    bytes.clear();
    int err = 0;
    const std::shared_ptr<FileHandle> file =
        FileHandle::Open(path.string(), FileHandle::Access::read, false, err);
    if (!file) {
        return err == ENOENT ? ReadStatus::missing : ReadStatus::unreadable;
    }
    const int64_t length = file->Length(err);
    // Checked before the buffer grows, so an oversized file costs no allocation; a length equal to
    // maxBytes passes.
    if (length < 0 || static_cast<uint64_t>(length) > maxBytes) {
        return ReadStatus::unreadable;
    }
    bytes.resize(static_cast<size_t>(length));
    const int64_t n = file->ReadAt(0, bytes.data(), bytes.size(), err);
    if (n < 0) {
        bytes.clear();
        return ReadStatus::unreadable;
    }
    // A count below the length cuts off the zeros that the first resize left at the tail.
    bytes.resize(static_cast<size_t>(n));
    return ReadStatus::ok;
}

void WriteFileAtomically(const std::filesystem::path &path, std::string_view bytes) {
    AtomicFile file(path);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

} // namespace platform
