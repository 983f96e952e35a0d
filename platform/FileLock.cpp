#include "platform/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// Whether `fd` is still the file named `path`: the last holder removes the name as it lets go,
// so a lock won on a file that has lost its name guards nothing.
bool StillNamed(int fd, const std::filesystem::path &path) {
    struct stat mine {};
    struct stat named {};
    return ::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

} // namespace

FileLock::FileLock(const std::filesystem::path &lockFile) : path_(lockFile) {
    // Holders keep the lock for one rewrite of a small file, so short naps are enough.
    timespec nap{0, 200 * 1000};
    uint64_t waitedNs = 0;
    while (waitedNs < uint64_t{kWaitMs} * 1000000) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            // No lock where no file may be made; the write there would fail too.
            error_ = "Cannot lock " + path_.string() + ": " + std::strerror(errno);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillNamed(fd, path_)) {
                fd_ = fd;
                return;
            }
            ::close(fd); // the holder before us removed it; try the new one at once
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK && err != EINTR) {
            error_ = "Cannot lock " + path_.string() + ": " + std::strerror(err);
            return;
        }
        ::nanosleep(&nap, nullptr);
        waitedNs += static_cast<uint64_t>(nap.tv_nsec);
        nap.tv_nsec = std::min<long>(nap.tv_nsec * 2, 20 * 1000 * 1000);
    }
    error_ = "Cannot lock " + path_.string() + ": another program has held it for " +
             std::to_string(kWaitMs / 1000) + " seconds";
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        // Removed while still held, so no folder keeps a lock file between changes (a child's
        // folder must be removable) and a waiter sees that its file lost the name.
        ::unlink(path_.c_str());
        ::close(fd_);
    }
}

std::filesystem::path FileLock::LockFileFor(const std::filesystem::path &file) {
    std::string name = file.filename().string();
    for (char &c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return file.parent_path() / ("." + name + ".lock");
}

} // namespace platform
