#pragma once
// A program started beside the test and left running while the test drives it: its output and
// error text go to files, and the test waits for its end with a bound, killing it when the bound
// passes, so a program that hangs fails the test instead of holding up the run.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    // Starts `program` (looked up on PATH when it has no slash) with `args`, this process's
    // environment plus the `env` assignments ("NAME=value"; an empty value unsets), and its
    // output and error text in `outFile` and `errFile`. `keepFd`, when not -1, stays open in the
    // child under the same number. Throws std::runtime_error when it cannot be started.
    ChildProcess(const std::string &program, const std::vector<std::string> &args,
                 const std::vector<std::string> &env, const std::string &outFile,
                 const std::string &errFile, int keepFd = -1);
    // Kills and reaps the program when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // The exit status once the program ends within `seconds`; -1 when a signal ended it; none
    // when it still runs (it is left running).
    std::optional<int> WaitFor(double seconds);
    // SIGKILL, then reaps it.
    void Kill();

private:
    bool Reap(bool block);

    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The full path of `program` on PATH, or empty when it is not installed.
std::string FindOnPath(const std::string &program);

} // namespace testsupport
