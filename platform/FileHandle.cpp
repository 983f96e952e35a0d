#include "platform/FileHandle.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileHandle::~FileHandle() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::shared_ptr<FileHandle> FileHandle::Open(const std::string &path, Access access, bool create,
                                             int &error) {
    int flags = O_CLOEXEC;
    switch (access) {
    case Access::read:
        flags |= O_RDONLY;
        break;
    case Access::write:
        flags |= O_WRONLY;
        break;
    case Access::readWrite:
        flags |= O_RDWR;
        break;
    }
    if (create) {
        flags |= O_CREAT;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // A folder opens for reading on POSIX; the framework's files are never folders.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
        return nullptr;
    }
    error = 0;
    return std::shared_ptr<FileHandle>(new FileHandle(fd));
}

int64_t FileHandle::ReadAt(int64_t offset, void *buffer, size_t count, int &error) const {
    auto *out = static_cast<unsigned char *>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    error = 0;
    return static_cast<int64_t>(done);
}

int64_t FileHandle::WriteAt(int64_t offset, const void *buffer, size_t count, int &error) {
    const auto *in = static_cast<const unsigned char *>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd_, in + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == ENOSPC && done > 0) {
                break;
            }
            error = errno;
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    error = 0;
    return static_cast<int64_t>(done);
}

int64_t FileHandle::Length(int &error) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error = errno;
        return -1;
    }
    error = 0;
    return static_cast<int64_t>(st.st_size);
}

int FileHandle::SetLength(int64_t length) {
    if (length < 0) {
        return EINVAL;
    }
    return ::ftruncate(fd_, static_cast<off_t>(length)) == 0 ? 0 : errno;
}

int FileHandle::Flush() {
    return ::fsync(fd_) == 0 ? 0 : errno;
}

int64_t FileHandle::LengthOf(const std::string &path, int &error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = errno;
        return -1;
    }
    error = 0;
    return static_cast<int64_t>(st.st_size);
}

bool FileHandle::Exists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string FileHandle::CreateSibling(const std::string &path, int &error) {
    static thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(random()));
        const std::string candidate = path + suffix;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            error = 0;
            return candidate;
        }
        if (errno != EEXIST && errno != EINTR) {
            error = errno;
            return {};
        }
    }
    error = EEXIST;
    return {};
}

int FileHandle::Replace(const std::string &from, const std::string &to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FileHandle::Remove(const std::string &path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

} // namespace platform
