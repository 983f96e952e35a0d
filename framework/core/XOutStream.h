#pragma once
// Typed output streams: the writing half of XInStream (see there for the header and the byte
// order). Writers always write in the machine's own byte order; the header, written before the
// first value unless the stream is raw, tells a reader whether it must swap.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "framework/core/XString.h"

#include <cstdint>

class XOutStream {
public:
    explicit XOutStream(bool raw = false) : raw_(raw) {}
    virtual ~XOutStream() = default;
    XOutStream(const XOutStream &) = delete;
    XOutStream &operator=(const XOutStream &) = delete;

    // Writes 00 01 and the 16-bit value 2 unless the stream is raw.
    virtual void WriteHeader();

    // Writes `count` bytes, writing the header first when it has not been written.
    void Write(const void *buffer, int32_t count);

    // A boolean is written as the 16-bit value given (1 for true).
    void WriteBool(bool value);
    void WriteChar(char value);
    void WriteShort(int16_t value);
    void WriteUShort(uint16_t value);
    void WriteLong(int32_t value);
    void WriteULong(uint32_t value);
    void WriteFourCharCode(uint32_t code) { WriteULong(code); }
    void WritePoint(const XPoint &point);
    void WriteSize(const XSize &size);
    // Top, left, right, bottom.
    void WriteRect(const XRect &rect);
    // The length + 1 as a long, the characters and a zero byte.
    void WriteString(const XString &string);

    bool IsRaw() const { return raw_; }

protected:
    virtual void WriteBytes(const void *buffer, int32_t count) = 0;

private:
    bool headerWritten_ = false;
    bool raw_;
};

XOutStream &operator<<(XOutStream &stream, bool value);
XOutStream &operator<<(XOutStream &stream, char value);
XOutStream &operator<<(XOutStream &stream, int16_t value);
XOutStream &operator<<(XOutStream &stream, uint16_t value);
XOutStream &operator<<(XOutStream &stream, int32_t value);
XOutStream &operator<<(XOutStream &stream, uint32_t value);
XOutStream &operator<<(XOutStream &stream, const XPoint &value);
XOutStream &operator<<(XOutStream &stream, const XSize &value);
XOutStream &operator<<(XOutStream &stream, const XRect &value);
XOutStream &operator<<(XOutStream &stream, const XString &value);
