#pragma once
// XTextHandle: the bytes of a text table in a memory handle, with their length.
//
// The handle's block may be larger than the text (Append grows it by doubling); only the first
// GetLength bytes are text, and there is no terminator. Copies share the block, as memory
// handle copies do, and copy the length.

#include "framework/core/XMemHandle.h"
#include "framework/core/XString.h"

#include <cstdint>

class XTextHandle {
public:
    XTextHandle() = default;
    explicit XTextHandle(const char *text);
    XTextHandle(const char *bytes, int32_t count);
    // Shares the block; the text is the whole block.
    explicit XTextHandle(const XMemHandle &handle);

    int32_t GetLength() const { return length_; }
    // The byte at `index`; 0 outside the text.
    char GetChar(int32_t index) const;
    // Adds bytes after the text, growing the block to max(2 x its size, length + count) when
    // it is too small. Nothing for a count of 0 or less.
    void Append(const char *bytes, int32_t count);
    void Append(const char *text);
    // The `count` characters from `position`, clipped to the text.
    XString Substring(int32_t position, int32_t count) const;
    // Cuts the block to the text and answers a handle sharing it.
    XMemHandle ToMemHandle();

private:
    mutable XMemHandle handle_;
    int32_t length_ = 0;
};
