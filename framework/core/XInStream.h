#pragma once
// Typed input streams: the one place where the byte order of the game's binary data is handled.
//
// A stream that is not raw begins with a 4-byte header, 00 01 and then the 16-bit value 2 in
// the writer's byte order. The header is read at the first read, not when the stream is made;
// when its mark does not read as 2 here, the writer's order differs from ours and every 16-bit
// and 32-bit value after it is reversed on reading. Single bytes and string characters never
// are. Writers always write in the machine's own order, so a file made on a big-endian machine
// reads correctly here and one made here reads correctly there.
//
// Bad data never makes a stream allocate what it does not hold: a string's count is checked
// against the bytes the stream still holds before any storage is taken (a concrete stream that
// cannot tell reads the string in bounded pieces instead), so a damaged count fails with the
// stream's own end-of-data error, never with a giant allocation.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "framework/core/XString.h"

#include <cstdint>

// Byte reversal in place, for readers outside the streams that read raw bytes and swap them
// themselves (see XInStream::IsSwapping). The 32-bit forms also return the swapped value.
void SwapShort(int16_t &value);
void SwapUShort(uint16_t &value);
int32_t SwapLong(int32_t &value);
uint32_t SwapULong(uint32_t &value);

class XInStream {
public:
    explicit XInStream(bool raw = false) : raw_(raw) {}
    virtual ~XInStream() = default;
    XInStream(const XInStream &) = delete;
    XInStream &operator=(const XInStream &) = delete;

    virtual bool AtEnd() = 0;
    virtual int32_t GetPosition() = 0;
    virtual void SetPosition(int32_t position) = 0;
    // Reads the header (nothing for a raw stream) and decides the byte order. A header whose
    // first two bytes are not 00 01 fails with CFileException cause 14.
    virtual void Open();
    // Opens the stream unless its header was read already, so that AtEnd speaks of the data
    // after the header.
    void EnsureOpen() {
        if (!opened_) {
            Open();
        }
    }

    // Reads `count` bytes, reading the header first when it has not been read.
    void Read(void *buffer, int32_t count);

    bool ReadBool();
    char ReadChar();
    int16_t ReadShort();
    uint16_t ReadUShort();
    int32_t ReadLong();
    uint32_t ReadULong();
    // A four-character code is an unsigned 32-bit value in the stream's byte order.
    uint32_t ReadFourCharCode() { return ReadULong(); }
    XPoint ReadPoint();
    XSize ReadSize();
    // Top, left, right, bottom.
    XRect ReadRect();
    // A count (length + 1), the characters and a zero byte; the string is the characters
    // before the first zero byte.
    void ReadString(XString &string);

    // Fails with the stream's own end-of-data error when fewer than `count` bytes are left, so
    // that a record can check a count before taking storage for what it counts. Streams that
    // cannot tell check nothing.
    void RequireAvailable(uint32_t count) { CheckAvailable(count); }

    bool IsSwapping() const { return swap_; }
    bool IsRaw() const { return raw_; }

protected:
    virtual void ReadBytes(void *buffer, int32_t count) = 0;

    // Fails with the stream's own end-of-data error when fewer than `count` bytes are left
    // from the current position. Streams that cannot tell what they hold return false and
    // check nothing.
    virtual bool CheckAvailable(uint32_t count);

private:
    template <typename T> T ReadInteger();

    bool swap_ = false;
    bool opened_ = false;
    bool raw_;
};

XInStream &operator>>(XInStream &stream, bool &value);
XInStream &operator>>(XInStream &stream, char &value);
XInStream &operator>>(XInStream &stream, int16_t &value);
XInStream &operator>>(XInStream &stream, uint16_t &value);
XInStream &operator>>(XInStream &stream, int32_t &value);
XInStream &operator>>(XInStream &stream, uint32_t &value);
XInStream &operator>>(XInStream &stream, XPoint &value);
XInStream &operator>>(XInStream &stream, XSize &value);
XInStream &operator>>(XInStream &stream, XRect &value);
XInStream &operator>>(XInStream &stream, XString &value);
