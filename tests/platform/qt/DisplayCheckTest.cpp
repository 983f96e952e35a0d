// The display check asks the display server the environment names for one connection; a test
// stands in a listening socket for a Wayland compositor and names an X display no server holds.

#include "platform/qt/DisplayCheck.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr std::array<const char *, 4> kNames = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                                "XDG_RUNTIME_DIR"};

class DisplayCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (const char *value = std::getenv(kNames[i])) {
                saved_[i] = value;
            }
            unsetenv(kNames[i]);
        }
        setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
        // A compositor that takes connections (and never answers: the check only connects).
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = dir_.File("wayland-test");
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listener_, 64), 0);
    }
    void TearDown() override {
        close(listener_);
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

    testsupport::TempDir dir_;
    int listener_ = -1;
    std::array<std::optional<std::string>, 4> saved_;
};

TEST_F(DisplayCheckTest, AnswersAsTheNamedDisplayServerDoes) {
    // No X server holds display 97 on a test machine.
    const std::string noServer = dir_.File("gone");
    struct Case {
        const char *platform;
        const char *display;
        std::string wayland;
        bool opens;
        std::string reason;
    } cases[] = {
        {"offscreen", nullptr, "", true, ""},
        {nullptr, nullptr, "", false, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {nullptr, ":97", "", false, "cannot open the display"},
        {"xcb", ":97", "", false, "cannot open the display (xcb)"},
        {"wayland", nullptr, noServer, false, "cannot open the display (wayland)"},
        {"wayland", nullptr, "wayland-test", true, ""},
        {nullptr, nullptr, dir_.File("wayland-test"), true, ""},
        // Either server will do when the platform is left to Qt.
        {nullptr, ":97", "wayland-test", true, ""},
    };
    for (const Case &c : cases) {
        const auto set = [](const char *name, const char *value) {
            if (value != nullptr && *value != '\0') {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        };
        set("QT_QPA_PLATFORM", c.platform);
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.wayland.c_str());
        std::string reason = "stale";
        EXPECT_EQ(platform::CanOpenDisplay(reason), c.opens)
            << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-") << " "
            << c.wayland;
        EXPECT_EQ(reason, c.reason);
        // The form that keeps the connection answers alike; it keeps only an X server's that
        // answered, and none of these is one.
        std::shared_ptr<void> kept;
        EXPECT_EQ(platform::CanOpenDisplay(reason, kept), c.opens);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(kept, nullptr);
    }
}

} // namespace
