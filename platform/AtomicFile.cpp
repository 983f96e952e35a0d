#include "platform/AtomicFile.h"

#include "platform/Exceptions.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 100;

std::mutex gHookMutex;
std::function<void(const fs::path &)> gHook;
std::atomic<bool> gForceNamed{false};

[[noreturn]] void ThrowFileError(int err, const fs::path &path, const char *what) {
    throw CFileException(CFileException::CauseFromErrno(err), path.string(),
                         std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

[[noreturn]] void Refuse(int32_t cause, const fs::path &path, const std::string &why) {
    throw CFileException(cause, path.string(), "Cannot write " + path.string() + ": " + why);
}

fs::path FolderOf(const fs::path &path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The file a chain of symbolic links ends at (the path itself when it is no link). A link whose
// file does not exist yet names the file to create.
fs::path FollowLinks(const fs::path &path) {
    fs::path current = path;
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        if (hop == kMaxLinkHops) {
            ThrowFileError(ELOOP, path, "Cannot write");
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer);
        if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) {
            ThrowFileError(n < 0 ? errno : ENAMETOOLONG, path, "Cannot write");
        }
        const fs::path link(std::string(buffer, static_cast<size_t>(n)));
        current = link.is_absolute() ? link : FolderOf(current) / link;
    }
}

// Refuses what may not be replaced by a file; a missing target is fine.
void CheckTarget(const fs::path &given, const fs::path &target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return;
        }
        ThrowFileError(errno, given, "Cannot write");
    }
    if (S_ISDIR(st.st_mode)) {
        Refuse(CFileException::accessDenied, given, "it is a folder, not a file");
    }
    if (!S_ISREG(st.st_mode)) {
        Refuse(CFileException::accessDenied, given,
               "it is not a regular file (a device, a FIFO or a socket)");
    }
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            Refuse(CFileException::accessDenied, given, "the file may not be written");
        }
        ThrowFileError(errno, given, "Cannot write");
    }
}

// A fresh name for a temporary of `target`: "<target>.<8 hex digits>~".
std::string TemporaryName(const fs::path &target) {
    static thread_local std::mt19937 random{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(random()));
    return target.string() + suffix;
}

// Whether `name` is "<base>.<8 hex digits>~"; an empty `base` stands for any non-empty one.
bool IsTemporaryNameOf(const std::string &name, const std::string &base) {
    constexpr size_t kSuffix = 10; // ".xxxxxxxx~"
    if (name.size() <= kSuffix || (!base.empty() && name.size() != base.size() + kSuffix) ||
        name.compare(0, base.size(), base) != 0 || name[name.size() - kSuffix] != '.' ||
        name.back() != '~') {
        return false;
    }
    for (size_t i = name.size() - kSuffix + 1; i < name.size() - 1; ++i) {
        if (std::strchr("0123456789abcdef", name[i]) == nullptr) {
            return false;
        }
    }
    return true;
}

// A settings change's lock file (FileLock): ".<name>.lock". Its holder removes it as it lets go,
// so one that nobody holds was left by a killed process.
bool IsLockFileName(const std::string &name) {
    constexpr std::string_view kEnd = ".lock";
    return name.size() > kEnd.size() + 1 && name.front() == '.' &&
           name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

// Removes the temporaries in `folder` (of the file named `base`, or of any file when `base` is
// empty) that no living writer holds: a writer killed midway leaves one, and its lock died with
// it. Failures only leave a file behind.
void RemoveStaleTemporaries(const fs::path &folder, const std::string &base) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return;
    }
    DIR *dir = ::fdopendir(::dup(folderFd));
    if (dir == nullptr) {
        ::close(folderFd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (!IsTemporaryNameOf(entry->d_name, base) &&
            !(base.empty() && IsLockFileName(entry->d_name))) {
            continue;
        }
        const int fd =
            ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
    ::close(folderFd);
}

bool SameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void SyncFolder(const fs::path &folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void RunHook(const std::string &temp) {
    std::function<void(const fs::path &)> hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gHook;
    }
    if (hook) {
        hook(temp);
    }
}

} // namespace

AtomicFile::AtomicFile(const fs::path &path) : path_(path) {
    target_ = FollowLinks(path_);
    CheckTarget(path_, target_);
    RemoveStaleTemporaries(FolderOf(target_), target_.filename().string());
    OpenTemporary();
}

void AtomicFile::OpenTemporary() {
    const fs::path folder = FolderOf(target_);
    if (!gForceNamed.load()) {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            const std::string procName = "/proc/self/fd/" + std::to_string(fd);
            // Linking it in at Commit goes through its /proc name.
            if (::access(procName.c_str(), F_OK) == 0) {
                ::flock(fd, LOCK_EX);
                fd_ = fd;
                unnamed_ = true;
                temp_ = procName;
                return;
            }
            ::close(fd);
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            ThrowFileError(errno, path_, "Cannot write");
        }
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryName(target_);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) {
                continue;
            }
            ThrowFileError(errno, path_, "Cannot write");
        }
        // Another writer's clean-up may have taken the name between the open and the lock.
        ::flock(fd, LOCK_EX);
        struct stat mine {};
        struct stat named {};
        if (::fstat(fd, &mine) == 0 && ::stat(name.c_str(), &named) == 0 && SameFile(mine, named)) {
            fd_ = fd;
            unnamed_ = false;
            temp_ = name;
            return;
        }
        ::close(fd);
    }
    ThrowFileError(EEXIST, path_, "Cannot write");
}

AtomicFile::~AtomicFile() {
    Abort();
}

void AtomicFile::Write(const void *data, size_t count) {
    if (!IsOpen()) {
        ThrowFileError(EBADF, path_, "Cannot write");
    }
    const auto *in = static_cast<const unsigned char *>(data);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd_, in + done, count - done, static_cast<off_t>(written_));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ThrowFileError(n < 0 ? errno : ENOSPC, path_, "Cannot write");
        }
        done += static_cast<size_t>(n);
        written_ += n;
    }
}

void AtomicFile::Commit() {
    if (!IsOpen()) {
        ThrowFileError(EBADF, path_, "Cannot replace");
    }
    try {
        // The bytes must be on the disk before the new file takes the old one's name.
        if (::fsync(fd_) != 0) {
            ThrowFileError(errno, path_, "Cannot write");
        }
        struct stat old {};
        if (::stat(target_.c_str(), &old) == 0) {
            if (!S_ISREG(old.st_mode)) {
                Refuse(CFileException::accessDenied, path_, "it is no longer a regular file");
            }
            // The owner first: changing it may clear the set-id bits the mode then restores.
            // A user may not give a file away; the file is then theirs, as any new file is.
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
                ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
            }
            ::fchmod(fd_, old.st_mode & 07777);
        }
        RunHook(temp_);
        std::string from = temp_;
        if (unnamed_) {
            for (int attempt = 0; attempt < kNameAttempts && linkedName_.empty(); ++attempt) {
                const std::string name = TemporaryName(target_);
                if (::linkat(AT_FDCWD, temp_.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
                    0) {
                    linkedName_ = name;
                } else if (errno != EEXIST) {
                    ThrowFileError(errno, path_, "Cannot replace");
                }
            }
            if (linkedName_.empty()) {
                ThrowFileError(EEXIST, path_, "Cannot replace");
            }
            from = linkedName_;
        }
        if (::rename(from.c_str(), target_.c_str()) != 0) {
            ThrowFileError(errno, path_, "Cannot replace");
        }
    } catch (...) {
        Abort();
        throw;
    }
    ::close(fd_);
    fd_ = -1;
    temp_.clear();
    linkedName_.clear();
    SyncFolder(FolderOf(target_));
}

void AtomicFile::Abort() {
    if (fd_ < 0) {
        return;
    }
    if (!unnamed_) {
        ::unlink(temp_.c_str());
    }
    if (!linkedName_.empty()) {
        ::unlink(linkedName_.c_str());
        linkedName_.clear();
    }
    ::close(fd_);
    fd_ = -1;
    temp_.clear();
}

void RemoveAtomicLeftovers(const fs::path &folder) {
    RemoveStaleTemporaries(folder, std::string());
}

void SetAtomicWriteHookForTesting(std::function<void(const fs::path &)> hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = std::move(hook);
}

void SetAtomicNamedTemporariesForTesting(bool named) {
    gForceNamed.store(named);
}

} // namespace platform
