/*
 * Appends at position_ to a memory handle whose size may run ahead of what was written; GetHandle
 * trims the surplus.
 */
#include "framework/core/XOutHandleStream.h"

#include "framework/core/XException.h"

#include <algorithm>
#include <cstring>
#include <limits>

XOutHandleStream::XOutHandleStream(bool raw) : XOutStream(raw), handle_(4, 0) {}

void XOutHandleStream::Grow(int32_t needed) {
    // Computed in 64 bits so that doubling cannot overflow. From 4 bytes, a need of 10 beats the
    // doubled 8 and gives 10; a need of 11 then gives 20.
    const int64_t doubled =
        std::min<int64_t>(int64_t{handle_.GetSize()} * 2, std::numeric_limits<int32_t>::max());
    try {
        handle_.SetSize(static_cast<int32_t>(std::max<int64_t>(doubled, needed)), 0);
    } catch (...) {
        handle_.SetSize(needed, 0);
    }
}

void XOutHandleStream::WriteBytes(const void *buffer, int32_t count) {
    if (count <= 0) {
        return;
    }
    const int64_t end = int64_t{position_} + count;
    if (end > std::numeric_limits<int32_t>::max()) {
        throw XRangeException("A handle stream cannot hold more than 2 GB.");
    }
    if (handle_.GetSize() < end) {
        Grow(static_cast<int32_t>(end));
    }
    XLocker lock(handle_);
    std::memcpy(handle_.GetPtr() + position_, buffer, static_cast<size_t>(count));
    position_ = static_cast<int32_t>(end);
}

XMemHandle XOutHandleStream::GetHandle() {
    handle_.SetSize(position_, 0);
    return handle_;
}
