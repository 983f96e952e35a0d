// The calls that change the disk, wrapped so that the crash harness counts them (and kills the
// process after the chosen one). Linked into the program that runs the saves, these definitions
// come before the C library's: every writer in the process goes through them, the careless ones
// included. Unarmed they only pass the call on.

#include "tests/support/CrashHarness.h"

#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

namespace crash = testsupport::crash;

template <typename Fn> Fn Next(const char *name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

bool Writes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0 ||
           (flags & O_TMPFILE) == O_TMPFILE;
}

mode_t ModeOf(int flags, va_list args) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

// Passes the call on and counts it when it succeeded.
template <typename Result> Result Counted(Result result, size_t bytes = 0) {
    if (result >= 0) {
        crash::Count(bytes);
    }
    return result;
}

// open and open64 differ only in the name of the call they pass on to.
int OpenVia(const char *name, const char *path, int flags, va_list args) {
    const auto next = Next<int (*)(const char *, int, ...)>(name);
    const int fd = next(path, flags, ModeOf(flags, args));
    return Writes(flags) ? Counted(fd) : fd;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, const void *, size_t)>("write");
    const ssize_t n = next(fd, buffer, crash::Chunk(count));
    return Counted(n, n > 0 ? static_cast<size_t>(n) : 0);
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    const ssize_t n = next(fd, buffer, crash::Chunk(count), offset);
    return Counted(n, n > 0 ? static_cast<size_t>(n) : 0);
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    const ssize_t n = next(fd, buffer, crash::Chunk(count), offset);
    return Counted(n, n > 0 ? static_cast<size_t>(n) : 0);
}

ssize_t writev(int fd, const struct iovec *parts, int count) {
    static const auto next = Next<ssize_t (*)(int, const struct iovec *, int)>("writev");
    // One piece at a time, so that a kill can land between the pieces too.
    if (crash::IsArmed() && count > 0) {
        return write(fd, parts[0].iov_base, parts[0].iov_len);
    }
    return next(fd, parts, count);
}

int open(const char *path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenVia("open", path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char *path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenVia("open64", path, flags, args);
    va_end(args);
    return fd;
}

int openat(int folder, const char *path, int flags, ...) {
    static const auto next = Next<int (*)(int, const char *, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    const int fd = next(folder, path, flags, mode);
    return Writes(flags) ? Counted(fd) : fd;
}

int creat(const char *path, mode_t mode) {
    static const auto next = Next<int (*)(const char *, mode_t)>("creat");
    return Counted(next(path, mode));
}

int ftruncate(int fd, off_t length) {
    static const auto next = Next<int (*)(int, off_t)>("ftruncate");
    return Counted(next(fd, length));
}

int truncate(const char *path, off_t length) {
    static const auto next = Next<int (*)(const char *, off_t)>("truncate");
    return Counted(next(path, length));
}

// A kill -9 loses nothing the kernel holds, so forcing bytes to the disk adds nothing here but
// time: counted, not made.
int fsync(int fd) {
    static const auto next = Next<int (*)(int)>("fsync");
    return crash::IsArmed() ? Counted(0) : next(fd);
}

int fdatasync(int fd) {
    static const auto next = Next<int (*)(int)>("fdatasync");
    return crash::IsArmed() ? Counted(0) : next(fd);
}

int fchmod(int fd, mode_t mode) {
    static const auto next = Next<int (*)(int, mode_t)>("fchmod");
    return Counted(next(fd, mode));
}

int fchown(int fd, uid_t owner, gid_t group) {
    static const auto next = Next<int (*)(int, uid_t, gid_t)>("fchown");
    return Counted(next(fd, owner, group));
}

int rename(const char *from, const char *to) {
    static const auto next = Next<int (*)(const char *, const char *)>("rename");
    return Counted(next(from, to));
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to) {
    static const auto next = Next<int (*)(int, const char *, int, const char *)>("renameat");
    return Counted(next(fromFolder, from, toFolder, to));
}

int link(const char *from, const char *to) {
    static const auto next = Next<int (*)(const char *, const char *)>("link");
    return Counted(next(from, to));
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) {
    static const auto next = Next<int (*)(int, const char *, int, const char *, int)>("linkat");
    return Counted(next(fromFolder, from, toFolder, to, flags));
}

int unlink(const char *path) {
    static const auto next = Next<int (*)(const char *)>("unlink");
    return Counted(next(path));
}

int unlinkat(int folder, const char *path, int flags) {
    static const auto next = Next<int (*)(int, const char *, int)>("unlinkat");
    return Counted(next(folder, path, flags));
}

int mkdir(const char *path, mode_t mode) {
    static const auto next = Next<int (*)(const char *, mode_t)>("mkdir");
    return Counted(next(path, mode));
}

} // extern "C"
