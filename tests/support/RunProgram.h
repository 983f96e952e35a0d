#pragma once
// Runs a program as a user runs it, a separate process in a given folder, and keeps its exit
// status and what it wrote to stdout and stderr.
//
//   const testsupport::ProgramOutcome o = testsupport::RunProgram(ORBTOOL_PATH, {"list", "a.orb"},
//                                                                 tempDir_);
//   EXPECT_EQ(o.status, 0);

#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace testsupport {

struct ProgramOutcome {
    int status; // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with the arguments (each passed as one word, whatever it holds) in the folder;
// its output is kept in "stdout.txt" and "stderr.txt" there.
ProgramOutcome RunProgram(const std::string &program, const std::vector<std::string> &args,
                          const TempDir &folder);

} // namespace testsupport
