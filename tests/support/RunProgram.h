#pragma once
// Runs one of the project's programs as a user runs it: a separate process with its arguments
// and environment, its output and error text captured, and its exit status.

#include <string>
#include <vector>

namespace testsupport {

struct ProgramOutcome {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args` in `workDir`, with the `env` assignments ("NAME=value"; an empty
// value unsets) added to this process's environment. Output goes through files in `workDir`.
ProgramOutcome RunProgram(const std::string &program, const std::vector<std::string> &args,
                          const std::string &workDir, const std::vector<std::string> &env = {});

} // namespace testsupport
