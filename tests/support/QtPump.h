#pragma once
// Waits in a Qt test for what an event brings (a socket's answer, an exposure, a paint), turning
// the event loop meanwhile: bounded in seconds, never by a number of turns, so it holds on a
// busy machine.

#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <functional>

namespace testsupport {

// Turns the Qt event loop until `done` answers true; false when it still answers false after
// `seconds`.
inline bool PumpUntil(const std::function<bool()> &done, double seconds = kThreadWaitSeconds) {
    return WaitUntil(
        [&] {
            if (done()) {
                return true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return done();
        },
        seconds);
}

} // namespace testsupport
