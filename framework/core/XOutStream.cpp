/*
 * Reduces every typed value to Write, which puts the header out on first use and passes the bytes
 * to the subclass's WriteBytes. Points, sizes, rectangles and strings are built from the simpler
 * writers, so their field order is the stored format. The stream operators only forward to the
 * matching member and return the stream for chaining.
 */
#include "framework/core/XOutStream.h"

#include "framework/core/XException.h"

void XOutStream::WriteHeader() {
    if (!raw_) {
        const uint8_t mark[2] = {0x00, 0x01};
        // Stored in native order, so the bytes are 02 00 on a little-endian machine and 00 02 on a
        // big-endian one.
        const uint16_t order = 2;
        // Goes straight to WriteBytes: the flag is still false, so Write would call WriteHeader
        // again without end.
        WriteBytes(mark, 2);
        WriteBytes(&order, 2);
    }
    headerWritten_ = true;
}

void XOutStream::Write(const void *buffer, int32_t count) {
    // Comes before the count is looked at, so even a write of zero bytes produces the header.
    if (!headerWritten_) {
        WriteHeader();
    }
    if (count < 0) {
        throw XRangeException("A stream cannot write a negative number of bytes.");
    }
    WriteBytes(buffer, count);
}

void XOutStream::WriteBool(bool value) {
    WriteShort(value ? 1 : 0);
}

void XOutStream::WriteChar(char value) {
    Write(&value, 1);
}

void XOutStream::WriteShort(int16_t value) {
    Write(&value, 2);
}

void XOutStream::WriteUShort(uint16_t value) {
    Write(&value, 2);
}

void XOutStream::WriteLong(int32_t value) {
    Write(&value, 4);
}

void XOutStream::WriteULong(uint32_t value) {
    Write(&value, 4);
}

void XOutStream::WritePoint(const XPoint &point) {
    WriteLong(point.x);
    WriteLong(point.y);
}

void XOutStream::WriteSize(const XSize &size) {
    WriteLong(size.width);
    WriteLong(size.height);
}

void XOutStream::WriteRect(const XRect &rect) {
    WriteLong(rect.top);
    WriteLong(rect.left);
    WriteLong(rect.right);
    WriteLong(rect.bottom);
}

void XOutStream::WriteString(const XString &string) {
    const uint32_t length = string.GetLength();
    // The limit leaves room for the terminator: 0x7FFFFFFE + 1 is the largest value a signed long
    // holds.
    if (length > 0x7FFFFFFEu) {
        throw XRangeException("A string too long for a stream cannot be written.");
    }
    // "abc" is written as the long 4, three characters and a zero, 8 bytes in all; an empty string
    // is the long 1 and a zero.
    WriteLong(static_cast<int32_t>(length + 1));
    const char terminator = 0;
    if (length > 0) {
        Write(string.GetData(), static_cast<int32_t>(length));
    }
    Write(&terminator, 1);
}

namespace {

// The member function is a template argument, so each operator below names its writer explicitly
// and no overload is chosen by conversion here.
template <typename T, auto Writer> XOutStream &Insert(XOutStream &stream, const T &value) {
    (stream.*Writer)(value);
    return stream;
}

} // namespace

XOutStream &operator<<(XOutStream &s, bool v) {
    return Insert<bool, &XOutStream::WriteBool>(s, v);
}
XOutStream &operator<<(XOutStream &s, char v) {
    return Insert<char, &XOutStream::WriteChar>(s, v);
}
XOutStream &operator<<(XOutStream &s, int16_t v) {
    return Insert<int16_t, &XOutStream::WriteShort>(s, v);
}
XOutStream &operator<<(XOutStream &s, uint16_t v) {
    return Insert<uint16_t, &XOutStream::WriteUShort>(s, v);
}
XOutStream &operator<<(XOutStream &s, int32_t v) {
    return Insert<int32_t, &XOutStream::WriteLong>(s, v);
}
XOutStream &operator<<(XOutStream &s, uint32_t v) {
    return Insert<uint32_t, &XOutStream::WriteULong>(s, v);
}
XOutStream &operator<<(XOutStream &s, const XPoint &v) {
    return Insert<XPoint, &XOutStream::WritePoint>(s, v);
}
XOutStream &operator<<(XOutStream &s, const XSize &v) {
    return Insert<XSize, &XOutStream::WriteSize>(s, v);
}
XOutStream &operator<<(XOutStream &s, const XRect &v) {
    return Insert<XRect, &XOutStream::WriteRect>(s, v);
}
XOutStream &operator<<(XOutStream &s, const XString &v) {
    return Insert<XString, &XOutStream::WriteString>(s, v);
}
