#pragma once
// An advisory lock that serialises the read-change-write cycles of every process (and every
// thread) that changes one settings file.
//
// Each change of a settings file reads the file, changes it and writes it back whole. Two
// programs doing that at once (the game and a companion program share the machine store) would
// each write back what they read, and one's change would be lost. So a change holds this lock
// from before its read until after its write. The lock is an flock(2) on a small lock file
// beside the settings file, never on the settings file itself, because the atomic write
// replaces that file and a lock on the old one would guard nothing. The holder removes the lock
// file before it lets go, so no folder keeps one between changes; a waiter that then wins the
// lock on the removed file sees that it lost its name and starts again on a fresh one.
//
// Readers take no lock: a write replaces the file in one step, so a reader sees the old file
// or the new one, whole. A lock that cannot be had within kWaitMs (another process stopped
// while holding it) fails rather than hanging; the change is then refused.

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class FileLock {
public:
    static constexpr uint32_t kWaitMs = 10000;

    // Locks `lockFile`, creating it when missing. IsLocked tells whether that worked.
    explicit FileLock(const std::filesystem::path &lockFile);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool IsLocked() const { return fd_ >= 0; }
    // Why the lock could not be had, naming the lock file; empty when it is held.
    const std::string &GetError() const { return error_; }

    // The lock file of a settings file: ".<name>.lock" in the same folder, the name in lower
    // case, since the settings files are found whatever the case of their names.
    static std::filesystem::path LockFileFor(const std::filesystem::path &file);

private:
    std::filesystem::path path_;
    std::string error_;
    int fd_ = -1;
};

} // namespace platform
