/*
 * Mounts a tmpfs of limited size over a folder and remembers whether that worked, so that
 * unmounting and remounting touch only a mount of its own. Fill writes until a write fails and
 * relies on the size limit, so check IsMounted before calling it.
 */
#include "tests/support/SmallVolume.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

SmallVolume::SmallVolume(const std::filesystem::path &folder, size_t bytes) : folder_(folder) {
    std::error_code ec;
    // An error here is not reported by itself: without the folder the mount fails, and why_ tells
    // of that.
    std::filesystem::create_directories(folder_, ec);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("harrow-test", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why_ = "cannot mount a tmpfs at " + folder_.string() + ": " + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallVolume::~SmallVolume() {
    // MNT_DETACH lets the unmount succeed even while files there are still open.
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

void SmallVolume::Fill() {
    const int fd = ::open((folder_ / ".filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return;
    }
    const std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // What is left is less than a block: take it byte by byte.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

bool SmallVolume::MakeReadOnly() {
    if (!mounted_) {
        return false;
    }
    // The kernel refuses this while a file there is open for writing, so close such files first.
    if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        why_ = "cannot remount " + folder_.string() + " read-only: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace testsupport
