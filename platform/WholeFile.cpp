#include "platform/WholeFile.h"

#include "platform/Exceptions.h"
#include "platform/FileHandle.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

std::mutex gHookMutex;
std::function<void(const std::filesystem::path &)> gHook;

[[noreturn]] void ThrowFileError(int err, const std::filesystem::path &path, const char *what) {
    throw CFileException(CFileException::CauseFromErrno(err), path.string(),
                         std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void SyncFolder(const std::filesystem::path &folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ReadStatus ReadWholeFile(const std::filesystem::path &path, size_t maxBytes, std::string &bytes) {
    bytes.clear();
    int err = 0;
    const std::shared_ptr<FileHandle> file =
        FileHandle::Open(path.string(), FileHandle::Access::read, false, err);
    if (!file) {
        return err == ENOENT ? ReadStatus::missing : ReadStatus::unreadable;
    }
    const int64_t length = file->Length(err);
    if (length < 0 || static_cast<uint64_t>(length) > maxBytes) {
        return ReadStatus::unreadable;
    }
    bytes.resize(static_cast<size_t>(length));
    const int64_t n = file->ReadAt(0, bytes.data(), bytes.size(), err);
    if (n < 0) {
        bytes.clear();
        return ReadStatus::unreadable;
    }
    bytes.resize(static_cast<size_t>(n));
    return ReadStatus::ok;
}

void WriteFileAtomically(const std::filesystem::path &path, std::string_view bytes) {
    std::error_code ec;
    const std::filesystem::file_status old = std::filesystem::status(path, ec);

    int err = 0;
    const std::string temp = FileHandle::CreateSibling(path.string(), err);
    if (temp.empty()) {
        ThrowFileError(err, path, "Cannot write");
    }
    {
        std::shared_ptr<FileHandle> file =
            FileHandle::Open(temp, FileHandle::Access::write, false, err);
        if (file && std::filesystem::is_regular_file(old)) {
            std::filesystem::permissions(temp, old.permissions(), ec);
        }
        if (file) {
            const int64_t written = file->WriteAt(0, bytes.data(), bytes.size(), err);
            if (written >= 0 && static_cast<size_t>(written) < bytes.size()) {
                err = ENOSPC;
            }
            if (err == 0) {
                err = file->Flush();
            }
        }
    }
    if (err != 0) {
        FileHandle::Remove(temp);
        ThrowFileError(err, path, "Cannot write");
    }

    try {
        std::function<void(const std::filesystem::path &)> hook;
        {
            std::lock_guard<std::mutex> lock(gHookMutex);
            hook = gHook;
        }
        if (hook) {
            hook(temp);
        }
    } catch (...) {
        FileHandle::Remove(temp);
        throw;
    }

    err = FileHandle::Replace(temp, path.string());
    if (err != 0) {
        FileHandle::Remove(temp);
        ThrowFileError(err, path, "Cannot replace");
    }
    SyncFolder(path.parent_path());
}

void SetAtomicWriteHookForTesting(std::function<void(const std::filesystem::path &)> hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = std::move(hook);
}

} // namespace platform
