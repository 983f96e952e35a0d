#include "platform/qt/DisplayCheck.h"

#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsSet(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The plugins that draw into memory need no display server.
bool NeedsNoServer(const char *platform) {
    return std::strncmp(platform, "offscreen", 9) == 0 || std::strncmp(platform, "minimal", 7) == 0;
}

// Starts the platform plugin in a child process, where an abort costs nothing.
bool PluginStarts() {
    const pid_t child = fork();
    if (child < 0) {
        return true; // can't tell: let Qt try
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            dup2(null, STDOUT_FILENO);
        }
        int argc = 1;
        char name[] = "display-check";
        char *argv[] = {name, nullptr};
        { QGuiApplication app(argc, argv); }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return true;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool CanOpenDisplay(std::string &reason) {
    reason.clear();
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && NeedsNoServer(platform)) {
        return true;
    }
    if (platform == nullptr || *platform == '\0') {
        if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
            reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
    }
    if (!PluginStarts()) {
        reason = "cannot open the display";
        reason += platform != nullptr && *platform != '\0' ? std::string(" (") + platform + ")"
                                                           : std::string();
        return false;
    }
    return true;
}

} // namespace platform
