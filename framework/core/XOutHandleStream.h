#pragma once
// An output stream into a memory handle that grows as it is written: to twice its size, or to
// exactly what is needed when that is more (or when doubling cannot be had). GetHandle cuts the
// handle to what was written and shares it.

#include "framework/core/XMemHandle.h"
#include "framework/core/XOutStream.h"

class XOutHandleStream : public XOutStream {
public:
    // Starts with a handle of 4 bytes (not cleared), enough for the header.
    explicit XOutHandleStream(bool raw = false);

    // Grows the handle to hold at least `needed` bytes.
    virtual void Grow(int32_t needed);
    // The stream's handle, cut to the bytes written (shared, so the stream's own is cut too).
    XMemHandle GetHandle();
    int32_t GetPosition() const { return position_; }

protected:
    // The handle as it stands, not cut to the bytes written.
    const XMemHandle &GetStreamHandle() const { return handle_; }
    void WriteBytes(const void *buffer, int32_t count) override;

private:
    XMemHandle handle_;
    int32_t position_ = 0;
};
