/*
 * Keeps a byte text in a memory block that grows as text is added. The two text constructors start
 * from an empty handle and go through Append, which moves length_ forward. Reads are bounded by
 * length_ rather than by the block's size, since the spare bytes past it are not text.
 */
#include "framework/core/XTextHandle.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>

XTextHandle::XTextHandle(const char *text) {
    Append(text);
}

XTextHandle::XTextHandle(const char *bytes, int32_t count) {
    Append(bytes, count);
}

XTextHandle::XTextHandle(const XMemHandle &handle) : handle_(handle), length_(handle.GetSize()) {}

char XTextHandle::GetChar(int32_t index) const {
    if (index < 0 || index >= length_) {
        return 0;
    }
    XLocker lock(handle_);
    return handle_.GetPtr()[index];
}

void XTextHandle::Append(const char *bytes, int32_t count) {
    if (count <= 0) {
        return;
    }
    // Compared by subtraction, because length_ + count could itself overflow.
    if (count > std::numeric_limits<int32_t>::max() - length_) {
        throw CMemoryException("A text grew past the largest size a handle can hold.");
    }
    const int32_t needed = length_ + count;
    if (handle_.GetSize() < needed) {
        // With a block of 10 and 8 bytes used, adding 5 needs 13 and gets 20; adding 30 needs 38
        // and gets 38.
        const int32_t doubled = handle_.GetSize() > std::numeric_limits<int32_t>::max() / 2
                                    ? needed
                                    : 2 * handle_.GetSize();
        handle_.SetSize(std::max(doubled, needed));
    }
    XLocker lock(handle_);
    std::memcpy(handle_.GetPtr() + length_, bytes, static_cast<size_t>(count));
    length_ = needed;
}

void XTextHandle::Append(const char *text) {
    if (text != nullptr) {
        const size_t count = std::strlen(text);
        if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            throw CMemoryException("A text grew past the largest size a handle can hold.");
        }
        Append(text, static_cast<int32_t>(count));
    }
}

XString XTextHandle::Substring(int32_t position, int32_t count) const {
    if (position < 0 || position >= length_ || count <= 0) {
        return XString();
    }
    // Length 10, position 7 and count 5 give 3.
    count = std::min(count, length_ - position);
    XLocker lock(handle_);
    return XString(handle_.GetPtr() + position, static_cast<uint32_t>(count));
}

XMemHandle XTextHandle::ToMemHandle() {
    if (handle_.GetSize() > length_) {
        handle_.SetSize(length_);
    }
    return handle_;
}
