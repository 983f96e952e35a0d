#pragma once
// XString: the framework's byte string.
//
// One growable buffer of 8-bit characters, always followed by a zero byte once it exists. There
// is no sharing: every copy is a deep copy, so a string can be handed to another thread without
// a second thought about who else holds its characters.
//
// Buffers come from the C heap, not from the framework's budgeted allocator, so strings are not
// counted against the memory budget. Their capacity (characters besides the terminator) follows
// a 32-byte step: 31, 63, 95, ... A string that never held a character owns no buffer at all.
// Appends, inserts and replacements only ever grow the buffer; only the assignments may move a
// string into a smaller one, and an assignment of nothing gives back a buffer of 64 bytes or
// more. That keeps repeated appends from reallocating on every character while a string that
// is reused for something short does not keep a large buffer alive.
//
// Positions and counts are unsigned 32-bit numbers. `npos` (0xFFFFFFFF) as a count means "to the
// end" (for a C string: up to its zero byte); as a search result it means "not found". Positions
// past the end are clipped, never rejected. The longest string holds 0xFFFFFFFE characters: any
// change that would reach 0xFFFFFFFF throws CMemoryException and leaves the string as it was,
// and so does a buffer that cannot be had.
//
// A string may hold zero bytes in the middle; C-string arguments without a count end at their
// first zero byte. A null C-string argument is taken as the empty string.

#include "platform/Exceptions.h"

#include <cstddef>
#include <cstdint>

class XString {
public:
    static constexpr uint32_t npos = 0xFFFFFFFFu;
    // The longest string: one character short of npos.
    static constexpr uint32_t kMaxLength = 0xFFFFFFFEu;

    XString() = default;
    XString(const char *s, uint32_t n = npos);
    XString(const XString &s, uint32_t pos = 0, uint32_t n = npos);
    XString(uint32_t count, char c);
    XString(XString &&other) noexcept;
    ~XString();

    // Assignment: the only operations that may move the string into a smaller buffer.
    XString &operator=(const XString &s);
    XString &operator=(const char *s);
    XString &operator=(XString &&other) noexcept;
    XString &Assign(const char *s, uint32_t n = npos);
    XString &AssignSub(const XString &s, uint32_t pos, uint32_t n);
    XString &AssignFill(uint32_t count, char c);

    // Appending, inserting, replacing and erasing: these never shrink the buffer.
    XString &Append(uint32_t count, char c);
    XString &Append(const char *s, uint32_t n = npos);
    XString &AppendSub(const XString &s, uint32_t pos, uint32_t n);
    XString &operator+=(char c) { return Append(1, c); }
    XString &operator+=(const char *s) { return Append(s, npos); }
    XString &operator+=(const XString &s) { return AppendSub(s, 0, npos); }
    XString &InsertFill(uint32_t pos, uint32_t count, char c);
    XString &Insert(uint32_t pos, const char *s, uint32_t n = npos);
    XString &InsertSub(uint32_t pos, const XString &s, uint32_t spos, uint32_t n);
    XString &ReplaceFill(uint32_t pos, uint32_t cut, uint32_t count, char c);
    XString &Replace(uint32_t pos, uint32_t cut, const char *s, uint32_t n = npos);
    XString &ReplaceSub(uint32_t pos, uint32_t cut, const XString &s, uint32_t spos, uint32_t n);
    XString &Erase(uint32_t pos = 0, uint32_t n = npos);
    // Pads with copies of c up to n characters, or cuts down to n.
    XString &SetLength(uint32_t n, char c);
    // Forgets the buffer (freeing it first when asked): null data, length and capacity 0.
    void Reset(bool freeBuffer);

    // The growth rule. Makes room for a string of n characters; `exact` (set by the
    // assignments) lets the buffer shrink to the 32-byte step above n, or be given back when n is
    // 0 and it holds 32 characters or more. Answers whether the caller has characters to copy
    // (false for n = 0); the caller then stores the length and the terminator.
    bool Reserve(uint32_t n, bool exact);

    uint32_t GetLength() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    // Characters the buffer holds besides its terminator; 0 without a buffer.
    uint32_t GetCapacity() const { return capacity_; }
    // The buffer itself: null for a string without one.
    const char *GetData() const { return data_; }
    char *GetData() { return data_; }
    // The characters, zero-terminated; never null.
    const char *CStr() const;
    // No bounds check: the caller passes an index below the length.
    char GetAt(uint32_t index) const { return data_[index]; }
    char &operator[](uint32_t index) { return data_[index]; }
    const char &operator[](uint32_t index) const { return data_[index]; }
    // Copies up to n characters from pos (both clipped) without a terminator; answers how many.
    uint32_t Copy(char *dest, uint32_t n, uint32_t pos = 0) const;
    XString Mid(uint32_t pos, uint32_t n = npos) const;

    // Byte-wise comparison as unsigned values: negative, 0 or positive. This string's characters
    // from pos are compared with the first n characters of s; on equal prefixes the shorter side
    // is the smaller (-1, 0 or +1).
    int Compare(const XString &s, uint32_t pos = 0, uint32_t n = npos) const;
    int Compare(const char *s, uint32_t pos = 0, uint32_t n = npos) const;
    // This string from pos against count copies of c.
    int Compare(char c, uint32_t pos = 0, uint32_t count = 1) const;
    // 0 when the string from start holds exactly n characters and all of them are c.
    int CompareRepeated(char c, uint32_t start, uint32_t n) const { return Compare(c, start, n); }

    // Searches answer a position or npos. An empty pattern or set is found at 0, wherever the
    // search starts.
    uint32_t Find(const char *s, uint32_t pos = 0, uint32_t n = npos) const;
    uint32_t Find(char c, uint32_t pos = 0) const;
    uint32_t Find(const XString &s, uint32_t pos = 0) const;
    uint32_t ReverseFind(const char *s, uint32_t pos = npos, uint32_t n = npos) const;
    uint32_t ReverseFind(const XString &s, uint32_t pos = npos) const;
    uint32_t FindFirstOf(const char *set, uint32_t pos = 0, uint32_t n = npos) const;
    uint32_t FindFirstOf(const XString &set, uint32_t pos = 0) const;
    uint32_t FindFirstNotOf(const char *set, uint32_t pos = 0, uint32_t n = npos) const;
    uint32_t FindFirstNotOf(const XString &set, uint32_t pos = 0) const;
    uint32_t FindLastOf(const char *set, uint32_t pos = npos, uint32_t n = npos) const;
    uint32_t FindLastNotOf(const char *set, uint32_t pos = npos, uint32_t n = npos) const;

private:
    // Replaces `cut` characters at pos (both already clipped) by n characters: copies of src,
    // or copies of fill when src is null.
    void Splice(uint32_t pos, uint32_t cut, const char *src, uint32_t n, char fill);
    // Becomes n characters of src (or copies of fill when src is null), with the assignments'
    // exact growth.
    void AssignRaw(const char *src, uint32_t n, char fill);
    uint32_t FindSet(const char *set, uint32_t setLength, uint32_t pos, bool member) const;
    uint32_t FindLastSet(const char *set, uint32_t setLength, uint32_t pos, bool member) const;

    char *data_ = nullptr;
    uint32_t length_ = 0;
    uint32_t capacity_ = 0;
};

bool operator==(const XString &a, const XString &b);
bool operator==(const XString &a, const char *b);
bool operator==(const char *a, const XString &b);
bool operator==(const XString &a, char b);
bool operator==(char a, const XString &b);
bool operator!=(const XString &a, const XString &b);
bool operator!=(const XString &a, const char *b);
bool operator!=(const char *a, const XString &b);
bool operator!=(const XString &a, char b);
bool operator!=(char a, const XString &b);
bool operator<(const XString &a, const XString &b);
bool operator<=(const XString &a, const XString &b);
bool operator>(const XString &a, const XString &b);
bool operator>=(const XString &a, const XString &b);

XString operator+(const XString &a, const XString &b);
XString operator+(const XString &a, const char *b);
XString operator+(const XString &a, char b);
XString operator+(const char *a, const XString &b);
XString operator+(char a, const XString &b);

// The string of the p[0] characters that follow the length byte.
XString FromPascalString(const unsigned char *p);
// s as a length byte (at most 255) and that many characters, no terminator, in the next of 8
// static buffers used in turn: valid until eight more calls.
unsigned char *ToPascalString(const XString &s);
// The code whose characters are the first four of s (missing ones count as zero bytes).
uint32_t TextToFourCharCode(const XString &s);
// The text of a string-table entry; empty when the table has no such entry.
XString LoadXString(uint32_t id);
// The part of s before / after the first occurrence of sep; empty when sep does not occur.
XString StringBefore(const XString &s, const XString &sep);
XString StringAfter(const XString &s, const XString &sep);
// Takes the first token off s: the token is returned, s keeps what follows it, without
// leading delimiters.
XString NextToken(XString &s, const XString &delimiters);
// s without its leading characters that occur in set.
XString SkipLeading(const XString &s, const XString &set);
// Copies with a-z / A-Z converted; no other byte changes.
XString ToUpper(const XString &s);
XString ToLower(const XString &s);
XString ReplaceChar(const XString &s, char from, char to);

// The C-heap reallocation XString grows its buffers with; tests install one that fails.
// Answers the previous function; null restores the C library's realloc.
using XStringReallocFunction = void *(*)(void *block, std::size_t bytes);
XStringReallocFunction SetXStringRealloc(XStringReallocFunction fn);
