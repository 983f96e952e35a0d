/*
 * Serves stream reads by copying out of a memory handle, with position_ as the only cursor. The
 * handle is either given or produced by the installed copier during construction. Reads are
 * checked by CheckAvailable first, which throws instead of answering false.
 */
#include "framework/core/XInHandleStream.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/XException.h"

#include <atomic>
#include <cstring>
#include <string>

namespace {

std::atomic<XInHandleStream::ResourceCopier> gResourceCopier{nullptr};

// Runs in the constructor's initializer list, so a throw here means no stream is made. The pointer
// is loaded once, so the one tested is the one called even if another thread exchanges it
// meanwhile.
XMemHandle CopyResource(uint32_t type, int32_t id) {
    const XInHandleStream::ResourceCopier copier = gResourceCopier.load();
    if (copier == nullptr) {
        throw CResourceException("Unable to find or load a resource! (no resource chain; " +
                                 std::string(FourCharCodeToText(type)) + " " + std::to_string(id) +
                                 ")");
    }
    return copier(type, id);
}

} // namespace

XInHandleStream::XInHandleStream(const XMemHandle &handle, int32_t start, bool raw)
    : XInStream(raw), handle_(handle), position_(start) {}

XInHandleStream::XInHandleStream(uint32_t type, int32_t id, int32_t start, bool raw)
    : XInStream(raw), handle_(CopyResource(type, id)), position_(start) {}

XInHandleStream::ResourceCopier XInHandleStream::SetResourceCopier(ResourceCopier copier) {
    return gResourceCopier.exchange(copier);
}

bool XInHandleStream::AtEnd() {
    return position_ >= handle_.GetSize();
}

bool XInHandleStream::CheckAvailable(uint32_t count) {
    // Signed 64-bit, so a position past the end gives a negative remainder: 10 bytes at position
    // 12 leave -2, and even a count of 0 throws.
    const int64_t left = int64_t{handle_.GetSize()} - position_;
    if (position_ < 0 || static_cast<int64_t>(count) > left) {
        throw XRangeException("A read of " + std::to_string(count) + " bytes at " +
                              std::to_string(position_) + " runs past the end of a " +
                              std::to_string(handle_.GetSize()) + "-byte handle.");
    }
    return true;
}

void XInHandleStream::ReadBytes(void *buffer, int32_t count) {
    if (count <= 0) {
        return;
    }
    // Checked before the copy, so position_ is unchanged on failure.
    CheckAvailable(static_cast<uint32_t>(count));
    // Keeps the handle locked while the pointer from GetPtr is in use.
    XLocker lock(handle_);
    std::memcpy(buffer, handle_.GetPtr() + position_, static_cast<size_t>(count));
    position_ += count;
}
