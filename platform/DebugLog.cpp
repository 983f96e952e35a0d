/*
 * Hands log text to the installed sink, or to standard error while the sink is empty.
 */
#include "platform/DebugLog.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {

DebugLogSink &Sink() {
    static DebugLogSink sink;
    return sink;
}

} // namespace

void DebugLog(std::string_view text) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    // Written by length, as a string_view need not be null-terminated.
    std::fwrite(text.data(), 1, text.size(), stderr);
}

DebugLogSink SetDebugLogSink(DebugLogSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

} // namespace platform
