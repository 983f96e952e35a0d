/*
 * Does positioned reads, writes and size changes on one descriptor, which the handle closes when
 * it is destroyed. A handle comes only from Open, which lets nothing but regular files through, so
 * the other methods do not check the kind again. ReadAt and WriteAt share the loop in MoveAll and
 * differ in the step they give it and in how a full disk counts. Failures leave as errno values,
 * except in Exists, which answers only yes or no.
 */
#include "platform/FileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Moves `count` bytes with `step` (a pread or pwrite of what is left, given the bytes done so
// far) until all are done or a step moves none; an interrupted step is repeated. With
// `keepPartial`, running out of space after some bytes answers those bytes.
template <class Step> int64_t MoveAll(size_t count, bool keepPartial, int &error, Step &&step) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = step(done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Asked for 10000 bytes with room for 4096, the first step returns 4096 and the next
            // fails with ENOSPC. The answer is then 4096 with error 0, so a caller learns of the
            // full disk only by comparing counts. With done still 0 the same errno gives -1.
            if (keepPartial && errno == ENOSPC && done > 0) {
                break;
            }
            error = errno;
            return -1;
        }
        // For a read this is the end of the file. Stopping also keeps a step that makes no
        // progress from repeating for ever.
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    error = 0;
    return static_cast<int64_t>(done);
}

// The size a stat call found, or -1 with its error when the call (its result `status`) failed.
int64_t SizeFound(int status, const struct stat &st, int &error) {
    if (status != 0) {
        error = errno;
        return -1;
    }
    error = 0;
    return static_cast<int64_t>(st.st_size);
}

} // namespace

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
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error = 0;
    return std::shared_ptr<FileHandle>(new FileHandle(fd));
}

int64_t FileHandle::ReadAt(int64_t offset, void *buffer, size_t count, int &error) const {
    auto *out = static_cast<unsigned char *>(buffer);
    // The buffer and the file offset advance together by done, so a short read resumes where it
    // stopped. An error after some bytes still gives -1, though part of the buffer has been
    // filled.
    return MoveAll(count, false, error, [&](size_t done) {
        return ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    });
}

int64_t FileHandle::WriteAt(int64_t offset, const void *buffer, size_t count, int &error) {
    const auto *in = static_cast<const unsigned char *>(buffer);
    return MoveAll(count, true, error, [&](size_t done) {
        return ::pwrite(fd_, in + done, count - done, static_cast<off_t>(offset + done));
    });
}

int64_t FileHandle::Length(int &error) const {
    struct stat st {};
    // SizeFound takes st by reference, so it sees what fstat stored whichever argument is
    // evaluated first.
    return SizeFound(::fstat(fd_, &st), st, error);
}

int FileHandle::SetLength(int64_t length) {
    if (length < 0) {
        return EINVAL;
    }
    return ::ftruncate(fd_, static_cast<off_t>(length)) == 0 ? 0 : errno;
}

int FileHandle::Allocate(int64_t length) {
    if (length < 0) {
        return EINVAL;
    }
    // posix_fallocate refuses a length of 0 with EINVAL, while here it is a request already met.
    if (length == 0) {
        return 0;
    }
    int err = 0;
    do {
        // The error is the return value, since posix_fallocate does not set errno. A file already
        // longer keeps its length.
        err = ::posix_fallocate(fd_, 0, static_cast<off_t>(length));
    } while (err == EINTR);
    return err;
}

int FileHandle::Flush() {
    return ::fsync(fd_) == 0 ? 0 : errno;
}

int64_t FileHandle::LengthOf(const std::string &path, int &error) {
    struct stat st {};
    return SizeFound(::stat(path.c_str(), &st), st, error);
}

bool FileHandle::Exists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

int FileHandle::Remove(const std::string &path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

std::string FileHandle::DescribeSpecial(int error) {
    switch (error) {
    case EISDIR:
        return "it is a folder, not a file";
    case ENXIO:
    case ENODEV:
        return "it is not a regular file (a device, a FIFO or a socket)";
    default:
        return {};
    }
}

} // namespace platform
