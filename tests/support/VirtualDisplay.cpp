#include "tests/support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr const char *kPrograms[] = {"Xvfb", "xdotool", "import"};
constexpr int kStartMs = 10000;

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
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for the X server");
    }
    try {
        server_ = std::make_unique<ChildProcess>(
            "Xvfb",
            std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp"},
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
    if (number.empty()) {
        throw std::runtime_error("the X server did not start; see " + logFile);
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() = default;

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
