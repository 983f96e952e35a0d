#include "platform/WholeFile.h"

#include "platform/Exceptions.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::mutex gHookMutex;
std::function<void(const std::filesystem::path &)> gHook;

std::atomic<unsigned> gCounter{0};

[[noreturn]] void ThrowFileError(int err, const std::filesystem::path &path, const char *what) {
    throw CFileException(CFileException::CauseFromErrno(err), path.string(),
                         std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

// Writes all of `bytes`, going on after short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
    const char *p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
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
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return ReadStatus::missing;
    }
    if (ec || status.type() != std::filesystem::file_type::regular) {
        return ReadStatus::unreadable;
    }
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) {
        return ReadStatus::unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ReadStatus::unreadable;
    }
    bytes.assign(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return in.bad() ? ReadStatus::unreadable : ReadStatus::ok;
}

void WriteFileAtomically(const std::filesystem::path &path, std::string_view bytes) {
    const std::filesystem::path folder = path.parent_path();
    // Keep the temporary name within the system's 255-byte name limit.
    const std::string base = path.filename().string().substr(0, 200);

    struct stat old {};
    const bool hadFile = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / (base + ".tmp" + std::to_string(::getpid()) + "x" +
                         std::to_string(gCounter.fetch_add(1)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            ThrowFileError(errno, path, "Cannot write");
        }
    }
    if (fd < 0) {
        ThrowFileError(EEXIST, path, "Cannot find a free temporary name for");
    }

    int err = 0;
    if (hadFile && ::fchmod(fd, old.st_mode & 07777) != 0) {
        err = errno;
    }
    if (err == 0 && !WriteAll(fd, bytes)) {
        err = errno;
    }
    if (err == 0 && ::fsync(fd) != 0) {
        err = errno;
    }
    if (::close(fd) != 0 && err == 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(temp.c_str());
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
        ::unlink(temp.c_str());
        throw;
    }

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        ThrowFileError(err, path, "Cannot replace");
    }
    SyncFolder(folder);
}

void SetAtomicWriteHookForTesting(std::function<void(const std::filesystem::path &)> hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = std::move(hook);
}

} // namespace platform
