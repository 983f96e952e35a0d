#include "platform/qt/DisplayCheck.h"

#include "platform/DynamicLibrary.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

const char *Env(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The plugins that draw into memory need no display server.
bool NeedsNoServer(std::string_view platform) {
    return platform.rfind("offscreen", 0) == 0 || platform.rfind("minimal", 0) == 0;
}

// One connection to the X server through libxcb, the library Qt's X plugin talks through, kept
// in `keepOpen` when the server answered and it is given, else closed again at once. Without
// libxcb that plugin cannot load either.
bool XServerAnswers(std::shared_ptr<void> *keepOpen) {
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    void *xcb = OpenLibrary("libxcb.so.1");
    const auto connect = reinterpret_cast<Connect>(FindLibrarySymbol(xcb, "xcb_connect"));
    const auto hasError =
        reinterpret_cast<HasError>(FindLibrarySymbol(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(FindLibrarySymbol(xcb, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) {
        CloseLibrary(xcb);
        return false;
    }
    std::shared_ptr<void> connection(connect(nullptr, nullptr), [xcb, disconnect](void *c) {
        if (c != nullptr) {
            disconnect(c);
        }
        CloseLibrary(xcb);
    });
    const bool answers = connection != nullptr && hasError(connection.get()) == 0;
    if (answers && keepOpen != nullptr) {
        *keepOpen = std::move(connection);
    }
    return answers;
}

// Whether the Wayland compositor's socket takes a connection.
bool WaylandAnswers() {
    const char *name = Env("WAYLAND_DISPLAY");
    std::string path = name != nullptr ? name : "wayland-0";
    if (path.front() != '/') {
        const char *runtime = Env("XDG_RUNTIME_DIR");
        if (runtime == nullptr) {
            return false;
        }
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool answers =
        connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

bool CheckDisplay(std::string &reason, std::shared_ptr<void> *keepOpen) {
    reason.clear();
    const char *platform = Env("QT_QPA_PLATFORM");
    if (platform != nullptr && NeedsNoServer(platform)) {
        return true;
    }
    bool answers = false;
    if (platform == nullptr) {
        if (Env("DISPLAY") == nullptr && Env("WAYLAND_DISPLAY") == nullptr) {
            reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        answers = (Env("DISPLAY") != nullptr && XServerAnswers(keepOpen)) ||
                  (Env("WAYLAND_DISPLAY") != nullptr && WaylandAnswers());
    } else if (std::string_view(platform).rfind("xcb", 0) == 0) {
        answers = XServerAnswers(keepOpen);
    } else if (std::string_view(platform).rfind("wayland", 0) == 0) {
        answers = WaylandAnswers();
    } else {
        // A plugin with no server this check knows how to reach: Qt itself is the test.
        answers = true;
    }
    if (!answers) {
        reason = "cannot open the display";
        reason += platform != nullptr ? std::string(" (") + platform + ")" : std::string();
    }
    return answers;
}

} // namespace

bool CanOpenDisplay(std::string &reason) {
    return CheckDisplay(reason, nullptr);
}

bool CanOpenDisplay(std::string &reason, std::shared_ptr<void> &keepOpen) {
    return CheckDisplay(reason, &keepOpen);
}

} // namespace platform
