#pragma once
// A small file system of its own at a folder, so a test can make writes fail for real: a tmpfs
// of a few pages mounted there, which Fill takes up whole (a full disk) and MakeReadOnly
// remounts read-only. Mounting needs the right to mount (the tests run as root where that is
// allowed); where it is refused, IsMounted is false, Why says why, and the test takes another
// road or skips. The folder is made when missing; the file system is let go with the object.

#include <cstddef>
#include <filesystem>
#include <string>

namespace testsupport {

class SmallVolume {
public:
    explicit SmallVolume(const std::filesystem::path &folder, size_t bytes = 256 * 1024);
    ~SmallVolume();
    SmallVolume(const SmallVolume &) = delete;
    SmallVolume &operator=(const SmallVolume &) = delete;

    bool IsMounted() const { return mounted_; }
    const std::string &Why() const { return why_; }
    const std::filesystem::path &Path() const { return folder_; }

    // Writes a filler file until the file system has no byte left.
    void Fill();
    // Remounts the file system read-only; false (with Why) when that is refused.
    bool MakeReadOnly();

private:
    std::filesystem::path folder_;
    std::string why_;
    bool mounted_ = false;
};

} // namespace testsupport
