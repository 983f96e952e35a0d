/*
 * Starts a program with its output sent to files, follows it until it ends, and kills it if it is
 * still running when the object is destroyed. Running, WaitFor and Kill all go through Reap, which
 * collects the exit status once and keeps it for later calls. A separate helper looks a program up
 * on the PATH.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>

extern char **environ;

namespace testsupport {

ChildProcess::ChildProcess(const std::string &program, const std::vector<std::string> &args,
                           const std::vector<std::string> &env, const std::string &outFile,
                           const std::string &errFile, int keepFd) {
    // Keyed by name so that an entry from `env` replaces the inherited one. An entry with nothing
    // after the equals sign, such as "NAME=", removes the variable from the child.
    std::map<std::string, std::string> merged;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string assignment(*entry);
        const size_t equals = assignment.find('=');
        merged[assignment.substr(0, equals)] = assignment;
    }
    for (const std::string &assignment : env) {
        const size_t equals = assignment.find('=');
        const std::string name = assignment.substr(0, equals);
        if (equals + 1 == assignment.size()) {
            merged.erase(name);
        } else {
            merged[name] = assignment;
        }
    }
    std::vector<std::string> envText;
    for (const auto &entry : merged) {
        envText.push_back(entry.second);
    }
    std::vector<std::string> argText{program};
    argText.insert(argText.end(), args.begin(), args.end());
    // These pointers refer into the strings of `argText`, so that list must be complete before
    // they are taken and must stay unchanged until the spawn. The same holds for `envp` and
    // `envText`. Both arrays end with a null pointer, as the call requires.
    std::vector<char *> argv;
    for (std::string &arg : argText) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &assignment : envText) {
        envp.push_back(assignment.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The files are opened in the child, so the test's own streams are untouched. With empty
    // input, a program that reads from it sees the end at once and does not wait.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (keepFd != -1) {
        // Duplicating a descriptor onto itself clears its close-on-exec flag.
        posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);
    }
    const int error =
        posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The spawn call returns its error number directly and does not set errno.
    if (error != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    }
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        Kill();
    }
}

// Returns true once the child has ended. A child can be collected just once, so a stored status
// answers later calls without another waitpid.
bool ChildProcess::Reap(bool block) {
    if (status_ || pid_ == -1) {
        return true;
    }
    int raw = 0;
    const pid_t got = ::waitpid(pid_, &raw, block ? 0 : WNOHANG);
    if (got != pid_) {
        return false;
    }
    // A child ended by a signal has no exit code and is reported as -1.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return true;
}

bool ChildProcess::Running() {
    return !Reap(false);
}

std::optional<int> ChildProcess::WaitFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The child is checked before the clock, so a wait of zero seconds still notices one that has
    // already ended.
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

void ChildProcess::Kill() {
    // Until it is collected, an ended child keeps its process id, so after this check the signal
    // cannot reach an unrelated process.
    if (Running()) {
        ::kill(pid_, SIGKILL);
        // Blocks until the child is gone, so no zombie remains and the status is set.
        Reap(true);
    }
}

std::string FindOnPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        // Empty PATH entries are skipped, so the current folder is not searched on their account.
        // The first match wins, and no match gives an empty string.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

} // namespace testsupport
