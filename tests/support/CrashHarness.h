#pragma once
// Kills a save midway, again and again, and checks what a child would find afterwards.
//
// Each run forks a process that makes the save while every call that changes the disk (a write,
// an open for writing, an fsync, a rename, a link, a removal...) is counted; the process kills
// itself with SIGKILL right after the chosen call. Writes are cut into pieces short enough that
// every save makes at least kMinKillPoints counted calls (over both ways of naming temporaries),
// so the kills land at many offsets of the file and every one falls inside the save. After
// each kill every file the save touches must be the complete old file or the complete new one
// (never a mix, a stub or nothing), and after the next start nothing but the old and the new files
// may be left in the folder.
//
// Counting needs the calls interposed: only a program linked with CrashInterposer.cpp counts
// (tests/support/crashsaves). A new save format is one more entry in that program's table.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct CrashSave {
    std::string name;
    // Run once before the saves are made (roots, the kid tracker...); they are forks of it.
    std::function<void(const std::filesystem::path &folder)> setup;
    // Makes the old state, whole.
    std::function<void(const std::filesystem::path &folder)> prepare;
    // The save that is killed midway.
    std::function<void(const std::filesystem::path &folder)> save;
    // What the program does with the folder at its next start.
    std::function<void(const std::filesystem::path &folder)> start;
    // For a format that stamps the moment it was written: the bytes with the stamp blanked, so
    // that two files made at different moments compare alike. None: files compare whole.
    std::function<std::string(const std::string &bytes)> stamped = nullptr;
};

inline constexpr int kMinKillPoints = 200;

struct CrashReport {
    int killPoints = 0;              // kills made during the save
    std::vector<std::string> faults; // what a kill left wrong, one line each
};

// Runs `save` in `work` (made empty first) and kills it after each counted call, its writes cut
// fine enough for at least `minKills` of them (a save of fewer bytes makes fewer: `killPoints`
// tells). With `namedTemporaries` the atomic writer names its temporaries from the start (as on
// a file system without unnamed files), which is where leftovers would show. `setup` runs in
// this process, once.
CrashReport RunCrashHarness(const CrashSave &save, const std::filesystem::path &work,
                            bool namedTemporaries, int minKills);

// The counter the interposed calls drive. Armed, each counted call adds one, and the call that
// reaches `killAfter` ends the process with SIGKILL; `chunk` is the most bytes one write passes.
namespace crash {
void Arm(long killAfter, size_t chunk);
void Disarm();
bool IsArmed();
size_t Chunk(size_t count);
void Count(size_t bytes);
long Steps();
size_t Bytes();
} // namespace crash

} // namespace testsupport
