#include "tests/support/RunProgram.h"

#include <sys/wait.h>

#include <cstdlib>

namespace testsupport {

namespace {

std::string Quote(const std::string &text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

ProgramOutcome RunProgram(const std::string &program, const std::vector<std::string> &args,
                          const TempDir &folder) {
    std::string command = "cd " + Quote(folder.Path().string()) + " && " + Quote(program);
    for (const std::string &arg : args) {
        command += " " + Quote(arg);
    }
    command += " >" + Quote(folder.File("stdout.txt")) + " 2>" + Quote(folder.File("stderr.txt"));
    const int raw = std::system(command.c_str());
    return ProgramOutcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
                          ReadFileText(folder.File("stdout.txt")),
                          ReadFileText(folder.File("stderr.txt"))};
}

} // namespace testsupport
