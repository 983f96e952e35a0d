#pragma once
// A private PulseAudio daemon for the tests and benchmarks that need a real sound server: its own
// folder, runtime folder and socket, one null sink and the module that suspends an idle sink after
// `idleSeconds`, as a desktop's daemon does. While it lives, PULSE_SERVER points this process's
// clients (SDL's pulseaudio driver) at it.

#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class PulseDaemon {
public:
    // The null sink's name; its monitor is kSink + ".monitor".
    static constexpr const char *kSink = "quiet";

    // Whether the daemon and its tools (pactl, parec) are installed.
    static bool Installed();

    explicit PulseDaemon(int idleSeconds = 5);
    ~PulseDaemon();
    PulseDaemon(const PulseDaemon &) = delete;
    PulseDaemon &operator=(const PulseDaemon &) = delete;

    // Whether the daemon answers on its socket.
    bool Ready() const { return ready_; }
    pid_t Pid() const;
    // The PULSE_SERVER value that reaches it.
    const std::string &Server() const { return server_; }
    // The state of the sink (the null sink unless another is named) as the daemon tells it
    // ("RUNNING", "IDLE", "SUSPENDED"); empty when it does not answer or has no such sink.
    std::string SinkState(const std::string &sink = kSink) const;
    // The daemon's context switches so far, over all its threads: how often it has woken.
    int64_t Wakes() const;
    // Runs one of PulseAudio's tools against this daemon.
    ProgramOutcome Tool(const std::string &program, const std::vector<std::string> &args) const;
    const TempDir &Folder() const { return dir_; }

private:
    TempDir dir_;
    std::string server_;
    std::unique_ptr<ChildProcess> daemon_;
    bool ready_ = false;
    bool hadServer_ = false;
    std::string keepServer_;
};

// A run of one test of this test program in a process of its own, beside two private daemons: a
// server the child is to stop and kill, which its PULSE_SERVER names, and one that comes later.
// `variable` is set for the child to the first daemon's pid, a space, and the later one's
// PULSE_SERVER value. `status` is the child's exit status (none when it did not end within
// `seconds` or the daemons did not answer); `out` its output, or why it did not run.
struct GoneServerRun {
    std::optional<int> status;
    std::string out;
};
GoneServerRun RunBesideAServerThatGoes(const std::string &childTest, const std::string &variable,
                                       double seconds);

} // namespace testsupport
