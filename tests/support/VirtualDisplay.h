#pragma once
// An X server of the test's own (Xvfb, no window manager) and a small driver for it: keys and
// clicks go in through xdotool (the XTest extension), and pixels of the screen are read back
// with ImageMagick's import. For tests that run a program with its real window, as a person
// with no window manager would see it.

#include "tests/support/ChildProcess.h"

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

class VirtualDisplay {
public:
    // The first of the programs this needs that is not installed, or empty when all are.
    static std::string MissingProgram();

    // Starts a server with one screen of `width` x `height` at 24 bits; its log goes to
    // `logFile`. The display's sockets answer from this server alone when this returns (other
    // tests' servers come and go beside it). Throws std::runtime_error when the server does not
    // come up.
    VirtualDisplay(int width, int height, const std::string &logFile);
    // Ends the server, which removes its socket file as it goes.
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", for DISPLAY.
    const std::string &Name() const { return name_; }

    // Presses and lets go a key or chord in xdotool's words ("Return", "ctrl+alt+shift+f").
    void Key(const std::string &keys) const;
    // Types the text as key presses.
    void Type(const std::string &text) const;
    // Moves the pointer to (x, y) of the screen and clicks the left button there.
    void Click(int x, int y) const;
    // The colour at (x, y) of the screen as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const;

private:
    void Drive(const std::string &arguments) const;

    std::string name_;
    std::unique_ptr<ChildProcess> server_;
};

} // namespace testsupport
