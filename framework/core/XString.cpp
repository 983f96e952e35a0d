/*
 * Implements a counted byte string with its comparisons and searches, and helpers for tokens,
 * Pascal strings and four-character codes. Assignments of new text go through AssignRaw and edits
 * through Splice; both copy a source that lies in the string's own buffer, then ask Reserve for
 * room, and stop when it returns false, since the string is then already empty and finished. A
 * string without a buffer has a null data_ and length 0; one with a buffer keeps a zero byte after
 * its last character.
 */
#include "framework/core/XString.h"

#include "framework/core/MProgramResources.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Null means std::realloc. A function set here must return blocks that std::free can release,
// because Reset frees them that way.
std::atomic<XStringReallocFunction> gRealloc{nullptr};

void *Reallocate(void *block, std::size_t bytes) {
    XStringReallocFunction fn = gRealloc.load(std::memory_order_acquire);
    return fn != nullptr ? fn(block, bytes) : std::realloc(block, bytes);
}

[[noreturn]] void ThrowTooLong(uint64_t length) {
    throw CMemoryException("A string cannot hold " + std::to_string(length) +
                           " characters: the longest string holds 4294967294.");
}

// A new length, refused when it would reach npos.
uint32_t CheckedLength(uint64_t length) {
    if (length > XString::kMaxLength) {
        ThrowTooLong(length);
    }
    return static_cast<uint32_t>(length);
}

// The characters of a C-string argument: n as given, or up to the zero byte for npos.
uint32_t CLength(const char *s, uint32_t n) {
    // A null pointer has length 0 whatever n says, so AssignRaw and Splice see a null source with
    // a non-zero count only when a fill is wanted.
    if (s == nullptr) {
        return 0;
    }
    return n != XString::npos ? n : CheckedLength(std::strlen(s));
}

int CompareBytes(const char *a, uint32_t aLength, const char *b, uint32_t bLength) {
    const uint32_t common = std::min(aLength, bLength);
    if (common > 0) {
        // memcmp compares as unsigned char, so 0xE9 sorts after 'z'.
        const int r = std::memcmp(a, b, common);
        if (r != 0) {
            return r < 0 ? -1 : 1;
        }
    }
    // With the common part equal the shorter string sorts first: "ab" before "abc".
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

// Whether p points into the buffer (with its terminator); std::less_equal orders any pointers.
bool InBuffer(const char *p, const char *buffer, uint32_t capacity) {
    const std::less_equal<const char *> le;
    return p != nullptr && buffer != nullptr && le(buffer, p) && le(p, buffer + capacity);
}

// Membership table for the character-set searches.
std::array<bool, 256> MakeSet(const char *set, uint32_t length) {
    std::array<bool, 256> in{};
    for (uint32_t i = 0; i < length; ++i) {
        in[static_cast<unsigned char>(set[i])] = true;
    }
    return in;
}

} // namespace

XStringReallocFunction SetXStringRealloc(XStringReallocFunction fn) {
    return gRealloc.exchange(fn, std::memory_order_acq_rel);
}

// ---- construction -------------------------------------------------------------------------

XString::XString(const char *s, uint32_t n) {
    Assign(s, n);
}

XString::XString(const XString &s, uint32_t pos, uint32_t n) {
    AssignSub(s, pos, n);
}

XString::XString(uint32_t count, char c) {
    AssignFill(count, c);
}

XString::XString(XString &&other) noexcept
    : data_(other.data_), length_(other.length_), capacity_(other.capacity_) {
    // The buffer now belongs to this string; the source forgets it without freeing, or both
    // destructors would free it.
    other.Reset(false);
}

XString::~XString() {
    Reset(true);
}

void XString::Reset(bool freeBuffer) {
    if (freeBuffer) {
        std::free(data_);
    }
    data_ = nullptr;
    length_ = 0;
    capacity_ = 0;
}

// ---- the growth rule ----------------------------------------------------------------------

bool XString::Reserve(uint32_t n, bool exact) {
    // Makes room for n characters and the terminator. True means the caller must still write the
    // text, length_ and the zero byte; false means n was 0 and the string is already empty. With
    // exact set a larger buffer may shrink, otherwise it is kept.
    const uint32_t current = data_ != nullptr ? capacity_ : 0;
    if (n == 0) {
        // Emptying by assignment gives back a buffer of 32 or more; a smaller one, or one emptied
        // by an edit, stays for reuse.
        if (exact && current >= 32) {
            Reset(true);
        } else if (data_ != nullptr) {
            length_ = 0;
            data_[0] = '\0';
        }
        return false;
    }
    if (n == current || (n < current && !exact)) {
        return true;
    }
    // Capacities are rounded up so that the block, with its terminator, is a multiple of 32 bytes:
    // n = 100 gives a capacity of 127 and a block of 128.
    uint32_t newCapacity = n | 31u;
    // The highest lengths round up to npos, which is no valid length, so the capacity stops one
    // below.
    if (newCapacity == npos) {
        newCapacity = kMaxLength;
    }
    // data_ and capacity_ change only once a block is in hand, and a failed std::realloc leaves
    // the old block alone, so the throw below leaves the string as it was.
    void *block = Reallocate(data_, std::size_t{newCapacity} + 1);
    if (block == nullptr) {
        // The 32-byte step may be what does not fit; try the bare size once.
        newCapacity = n;
        block = Reallocate(data_, std::size_t{n} + 1);
    }
    if (block == nullptr) {
        throw CMemoryException("Not enough memory for a string of " + std::to_string(n) +
                               " characters.");
    }
    data_ = static_cast<char *>(block);
    capacity_ = newCapacity;
    return true;
}

// ---- assignment ---------------------------------------------------------------------------

void XString::AssignRaw(const char *src, uint32_t n, char fill) {
    // Declared out here because src points into it until the copy at the end is made.
    std::string aliased;
    if (InBuffer(src, data_, capacity_)) {
        // The source lives in our own buffer, which the growth rule may move.
        aliased.assign(src, n);
        src = aliased.data();
    }
    if (!Reserve(n, true)) {
        return;
    }
    if (src != nullptr) {
        std::memmove(data_, src, n);
    } else {
        std::memset(data_, fill, n);
    }
    length_ = n;
    data_[n] = '\0';
}

XString &XString::operator=(const XString &s) {
    return AssignSub(s, 0, npos);
}

XString &XString::operator=(const char *s) {
    return Assign(s, npos);
}

XString &XString::operator=(XString &&other) noexcept {
    // Moving a string onto itself must do nothing: Reset would free the very buffer that is to be
    // taken over.
    if (this != &other) {
        Reset(true);
        data_ = other.data_;
        length_ = other.length_;
        capacity_ = other.capacity_;
        other.Reset(false);
    }
    return *this;
}

XString &XString::Assign(const char *s, uint32_t n) {
    AssignRaw(s, CLength(s, n), '\0');
    return *this;
}

XString &XString::AssignSub(const XString &s, uint32_t pos, uint32_t n) {
    // pos is clamped first so that length_ - pos cannot wrap; an n of npos then becomes the rest
    // of the string.
    pos = std::min(pos, s.length_);
    n = std::min(n, s.length_ - pos);
    if (&s == this) {
        // Cut the string down to the part in place: no copy.
        Erase(pos + n, npos);
        // The front goes last, because removing it would shift the end of the part: "abcdef" with
        // pos 2 and n 3 becomes "abcde", then "cde".
        Erase(0, pos);
        return *this;
    }
    AssignRaw(s.data_ != nullptr ? s.data_ + pos : nullptr, n, '\0');
    return *this;
}

XString &XString::AssignFill(uint32_t count, char c) {
    // The count does not pass CheckedLength on this path, so the limit is tested here.
    if (count == npos) {
        ThrowTooLong(count);
    }
    AssignRaw(nullptr, count, c);
    return *this;
}

// ---- appending, inserting, replacing, erasing ---------------------------------------------

void XString::Splice(uint32_t pos, uint32_t cut, const char *src, uint32_t n, char fill) {
    // Replaces cut characters at pos by n from src, or by n times fill when src is null. Callers
    // clamp so that pos + cut <= length_; otherwise the subtractions here would wrap. The length
    // is checked before the text is touched.
    const uint32_t newLength = CheckedLength(uint64_t{length_} - cut + n);
    std::string aliased;
    if (InBuffer(src, data_, capacity_)) {
        // Inserting part of ourselves: the moves below and the growth rule would disturb it.
        aliased.assign(src, n);
        src = aliased.data();
    }
    // The characters behind the cut. Putting "hi" for the first 5 of "hello world" gives a new
    // length of 8 and a tail of 6, which moves from offset 5 to 2.
    const uint32_t tail = length_ - pos - cut;
    if (n < cut) {
        // Shortening: the tail moves down first; the buffer is kept.
        std::memmove(data_ + pos + n, data_ + pos + cut, tail);
        // A shorter length fits the present capacity, so this cannot fail after the tail has
        // moved; it returns false only when nothing is left.
        if (!Reserve(newLength, false)) {
            return;
        }
    } else {
        // Growing needs the room first: the tail moves up to offsets that the old buffer may not
        // have.
        if (!Reserve(newLength, false)) {
            return;
        }
        if (tail > 0 && n != cut) {
            std::memmove(data_ + pos + n, data_ + pos + cut, tail);
        }
    }
    if (n > 0) {
        if (src != nullptr) {
            std::memmove(data_ + pos, src, n);
        } else {
            std::memset(data_ + pos, fill, n);
        }
    }
    length_ = newLength;
    data_[newLength] = '\0';
}

XString &XString::Append(uint32_t count, char c) {
    Splice(length_, 0, nullptr, count, c);
    return *this;
}

XString &XString::Append(const char *s, uint32_t n) {
    Splice(length_, 0, s, CLength(s, n), '\0');
    return *this;
}

XString &XString::AppendSub(const XString &s, uint32_t pos, uint32_t n) {
    pos = std::min(pos, s.length_);
    n = std::min(n, s.length_ - pos);
    // With nothing to append the source is null, since s may have no buffer to offset into.
    // Appending a string to itself is handled by the alias copy in Splice.
    Splice(length_, 0, n > 0 ? s.data_ + pos : nullptr, n, '\0');
    return *this;
}

XString &XString::InsertFill(uint32_t pos, uint32_t count, char c) {
    Splice(std::min(pos, length_), 0, nullptr, count, c);
    return *this;
}

XString &XString::Insert(uint32_t pos, const char *s, uint32_t n) {
    Splice(std::min(pos, length_), 0, s, CLength(s, n), '\0');
    return *this;
}

XString &XString::InsertSub(uint32_t pos, const XString &s, uint32_t spos, uint32_t n) {
    spos = std::min(spos, s.length_);
    n = std::min(n, s.length_ - spos);
    Splice(std::min(pos, length_), 0, n > 0 ? s.data_ + spos : nullptr, n, '\0');
    return *this;
}

XString &XString::ReplaceFill(uint32_t pos, uint32_t cut, uint32_t count, char c) {
    // pos comes before cut: the cut is limited to what follows the clamped pos, as Splice
    // requires.
    pos = std::min(pos, length_);
    Splice(pos, std::min(cut, length_ - pos), nullptr, count, c);
    return *this;
}

XString &XString::Replace(uint32_t pos, uint32_t cut, const char *s, uint32_t n) {
    pos = std::min(pos, length_);
    Splice(pos, std::min(cut, length_ - pos), s, CLength(s, n), '\0');
    return *this;
}

XString &XString::ReplaceSub(uint32_t pos, uint32_t cut, const XString &s, uint32_t spos,
                             uint32_t n) {
    spos = std::min(spos, s.length_);
    n = std::min(n, s.length_ - spos);
    pos = std::min(pos, length_);
    Splice(pos, std::min(cut, length_ - pos), n > 0 ? s.data_ + spos : nullptr, n, '\0');
    return *this;
}

XString &XString::Erase(uint32_t pos, uint32_t n) {
    pos = std::min(pos, length_);
    Splice(pos, std::min(n, length_ - pos), nullptr, 0, '\0');
    return *this;
}

XString &XString::SetLength(uint32_t n, char c) {
    // Both ways keep the text up to the shorter length; an equal n changes nothing.
    return n > length_ ? Append(n - length_, c) : Erase(n, npos);
}

// ---- access -------------------------------------------------------------------------------

const char *XString::CStr() const {
    // A string without a buffer still yields a readable empty text, which also lets the Compare
    // methods use it without a null check.
    static const char kEmpty[1] = {'\0'};
    return data_ != nullptr ? data_ : kEmpty;
}

// Returns the number of characters copied. No terminator is added, so the caller must end the text
// itself if it needs one.
uint32_t XString::Copy(char *dest, uint32_t n, uint32_t pos) const {
    pos = std::min(pos, length_);
    n = std::min(n, length_ - pos);
    if (n > 0) {
        std::memcpy(dest, data_ + pos, n);
    }
    return n;
}

XString XString::Mid(uint32_t pos, uint32_t n) const {
    return XString(*this, pos, n);
}

// ---- comparison ---------------------------------------------------------------------------

int XString::Compare(const XString &s, uint32_t pos, uint32_t n) const {
    pos = std::min(pos, length_);
    // n limits only the other side; this string takes part with its whole rest, so "abcdef" from 2
    // against "cd" compares "cdef" and gives 1.
    return CompareBytes(CStr() + pos, length_ - pos, s.CStr(), std::min(n, s.length_));
}

int XString::Compare(const char *s, uint32_t pos, uint32_t n) const {
    pos = std::min(pos, length_);
    return CompareBytes(CStr() + pos, length_ - pos, s, CLength(s, n));
}

// Compares as if with count copies of c, without building them: "aab" against three 'a' gives 1 at
// the third character.
int XString::Compare(char c, uint32_t pos, uint32_t count) const {
    pos = std::min(pos, length_);
    const uint32_t ours = length_ - pos;
    const uint32_t common = std::min(ours, count);
    const auto want = static_cast<unsigned char>(c);
    for (uint32_t i = 0; i < common; ++i) {
        const auto have = static_cast<unsigned char>(data_[pos + i]);
        if (have != want) {
            return have < want ? -1 : 1;
        }
    }
    return ours < count ? -1 : (ours > count ? 1 : 0);
}

// The comparison operators come down to Compare, so equality and order agree.
bool operator==(const XString &a, const XString &b) {
    return a.Compare(b) == 0;
}
bool operator==(const XString &a, const char *b) {
    return a.Compare(b) == 0;
}
bool operator==(const char *a, const XString &b) {
    return b.Compare(a) == 0;
}
bool operator==(const XString &a, char b) {
    return a.Compare(b) == 0;
}
bool operator==(char a, const XString &b) {
    return b.Compare(a) == 0;
}
bool operator!=(const XString &a, const XString &b) {
    return !(a == b);
}
bool operator!=(const XString &a, const char *b) {
    return !(a == b);
}
bool operator!=(const char *a, const XString &b) {
    return !(a == b);
}
bool operator!=(const XString &a, char b) {
    return !(a == b);
}
bool operator!=(char a, const XString &b) {
    return !(a == b);
}
bool operator<(const XString &a, const XString &b) {
    return a.Compare(b) < 0;
}
bool operator<=(const XString &a, const XString &b) {
    return a.Compare(b) <= 0;
}
bool operator>(const XString &a, const XString &b) {
    return a.Compare(b) > 0;
}
bool operator>=(const XString &a, const XString &b) {
    return a.Compare(b) >= 0;
}

// The sum is built in a copy of the left operand, so neither operand changes.
XString operator+(const XString &a, const XString &b) {
    XString r(a);
    r += b;
    return r;
}

XString operator+(const XString &a, const char *b) {
    XString r(a);
    r += b;
    return r;
}

XString operator+(const XString &a, char b) {
    XString r(a);
    r += b;
    return r;
}

XString operator+(const char *a, const XString &b) {
    XString r(a);
    r += b;
    return r;
}

XString operator+(char a, const XString &b) {
    XString r(1, a);
    r += b;
    return r;
}

// ---- search -------------------------------------------------------------------------------

namespace {

uint32_t FindBytes(const char *text, uint32_t length, const char *pattern, uint32_t n,
                   uint32_t pos) {
    // An empty pattern is found at 0 whatever pos is, even in an empty text.
    if (n == 0) {
        return 0;
    }
    // pos is tested first so that length - pos cannot wrap; an empty text also leaves here, before
    // its null buffer is used.
    if (pos >= length || n > length - pos) {
        return XString::npos;
    }
    // Candidates are the starts where the pattern still fits; memchr finds the first character.
    const char *at = text + pos;
    // The last start at which n characters remain. For "abd" in "abcabd" it is 3: memchr stops at
    // 0, the comparison fails, and the next stop at 3 matches.
    const char *const last = text + (length - n);
    while (at <= last) {
        at = static_cast<const char *>(
            std::memchr(at, static_cast<unsigned char>(pattern[0]), last - at + 1));
        if (at == nullptr) {
            break;
        }
        if (std::memcmp(at, pattern, n) == 0) {
            return static_cast<uint32_t>(at - text);
        }
        ++at;
    }
    return XString::npos;
}

uint32_t ReverseFindBytes(const char *text, uint32_t length, const char *pattern, uint32_t n,
                          uint32_t pos) {
    if (n == 0) {
        return 0;
    }
    if (n > length) {
        return XString::npos;
    }
    // pos is the highest start allowed. The loop begins one above and decrements in its test, so i
    // reaches 0 without wrapping: "abc" in "abcabc" is found at 3, but at 0 with pos 2.
    for (uint32_t i = std::min(pos, length - n) + 1; i-- > 0;) {
        if (text[i] == pattern[0] && std::memcmp(text + i, pattern, n) == 0) {
            return i;
        }
    }
    return XString::npos;
}

} // namespace

uint32_t XString::Find(const char *s, uint32_t pos, uint32_t n) const {
    return FindBytes(data_, length_, s, CLength(s, n), pos);
}

uint32_t XString::Find(char c, uint32_t pos) const {
    return FindBytes(data_, length_, &c, 1, pos);
}

uint32_t XString::Find(const XString &s, uint32_t pos) const {
    return FindBytes(data_, length_, s.data_, s.length_, pos);
}

uint32_t XString::ReverseFind(const char *s, uint32_t pos, uint32_t n) const {
    return ReverseFindBytes(data_, length_, s, CLength(s, n), pos);
}

uint32_t XString::ReverseFind(const XString &s, uint32_t pos) const {
    return ReverseFindBytes(data_, length_, s.data_, s.length_, pos);
}

uint32_t XString::FindSet(const char *set, uint32_t setLength, uint32_t pos, bool member) const {
    // As with an empty pattern, an empty set answers 0, for both values of member.
    if (setLength == 0) {
        return 0;
    }
    const std::array<bool, 256> in = MakeSet(set, setLength);
    for (uint32_t i = pos; i < length_; ++i) {
        if (in[static_cast<unsigned char>(data_[i])] == member) {
            return i;
        }
    }
    return npos;
}

uint32_t XString::FindLastSet(const char *set, uint32_t setLength, uint32_t pos,
                              bool member) const {
    if (setLength == 0) {
        return 0;
    }
    // length_ - 1 below would wrap for an empty string.
    if (length_ == 0) {
        return npos;
    }
    const std::array<bool, 256> in = MakeSet(set, setLength);
    for (uint32_t i = std::min(pos, length_ - 1) + 1; i-- > 0;) {
        if (in[static_cast<unsigned char>(data_[i])] == member) {
            return i;
        }
    }
    return npos;
}

uint32_t XString::FindFirstOf(const char *set, uint32_t pos, uint32_t n) const {
    return FindSet(set, CLength(set, n), pos, true);
}

uint32_t XString::FindFirstOf(const XString &set, uint32_t pos) const {
    return FindSet(set.data_, set.length_, pos, true);
}

uint32_t XString::FindFirstNotOf(const char *set, uint32_t pos, uint32_t n) const {
    return FindSet(set, CLength(set, n), pos, false);
}

uint32_t XString::FindFirstNotOf(const XString &set, uint32_t pos) const {
    return FindSet(set.data_, set.length_, pos, false);
}

uint32_t XString::FindLastOf(const char *set, uint32_t pos, uint32_t n) const {
    return FindLastSet(set, CLength(set, n), pos, true);
}

uint32_t XString::FindLastNotOf(const char *set, uint32_t pos, uint32_t n) const {
    return FindLastSet(set, CLength(set, n), pos, false);
}

// ---- free functions -----------------------------------------------------------------------

XString FromPascalString(const unsigned char *p) {
    if (p == nullptr) {
        return XString();
    }
    // The first byte is the length, so the text has at most 255 characters and may contain zero
    // bytes.
    return XString(reinterpret_cast<const char *>(p + 1), p[0]);
}

unsigned char *ToPascalString(const XString &s) {
    static unsigned char buffers[8][256];
    static std::atomic<uint32_t> slot{0};
    // Eight static buffers are used in turn, so a result holds through the next seven calls, from
    // whatever thread, and the eighth overwrites it. The caller must not free it.
    unsigned char *out = buffers[(slot.fetch_add(1, std::memory_order_relaxed) + 1) % 8];
    const uint32_t n = std::min<uint32_t>(s.GetLength(), 255);
    out[0] = static_cast<unsigned char>(n);
    s.Copy(reinterpret_cast<char *>(out + 1), n, 0);
    return out;
}

uint32_t TextToFourCharCode(const XString &s) {
    uint32_t code = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        // Missing characters count as zero bytes at the low end: "AB" gives 0x41420000. Characters
        // after the fourth are ignored.
        const uint32_t byte = i < s.GetLength() ? static_cast<unsigned char>(s.GetAt(i)) : 0;
        code = (code << 8) | byte;
    }
    return code;
}

XString LoadXString(uint32_t id) {
    const char *text = GetProgramResources().FindString(id);
    return text != nullptr ? XString(text) : XString();
}

XString StringBefore(const XString &s, const XString &sep) {
    // Only the first separator counts: "a=b=c" with "=" gives "a" here and "b=c" from StringAfter.
    const uint32_t at = s.Find(sep, 0);
    return at == XString::npos ? XString() : s.Mid(0, at);
}

XString StringAfter(const XString &s, const XString &sep) {
    const uint32_t at = s.Find(sep, 0);
    // A missing separator gives an empty string, not the whole text; an empty separator is found
    // at 0 and gives the text whole.
    return at == XString::npos ? XString() : s.Mid(at + sep.GetLength());
}

XString NextToken(XString &s, const XString &delimiters) {
    if (delimiters.IsEmpty()) {
        // Nothing separates tokens: the whole string is one. (Taken literally, the searches
        // below would find an empty token at 0 and leave s as it was, so a caller looping until
        // s is empty would never stop.)
        XString token = std::move(s);
        s = XString();
        return token;
    }
    // Delimiters before the token are passed over: ",,ab,,cd" with "," has start 2 and end 4,
    // returns "ab" and leaves "cd" in s.
    const uint32_t start = s.FindFirstNotOf(delimiters, 0);
    const uint32_t end = s.FindFirstOf(delimiters, start == XString::npos ? 0 : start + 1);
    XString token;
    if (start != XString::npos) {
        token = s.Mid(start, end == XString::npos ? XString::npos : end - start);
    }
    if (end == XString::npos) {
        s = XString();
    } else {
        s.AssignSub(s, end, XString::npos);
    }
    // Delimiters behind the token go too, so s is empty exactly when no token is left and a caller
    // can loop on that.
    s = SkipLeading(s, delimiters);
    return token;
}

XString SkipLeading(const XString &s, const XString &set) {
    // An empty set is reported at 0, so s comes back whole.
    const uint32_t first = s.FindFirstNotOf(set, 0);
    return first == XString::npos ? XString() : s.Mid(first);
}

namespace {

template <typename Map> XString MapChars(const XString &s, Map map) {
    // Works on a copy and by length, so zero bytes in the text do not end the loop.
    XString r(s);
    for (uint32_t i = 0; i < r.GetLength(); ++i) {
        r[i] = map(r[i]);
    }
    return r;
}

} // namespace

XString ToUpper(const XString &s) {
    // Only the letters a to z change, whatever the locale; bytes above 0x7F stay as they are.
    return MapChars(s, [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
}

XString ToLower(const XString &s) {
    return MapChars(s, [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
}

XString ReplaceChar(const XString &s, char from, char to) {
    return MapChars(s, [from, to](char c) { return c == from ? to : c; });
}
