/*
 * Turns the raw bytes a derived stream delivers through ReadBytes into typed values. The typed
 * readers go through Read, which calls EnsureOpen before touching data; Open settles swap_, and
 * ReadInteger obeys it for every multi-byte number. Points, sizes, rectangles and string counts
 * are built from those integers, and the extraction operators only forward to the readers.
 */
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
    // The masks drop the neighbouring bytes that the 8-bit shifts drag along: 0x11223344 becomes
    // 0x44332211.
    value =
        (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
    return value;
}

namespace {

// Strings whose stream cannot say how much it holds are read in pieces of this size, so a
// damaged count costs at most one piece beyond the data actually there.
constexpr uint32_t kStringPiece = 0x4000;

} // namespace

// Calls ReadBytes directly, because Read would call EnsureOpen first. opened_ is set last, so a
// failed header does not mark the stream as open.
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
        // The order word is read in the machine's own byte order, so it equals 2 only when the
        // writer's order matches. On a little-endian machine bytes 02 00 give 2 and no swapping;
        // 00 02 give 512 and swapping.
        swap_ = order != 2;
    } else {
        swap_ = false;
    }
    opened_ = true;
}

void XInStream::Read(void *buffer, int32_t count) {
    EnsureOpen();
    if (count < 0) {
        throw XRangeException("A stream cannot read a negative number of bytes.");
    }
    ReadBytes(buffer, count);
}

// False means the amount is unknown, not that data is lacking; ReadString then reads in pieces. An
// override returns true or throws.
bool XInStream::CheckAvailable(uint32_t) {
    return false;
}

// A bool takes two bytes in the stream, and any nonzero value is true.
bool XInStream::ReadBool() {
    return ReadShort() != 0;
}

char XInStream::ReadChar() {
    char c = 0;
    Read(&c, 1);
    return c;
}

// T must be 2 or 4 bytes wide, since every size other than 2 takes the four-byte swap.
template <typename T> T XInStream::ReadInteger() {
    T v = 0;
    Read(&v, sizeof v);
    if (swap_) {
        if constexpr (sizeof v == 2) {
            SwapUShort(reinterpret_cast<uint16_t &>(v));
        } else {
            SwapULong(reinterpret_cast<uint32_t &>(v));
        }
    }
    return v;
}

int16_t XInStream::ReadShort() {
    return ReadInteger<int16_t>();
}

uint16_t XInStream::ReadUShort() {
    return ReadInteger<uint16_t>();
}

int32_t XInStream::ReadLong() {
    return ReadInteger<int32_t>();
}

uint32_t XInStream::ReadULong() {
    return ReadInteger<uint32_t>();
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

// The stream order is top, left, right, bottom, so these reads cannot be rearranged.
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
            // A count of 40000 is read as 16384, 16384 and 7232 bytes; a stream that ends early
            // throws from Read before the next piece is allocated.
            const uint32_t piece = std::min(kStringPiece, count - done);
            bytes.resize(done + piece);
            Read(bytes.data() + done, static_cast<int32_t>(piece));
            done += piece;
        }
    }
    // The text stops at the first zero byte, but all counted bytes are already consumed: count 5
    // with a, b, zero, c, d gives "ab" and leaves the stream after d.
    const auto zero = std::find(bytes.begin(), bytes.end(), '\0');
    string.Assign(bytes.data(), static_cast<uint32_t>(zero - bytes.begin()));
}

namespace {

// The value is assigned only after the reader returns, so a read that throws leaves the caller's
// variable as it was.
template <typename T, auto Reader> XInStream &Extract(XInStream &stream, T &value) {
    value = (stream.*Reader)();
    return stream;
}

} // namespace

XInStream &operator>>(XInStream &s, bool &v) {
    return Extract<bool, &XInStream::ReadBool>(s, v);
}
XInStream &operator>>(XInStream &s, char &v) {
    return Extract<char, &XInStream::ReadChar>(s, v);
}
XInStream &operator>>(XInStream &s, int16_t &v) {
    return Extract<int16_t, &XInStream::ReadShort>(s, v);
}
XInStream &operator>>(XInStream &s, uint16_t &v) {
    return Extract<uint16_t, &XInStream::ReadUShort>(s, v);
}
XInStream &operator>>(XInStream &s, int32_t &v) {
    return Extract<int32_t, &XInStream::ReadLong>(s, v);
}
XInStream &operator>>(XInStream &s, uint32_t &v) {
    return Extract<uint32_t, &XInStream::ReadULong>(s, v);
}
XInStream &operator>>(XInStream &s, XPoint &v) {
    return Extract<XPoint, &XInStream::ReadPoint>(s, v);
}
XInStream &operator>>(XInStream &s, XSize &v) {
    return Extract<XSize, &XInStream::ReadSize>(s, v);
}
XInStream &operator>>(XInStream &s, XRect &v) {
    return Extract<XRect, &XInStream::ReadRect>(s, v);
}
XInStream &operator>>(XInStream &s, XString &v) {
    s.ReadString(v);
    return s;
}
