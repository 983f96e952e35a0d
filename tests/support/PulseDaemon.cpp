#include "tests/support/PulseDaemon.h"

#include "tests/support/WaitUntil.h"

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

bool PulseDaemon::Installed() {
    return !FindOnPath("pulseaudio").empty() && !FindOnPath("pactl").empty() &&
           !FindOnPath("parec").empty();
}

PulseDaemon::PulseDaemon(int idleSeconds) {
    const std::string runtime = dir_.File("runtime");
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    const std::string socket = runtime + "/native";
    server_ = "unix:" + socket;
    // Anonymous clients on a socket only this user's folder reaches: no cookie to hand around.
    dir_.Write("daemon.pa",
               "load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket +
                   "\nload-module module-null-sink sink_name=" + kSink +
                   "\nload-module module-suspend-on-idle timeout=" + std::to_string(idleSeconds) +
                   "\n");
    // As root the daemon only warns that it is meant for a user (without --system, which would
    // want a "pulse" user): it runs. Its home, runtime and state stay in the folder; it takes no
    // real-time or raised priority, and it ends by itself half a minute after its last client
    // left, should a test program die without killing it.
    daemon_ = std::make_unique<ChildProcess>(
        "pulseaudio",
        std::vector<std::string>{"-n", "-F", dir_.File("daemon.pa"), "--daemonize=no",
                                 "--exit-idle-time=30", "--use-pid-file=no", "--realtime=no",
                                 "--high-priority=no", "--log-target=stderr"},
        std::vector<std::string>{"HOME=" + dir_.Path().string(), "XDG_RUNTIME_DIR=" + runtime,
                                 "XDG_CONFIG_HOME=" + dir_.File("config"),
                                 "XDG_STATE_HOME=" + dir_.File("state"),
                                 "PULSE_SERVER=", "DBUS_SESSION_BUS_ADDRESS="},
        dir_.File("daemon.out"), dir_.File("daemon.err"));
    const char *previous = std::getenv("PULSE_SERVER");
    hadServer_ = previous != nullptr;
    keepServer_ = hadServer_ ? previous : "";
    setenv("PULSE_SERVER", server_.c_str(), 1);
    ready_ = WaitUntil([&] { return daemon_->Running() && !SinkState().empty(); }, 20.0);
}

PulseDaemon::~PulseDaemon() {
    daemon_->Kill();
    if (hadServer_) {
        setenv("PULSE_SERVER", keepServer_.c_str(), 1);
    } else {
        unsetenv("PULSE_SERVER");
    }
}

pid_t PulseDaemon::Pid() const {
    return daemon_->Pid();
}

ProgramOutcome PulseDaemon::Tool(const std::string &program,
                                 const std::vector<std::string> &args) const {
    return RunProgram(program, args, dir_.Path().string(),
                      {"PULSE_SERVER=" + server_, "HOME=" + dir_.Path().string()});
}

std::string PulseDaemon::SinkState(const std::string &sink) const {
    const ProgramOutcome listed = Tool("pactl", {"list", "short", "sinks"});
    if (listed.status != 0) {
        return {};
    }
    // index, name, driver, sample format, state
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string index, name, driver, format, state;
        if (std::getline(fields, index, '\t') && std::getline(fields, name, '\t') &&
            std::getline(fields, driver, '\t') && std::getline(fields, format, '\t') &&
            std::getline(fields, state, '\t') && name == sink) {
            return state;
        }
    }
    return {};
}

int64_t PulseDaemon::Wakes() const {
    int64_t wakes = 0;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(Pid()) + "/task";
    for (const auto &entry : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                wakes += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    return wakes;
}

GoneServerRun RunBesideAServerThatGoes(const std::string &childTest, const std::string &variable,
                                       double seconds) {
    PulseDaemon gone(5);
    PulseDaemon later(5);
    if (!gone.Ready() || !later.Ready()) {
        return {std::nullopt, "the daemons do not answer"};
    }
    const std::string out = gone.Folder().File("child.out");
    ChildProcess child("/proc/self/exe", {"--gtest_filter=" + childTest},
                       {variable + "=" + std::to_string(gone.Pid()) + " " + later.Server(),
                        "PULSE_SERVER=" + gone.Server()},
                       out, gone.Folder().File("child.err"));
    GoneServerRun run;
    run.status = child.WaitFor(seconds);
    // A daemon the child left stopped would not end with the test.
    kill(gone.Pid(), SIGCONT);
    run.out = ReadFileText(out);
    return run;
}

} // namespace testsupport
