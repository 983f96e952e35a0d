#pragma once
// The program's debug log: the few diagnostic lines the system writes (the NestPad reader's
// two error lines). They go to standard error, nothing is shown to the user; a test may take
// them instead.

#include <functional>
#include <string_view>

namespace platform {

// Writes `text` as given (the caller ends a line with a line feed).
void DebugLog(std::string_view text);

// Sends the log to `sink` (null: back to standard error); returns the previous sink. Main
// thread only, like the log's writers.
using DebugLogSink = std::function<void(std::string_view)>;
DebugLogSink SetDebugLogSink(DebugLogSink sink);

} // namespace platform
