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

} // namespace testsupport
