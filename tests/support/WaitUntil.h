#pragma once
// The one bounded wait of the thread tests. A test that waits for another thread to reach a
// state polls the condition (yielding, never sleeping) and gives up after a few seconds, so a
// thread that never gets there fails that test at once instead of hanging the program until
// CTest's timeout.

#include <functional>

namespace testsupport {

inline constexpr double kThreadWaitSeconds = 10.0;

// True as soon as `done` answers true; false when it still answers false after `seconds` of
// wall-clock time. `done` is called on the waiting thread and may do work of its own (a refill,
// a drain) each time round.
bool WaitUntil(const std::function<bool()> &done, double seconds = kThreadWaitSeconds);

} // namespace testsupport
