#include "tests/support/CrashHarness.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

namespace crash {
namespace {
std::atomic<bool> gArmed{false};
long gKillAfter = 0;
size_t gChunk = static_cast<size_t>(-1);
long gSteps = 0;
size_t gBytes = 0;
} // namespace

void Arm(long killAfter, size_t chunk) {
    gKillAfter = killAfter;
    gChunk = std::max<size_t>(chunk, 1);
    gSteps = 0;
    gBytes = 0;
    gArmed = true;
}

void Disarm() {
    gArmed = false;
}

bool IsArmed() {
    return gArmed;
}

size_t Chunk(size_t count) {
    return gArmed ? std::min(count, gChunk) : count;
}

void Count(size_t bytes) {
    if (!gArmed) {
        return;
    }
    gBytes += bytes;
    if (++gSteps == gKillAfter) {
        ::kill(::getpid(), SIGKILL);
    }
}

long Steps() {
    return gSteps;
}

size_t Bytes() {
    return gBytes;
}
} // namespace crash

namespace {

constexpr long kStartEvery = 16; // a next start after this many kills even when none is needed
constexpr long kNever = -1;

using Snapshot = std::map<std::string, std::string>; // relative path -> bytes

std::string ReadBytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Snapshot Take(const fs::path &folder) {
    Snapshot files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) {
            files[fs::relative(it->path(), folder).string()] = ReadBytes(it->path());
        }
    }
    return files;
}

void Restore(const fs::path &folder, const Snapshot &files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto &[name, bytes] : files) {
        const fs::path file = folder / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

struct ChildResult {
    bool killed = false;
    bool failed = false; // ended otherwise than by a clean exit or the kill
    long steps = 0;
    size_t bytes = 0;
};

// Runs `body` in a child process with the counter armed (unless `killAfter` is kNever and
// `count` is false).
ChildResult RunChild(const CrashSave &save, const fs::path &folder, bool named,
                     const std::function<void(const fs::path &)> &body, bool count, long killAfter,
                     size_t chunk) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return {false, true, 0, 0};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        int status = 0;
        try {
            platform::SetAtomicNamedTemporariesForTesting(named);
            if (count) {
                crash::Arm(killAfter, chunk);
            }
            body(folder);
        } catch (const std::exception &e) {
            crash::Disarm();
            std::fprintf(stderr, "crash harness: %s: %s\n", save.name.c_str(), e.what());
            status = 3;
        } catch (...) {
            status = 3;
        }
        crash::Disarm();
        const long result[2] = {crash::Steps(), static_cast<long>(crash::Bytes())};
        (void)!::write(fds[1], result, sizeof result);
        ::_exit(status);
    }
    ::close(fds[1]);
    ChildResult out;
    long result[2] = {0, 0};
    if (::read(fds[0], result, sizeof result) == static_cast<ssize_t>(sizeof result)) {
        out.steps = result[0];
        out.bytes = static_cast<size_t>(result[1]);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    out.failed = !out.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return out;
}

bool SameFile(const CrashSave &save, const std::string &left, const std::string &right) {
    return save.stamped ? save.stamped(left) == save.stamped(right) : left == right;
}

// Checks every file the save touches after a kill, then makes the next start and checks that
// nothing else is left.
void CheckAfterKill(const CrashSave &save, const fs::path &folder, bool named,
                    const Snapshot &before, const Snapshot &after,
                    const std::set<std::string> &started, const std::string &at, bool force,
                    CrashReport &report) {
    const Snapshot left = Take(folder);
    std::set<std::string> names;
    for (const Snapshot *files : {&before, &after}) {
        for (const auto &[name, bytes] : *files) {
            names.insert(name);
        }
    }
    for (const std::string &name : names) {
        const auto was = before.find(name);
        const auto will = after.find(name);
        const auto is = left.find(name);
        if (is == left.end()) {
            if (was != before.end() && will != after.end()) {
                report.faults.push_back(at + name + " is missing");
            }
        } else if ((was == before.end() || !SameFile(save, is->second, was->second)) &&
                   (will == after.end() || !SameFile(save, is->second, will->second))) {
            report.faults.push_back(at + name + " holds " + std::to_string(is->second.size()) +
                                    " bytes, neither the old file nor the new one");
        }
    }
    // The next start matters where a kill left something behind; it runs now and then besides,
    // to show that it removes nothing it should keep.
    bool strays = force;
    for (const auto &[name, bytes] : left) {
        strays = strays || (names.count(name) == 0 && started.count(name) == 0);
    }
    if (save.start && strays &&
        RunChild(save, folder, named, save.start, false, kNever, 0).failed) {
        report.faults.push_back(at + "the next start failed");
    }
    for (const auto &[name, bytes] : Take(folder)) {
        if (names.count(name) == 0 && started.count(name) == 0) {
            report.faults.push_back(at + name + " is left after the next start");
        }
    }
}

} // namespace

CrashReport RunCrashHarness(const CrashSave &save, const fs::path &work, bool named, int minKills) {
    CrashReport report;
    const fs::path folder = work / "save";
    fs::remove_all(work);
    fs::create_directories(folder);

    const auto prepare = [&save](const fs::path &where) {
        if (save.setup) {
            save.setup(where);
        }
        save.prepare(where);
    };
    if (RunChild(save, folder, named, prepare, false, kNever, 0).failed) {
        report.faults.push_back("the old state could not be made");
        return report;
    }
    // Set up once here: every save process is a fork of this one. What the set-up writes
    // belongs to the old state.
    platform::SetAtomicNamedTemporariesForTesting(named);
    if (save.setup) {
        save.setup(folder);
    }
    const Snapshot before = Take(folder);

    // A first whole run measures the save; a second, in pieces, counts its calls.
    const ChildResult whole = RunChild(save, folder, named, save.save, true, kNever, 0);
    const Snapshot after = Take(folder);
    if (whole.failed || after == before) {
        report.faults.push_back("the save did not run or changed nothing");
        return report;
    }
    // What a start makes of the old or the new state (a child it adds...) is no leftover.
    std::set<std::string> started;
    for (const Snapshot *state : {&before, &after}) {
        Restore(folder, *state);
        if (save.start && RunChild(save, folder, named, save.start, false, kNever, 0).failed) {
            report.faults.push_back("the next start failed");
            return report;
        }
        for (const auto &[name, bytes] : Take(folder)) {
            started.insert(name);
        }
    }
    // Writes cut into pieces fine enough that the save makes at least `minKills` counted calls,
    // so every kill falls inside the save; a save too small for that is reported short.
    size_t chunk = std::max<size_t>(1, whole.bytes / static_cast<size_t>(std::max(minKills, 1)));
    ChildResult probe;
    for (;;) {
        Restore(folder, before);
        probe = RunChild(save, folder, named, save.save, true, kNever, chunk);
        if (probe.steps >= minKills || chunk == 1) {
            break;
        }
        chunk = std::max<size_t>(1, chunk * static_cast<size_t>(probe.steps) /
                                        static_cast<size_t>(minKills + 1));
    }

    for (long point = 1; point <= probe.steps; ++point) {
        Restore(folder, before);
        const ChildResult run = RunChild(save, folder, named, save.save, true, point, chunk);
        if (run.failed) {
            report.faults.push_back("killed after call " + std::to_string(point) +
                                    ": the save failed");
            continue;
        }
        report.killPoints += run.killed ? 1 : 0;
        CheckAfterKill(save, folder, named, before, after, started,
                       "killed after call " + std::to_string(point) + ": ",
                       point % kStartEvery == 0, report);
    }
    return report;
}

} // namespace testsupport
