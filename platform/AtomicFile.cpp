#include "platform/AtomicFile.h"

#include "platform/Exceptions.h"
#include "platform/FileHandle.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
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

void RunHook(const std::string &temp) {
    std::function<void(const std::filesystem::path &)> hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gHook;
    }
    if (hook) {
        hook(temp);
    }
}

} // namespace

AtomicFile::AtomicFile(const std::filesystem::path &path) : path_(path) {
    int err = 0;
    temp_ = FileHandle::CreateSibling(path_.string(), err);
    if (temp_.empty()) {
        ThrowFileError(err, path_, "Cannot write");
    }
    file_ = FileHandle::Open(temp_, FileHandle::Access::write, false, err);
    if (!file_) {
        Abort();
        ThrowFileError(err, path_, "Cannot write");
    }
}

AtomicFile::~AtomicFile() {
    Abort();
}

void AtomicFile::Write(const void *data, size_t count) {
    if (!IsOpen()) {
        ThrowFileError(EBADF, path_, "Cannot write");
    }
    int err = 0;
    const int64_t n = file_->WriteAt(written_, data, count, err);
    if (n < 0) {
        ThrowFileError(err, path_, "Cannot write");
    }
    written_ += n;
    if (static_cast<size_t>(n) < count) {
        ThrowFileError(ENOSPC, path_, "Cannot write");
    }
}

void AtomicFile::Commit() {
    if (!IsOpen()) {
        ThrowFileError(EBADF, path_, "Cannot replace");
    }
    try {
        // The bytes must be on the disk before the new file takes the old one's name.
        if (const int err = file_->Flush(); err != 0) {
            ThrowFileError(err, path_, "Cannot write");
        }
        file_.reset();
        struct stat old {};
        if (::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            ::chmod(temp_.c_str(), old.st_mode & 07777);
        }
        RunHook(temp_);
        if (const int err = FileHandle::Replace(temp_, path_.string()); err != 0) {
            ThrowFileError(err, path_, "Cannot replace");
        }
    } catch (...) {
        Abort();
        throw;
    }
    temp_.clear();
    SyncFolder(path_.parent_path());
}

void AtomicFile::Abort() {
    file_.reset();
    if (!temp_.empty()) {
        FileHandle::Remove(temp_);
        temp_.clear();
    }
}

void SetAtomicWriteHookForTesting(std::function<void(const std::filesystem::path &)> hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = std::move(hook);
}

} // namespace platform
