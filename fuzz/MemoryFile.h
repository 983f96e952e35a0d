#pragma once
// The fuzz targets' in-memory file: one unnamed memory file per process (memfd), which the file
// readers open by its /proc path, rewritten in place for each input with two system calls
// (no stdio, no disk). The readers under test still open, measure and read a real descriptor.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzzsupport {

class MemoryFile {
public:
    explicit MemoryFile(const char *name) : fd_(memfd_create(name, 0)) {
        path_ = fd_ >= 0 ? "/proc/self/fd/" + std::to_string(fd_) : std::string();
    }
    ~MemoryFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    // Makes the file hold exactly the bytes.
    void Set(const uint8_t *bytes, size_t size) {
        if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(size)) != 0) {
            __builtin_trap(); // a fuzzer that can't hold its input finds nothing
        }
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd_, bytes + done, size - done, static_cast<off_t>(done));
            if (n <= 0) {
                __builtin_trap();
            }
            done += static_cast<size_t>(n);
        }
    }
    const std::string &GetPath() const { return path_; }

private:
    int fd_;
    std::string path_;
};

} // namespace fuzzsupport
