#pragma once
// The calling thread: who it is, and how it gives its time away.
//
// Framework code never names std::this_thread; it asks here, so the one place that touches the
// system's threads is platform/. SleepMs is a real sleep on the wall clock: it is for worker
// threads. A busy wait of the user-interface thread goes through WaitMs (platform/Host.h),
// which the headless host turns into a move of its settable clock.

#include <cstdint>
#include <thread>

namespace platform {

using ThreadId = std::thread::id;

// The id of the calling thread; a default ThreadId names no thread.
ThreadId CurrentThreadId();
// The calling thread sleeps at least `ms` milliseconds of wall-clock time.
void SleepMs(uint32_t ms);
// Gives the rest of the calling thread's time slice away.
void YieldThread();

} // namespace platform
