#include "tests/support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr const char *kPrograms[] = {"Xvfb", "xdotool", "import"};
constexpr int kStartMs = 10000;
// Servers started before one is found whose sockets are all its own.
constexpr int kStartTries = 5;

std::string Run(const std::string &command) {
    std::string out;
    if (FILE *pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, n);
        }
        if (::pclose(pipe) != 0) {
            throw std::runtime_error("failed: " + command);
        }
        return out;
    }
    throw std::runtime_error("cannot run: " + command);
}

// The process listening on the local socket at `path` (a leading '@' names an abstract socket),
// or -1 when none answers there.
pid_t Listener(const std::string &path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = offsetof(sockaddr_un, sun_path) + path.size();
    if (path[0] == '@') {
        address.sun_path[0] = '\0';
    } else {
        ++length;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    pid_t pid = -1;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0 &&
        ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0) {
        pid = peer.pid;
    }
    ::close(fd);
    return pid;
}

// Starts Xvfb and reads the display number it chose from its ready pipe; empty when it did not
// come up in time. Without -noreset the server resets whenever its last client leaves: a test's
// xdotool or import ending before the program under test has finished connecting would cut that
// connection off, and the program would find no display.
std::string StartServer(std::unique_ptr<ChildProcess> &server, int width, int height,
                        const std::string &logFile) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for the X server");
    }
    try {
        server = std::make_unique<ChildProcess>(
            "Xvfb",
            std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp", "-noreset"},
            std::vector<std::string>{}, logFile, logFile, fds[1]);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    while (::poll(&ready, 1, kStartMs) == 1) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    return number;
}

// Ends the server the polite way first, so that it takes its socket file with it rather than
// leave one behind for the next server's clients to find.
void StopServer(std::unique_ptr<ChildProcess> &server) {
    if (server && server->Running()) {
        ::kill(server->Pid(), SIGTERM);
        if (!server->WaitFor(5)) {
            server->Kill();
        }
    }
    server.reset();
}

} // namespace

std::string VirtualDisplay::MissingProgram() {
    for (const char *program : kPrograms) {
        if (FindOnPath(program).empty()) {
            return program;
        }
    }
    return {};
}

VirtualDisplay::VirtualDisplay(int width, int height, const std::string &logFile) {
    // The server picks a free display number and writes it to the pipe once it accepts clients.
    // Clients reach display N at the abstract socket "/tmp/.X11-unix/XN" and, when nobody
    // listens there, at the socket file of that name, which a server killed outright leaves
    // behind and which every server that tries the number replaces. Both are shared by every
    // X server on the machine, so the display is taken only when both are answered by this
    // server; else another server is started, which picks another number.
    for (int attempt = 0; attempt < kStartTries; ++attempt) {
        const std::string number = StartServer(server_, width, height, logFile);
        if (number.empty()) {
            break;
        }
        const std::string socket = "/tmp/.X11-unix/X" + number;
        if (Listener("@" + socket) == server_->Pid() && Listener(socket) == server_->Pid()) {
            name_ = ":" + number;
            return;
        }
        StopServer(server_);
    }
    StopServer(server_);
    throw std::runtime_error("the X server did not start; see " + logFile);
}

VirtualDisplay::~VirtualDisplay() {
    StopServer(server_);
}

void VirtualDisplay::Drive(const std::string &arguments) const {
    Run("DISPLAY=" + name_ + " xdotool " + arguments);
}

void VirtualDisplay::Key(const std::string &keys) const {
    Drive("key --clearmodifiers " + keys);
}

void VirtualDisplay::Type(const std::string &text) const {
    Drive("type '" + text + "'");
}

void VirtualDisplay::Click(int x, int y) const {
    Drive("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

uint32_t VirtualDisplay::Pixel(int x, int y) const {
    // One line per pixel, "0,0: (r,g,b)  #RRGGBB  name"; the hexadecimal is the colour.
    const std::string text = Run("import -display " + name_ + " -window root -depth 8 -crop 1x1+" +
                                 std::to_string(x) + "+" + std::to_string(y) + " txt:-");
    const size_t hash = text.rfind('#');
    if (hash == std::string::npos) {
        throw std::runtime_error("no pixel read from the X server: " + text);
    }
    return static_cast<uint32_t>(std::stoul(text.substr(hash + 1, 6), nullptr, 16));
}

} // namespace testsupport
