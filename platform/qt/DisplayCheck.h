#pragma once
// Whether a Qt application object can be made here. Qt ends the process with abort() when its
// platform plugin finds no display, so a program asks first and, when the answer is no, says so
// in one line and exits cleanly.

#include <memory>
#include <string>

namespace platform {

// True when Qt's platform plugin can start: the display server it would use (X through
// DISPLAY, Wayland through WAYLAND_DISPLAY, or the one QT_QPA_PLATFORM names) takes one
// connection, closed again at once. Without a display server (or with one that refuses the
// connection) false, with a sentence for the user in `reason`.
bool CanOpenDisplay(std::string &reason);
// The same, but a connection to an X server that answered stays open in `keepOpen` until the
// last copy of it goes. An X server with no other client (a bare Xvfb) resets itself when the
// last one leaves, and Qt's own connection made just after waited for that reset: a program
// keeps the check's connection until its Qt application object is made.
bool CanOpenDisplay(std::string &reason, std::shared_ptr<void> &keepOpen);

} // namespace platform
