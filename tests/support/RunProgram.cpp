/*
 * Builds one shell command that enters the work folder, adjusts the environment through env and
 * starts the program with its two output streams sent to files, then runs it and reads the files
 * back. The files have fixed names, so runs that overlap need separate work folders.
 */
#include "tests/support/RunProgram.h"

#include "tests/support/TempDir.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace {

// Inside single quotes the shell treats nothing as special, not even a backslash, so a single
// quote has to close the string, stand escaped and open it again: it's becomes 'it'\''s'.
std::string Quote(const std::string &text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

ProgramOutcome RunProgram(const std::string &program, const std::vector<std::string> &args,
                          const std::string &workDir, const std::vector<std::string> &env) {
    const std::filesystem::path dir(workDir);
    const std::string outFile = (dir / "program-stdout.txt").string();
    const std::string errFile = (dir / "program-stderr.txt").string();
    std::string command = "cd " + Quote(workDir) + " && env";
    for (const std::string &assignment : env) {
        const size_t equals = assignment.find('=');
        if (equals + 1 == assignment.size()) {
            command += " -u " + Quote(assignment.substr(0, equals));
        } else {
            command += " " + Quote(assignment);
        }
    }
    command += " " + Quote(program);
    for (const std::string &arg : args) {
        command += " " + Quote(arg);
    }
    command += " >" + Quote(outFile) + " 2>" + Quote(errFile);
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileText(outFile), ReadFileText(errFile)};
}

} // namespace testsupport
