#include "framework/core/XInStream.h"

#include "framework/core/XException.h"

#include <algorithm>
#include <cstring>
#include <vector>

void SwapShort(int16_t &value) {
    uint16_t u = static_cast<uint16_t>(value);
    SwapUShort(u);
    value = static_cast<int16_t>(u);
}

void SwapUShort(uint16_t &value) {
    value = static_cast<uint16_t>((value >> 8) | (value << 8));
}

int32_t SwapLong(int32_t &value) {
    uint32_t u = static_cast<uint32_t>(value);
    value = static_cast<int32_t>(SwapULong(u));
    return value;
}

uint32_t SwapULong(uint32_t &value) {
    value =
        (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
    return value;
}

namespace {

// Strings whose stream cannot say how much it holds are read in pieces of this size, so a
// damaged count costs at most one piece beyond the data actually there.
constexpr uint32_t kStringPiece = 0x4000;

} // namespace

void XInStream::Open() {
    if (!raw_) {
        uint8_t mark[2];
        ReadBytes(&mark[0], 1);
        ReadBytes(&mark[1], 1);
        if (mark[0] != 0x00 || mark[1] != 0x01) {
            throw CFileException(CFileException::endOfFile, {},
                                 "The data does not start with a stream header (00 01).");
        }
        uint16_t order = 0;
        ReadBytes(&order, 2);
        swap_ = order != 2;
    } else {
        swap_ = false;
    }
    opened_ = true;
}

void XInStream::Read(void *buffer, int32_t count) {
    if (!opened_) {
        Open();
    }
    if (count < 0) {
        throw XRangeException("A stream cannot read a negative number of bytes.");
    }
    ReadBytes(buffer, count);
}

bool XInStream::CheckAvailable(uint32_t) {
    return false;
}

bool XInStream::ReadBool() {
    return ReadShort() != 0;
}

char XInStream::ReadChar() {
    char c = 0;
    Read(&c, 1);
    return c;
}

int16_t XInStream::ReadShort() {
    int16_t v = 0;
    Read(&v, 2);
    if (swap_) {
        SwapShort(v);
    }
    return v;
}

uint16_t XInStream::ReadUShort() {
    uint16_t v = 0;
    Read(&v, 2);
    if (swap_) {
        SwapUShort(v);
    }
    return v;
}

int32_t XInStream::ReadLong() {
    int32_t v = 0;
    Read(&v, 4);
    if (swap_) {
        SwapLong(v);
    }
    return v;
}

uint32_t XInStream::ReadULong() {
    uint32_t v = 0;
    Read(&v, 4);
    if (swap_) {
        SwapULong(v);
    }
    return v;
}

XPoint XInStream::ReadPoint() {
    XPoint p;
    p.x = ReadLong();
    p.y = ReadLong();
    return p;
}

XSize XInStream::ReadSize() {
    XSize s;
    s.width = ReadLong();
    s.height = ReadLong();
    return s;
}

XRect XInStream::ReadRect() {
    XRect r;
    r.top = ReadLong();
    r.left = ReadLong();
    r.right = ReadLong();
    r.bottom = ReadLong();
    return r;
}

void XInStream::ReadString(XString &string) {
    const uint32_t count = ReadULong();
    std::vector<char> bytes;
    if (CheckAvailable(count)) {
        bytes.resize(count);
        Read(bytes.data(), static_cast<int32_t>(count));
    } else {
        // The stream cannot say what it holds: grow only as the data arrives.
        for (uint32_t done = 0; done < count;) {
            const uint32_t piece = std::min(kStringPiece, count - done);
            bytes.resize(done + piece);
            Read(bytes.data() + done, static_cast<int32_t>(piece));
            done += piece;
        }
    }
    const auto zero = std::find(bytes.begin(), bytes.end(), '\0');
    string.Assign(bytes.data(), static_cast<uint32_t>(zero - bytes.begin()));
}

XInStream &operator>>(XInStream &stream, bool &value) {
    value = stream.ReadBool();
    return stream;
}
XInStream &operator>>(XInStream &stream, char &value) {
    value = stream.ReadChar();
    return stream;
}
XInStream &operator>>(XInStream &stream, int16_t &value) {
    value = stream.ReadShort();
    return stream;
}
XInStream &operator>>(XInStream &stream, uint16_t &value) {
    value = stream.ReadUShort();
    return stream;
}
XInStream &operator>>(XInStream &stream, int32_t &value) {
    value = stream.ReadLong();
    return stream;
}
XInStream &operator>>(XInStream &stream, uint32_t &value) {
    value = stream.ReadULong();
    return stream;
}
XInStream &operator>>(XInStream &stream, XPoint &value) {
    value = stream.ReadPoint();
    return stream;
}
XInStream &operator>>(XInStream &stream, XSize &value) {
    value = stream.ReadSize();
    return stream;
}
XInStream &operator>>(XInStream &stream, XRect &value) {
    value = stream.ReadRect();
    return stream;
}
XInStream &operator>>(XInStream &stream, XString &value) {
    stream.ReadString(value);
    return stream;
}
