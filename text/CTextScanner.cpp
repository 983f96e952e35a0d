/*
 * Reads and edits a borrowed text buffer through positions that the callers hold. Searches rest on
 * FindChar and Match. ReadToken and TokenLength share FindTokenBounds and then apply the same
 * fallback for the end of the text, while the number, character and XString reads pass their token
 * through the member number_. Section calls first let LocateSection work out the bounds on the
 * unchanged text and then let RemoveSectionParts delete by them. The editing calls change the
 * source itself, so other positions held into it may no longer fit afterwards.
 */
#include "text/CTextScanner.h"

#include "framework/core/NumberText.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

#include <algorithm>
#include <cstring>

namespace {

// Tab, line feed, carriage return, blank, comma and the zero byte.
constexpr char kDefaultDelimiters[] = "\t\n\r ,";
// Counts the five listed characters plus the literal's terminating zero, which is how the zero
// byte gets into the set.
constexpr int32_t kDefaultDelimiterCount = 6;

// Folds ASCII capitals when exact is 0, so 'Q' becomes 'q'. Other bytes, accented letters among
// them, are compared as they are.
char Fold(char c, int32_t exact) {
    if (exact == 0 && c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    return c;
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

CTextScanner::CTextScanner(const char *delimiters, int32_t count) {
    SetDelimiters(delimiters, count);
}

CTextScanner::CTextScanner(CTextBuffer *source, const char *delimiters, int32_t count)
    : source_(source) {
    SetDelimiters(delimiters, count);
}

// Rebuilds the whole set. Null delimiters bring the default set whatever the count says, while a
// real pointer with a count of 0 or less leaves the set empty, so nothing ends a token of kind
// kDelimiterSet before the end of the text.
void CTextScanner::SetDelimiters(const char *delimiters, int32_t count) {
    if (delimiters == nullptr) {
        delimiters = kDefaultDelimiters;
        count = kDefaultDelimiterCount;
    }
    delimiters_.assign(delimiters, delimiters + std::max(count, 0));
    isDelimiter_.fill(false);
    for (const char c : delimiters_) {
        // The cast is needed where char is signed: a byte such as 0xE9 would otherwise be a
        // negative index.
        isDelimiter_[static_cast<unsigned char>(c)] = true;
    }
}

// Without a source the scanner acts like one over an empty text, so the loops bounded by this
// length do not run.
int32_t CTextScanner::Length() const {
    return source_ == nullptr ? 0 : source_->GetLength();
}

char CTextScanner::At(int32_t position) const {
    return source_ == nullptr ? '\0' : source_->GetAt(position);
}

// ---- Searching ----

int32_t CTextScanner::FindChar(int32_t &position, char c, int32_t n, int32_t exact) const {
    if (n <= 0 || position < 0) {
        return 0;
    }
    const char wanted = Fold(c, exact);
    const int32_t length = Length();
    for (int32_t i = position; i < length; ++i) {
        // n drops by one at each match and the search ends when it reaches 0. In "a,b,c" from 0,
        // the second comma sets position to 3. The character at position itself is examined too.
        if (Fold(At(i), exact) == wanted && --n == 0) {
            position = i;
            return 1;
        }
    }
    return 0;
}

int32_t CTextScanner::FindText(int32_t &position, const CTextBuffer &pattern, int32_t n,
                               int32_t exact) const {
    return FindTextRange(position, pattern, 0, pattern.GetLength(), n, exact);
}

int32_t CTextScanner::FindTextRange(int32_t &position, const CTextBuffer &pattern, int32_t offset,
                                    int32_t count, int32_t n, int32_t exact) const {
    if (n <= 0 || count <= 0 || position < 0) {
        return 0;
    }
    // The next search starts a whole pattern length after the last match, so matches do not
    // overlap: the second "aa" in "aaaa" is at 2, not 1. The minimum of 1 keeps the walk moving.
    const int32_t step = std::max(pattern.GetLength(), 1);
    int32_t at = position;
    while (true) {
        // Match moves its position to the end of the source when it fails, so it gets a copy and
        // the caller's position stays as it was.
        int32_t found = at;
        if (Match(found, Length() - at, pattern, offset, count, exact) == 0) {
            return 0;
        }
        if (--n == 0) {
            position = found;
            return 1;
        }
        at = found + step;
    }
}

// Every occurrence is found: the walk tries each start in turn (a partial match never hides
// one that begins inside it).
int32_t CTextScanner::Match(int32_t &position, int32_t range, const CTextBuffer &pattern,
                            int32_t offset, int32_t count, int32_t exact) const {
    const int32_t length = Length();
    if (position < 0 || position > length) {
        return 0;
    }
    // Cuts the wanted part to what the pattern really holds. If nothing is left, count is 0 or
    // less and the call fails below.
    offset = std::clamp(offset, 0, pattern.GetLength());
    count = std::min(count, pattern.GetLength() - offset);
    // Added in 64 bits so that a very large range cannot overflow before it is cut to the length.
    const int64_t rangeEnd = std::min<int64_t>(length, int64_t{position} + std::max(range, 0));
    if (count > 0) {
        for (int64_t s = position; s + count <= rangeEnd; ++s) {
            int32_t j = 0;
            for (; j < count; ++j) {
                const int32_t at = static_cast<int32_t>(s) + j;
                const char c = At(at);
                if (static_cast<unsigned char>(c) == kEmbedChar) {
                    // The marker byte is the same for different embedded objects, so the byte
                    // alone proves nothing and the objects at both places are compared.
                    if (!source_->SameEmbedAt(pattern, at, offset + j)) {
                        break;
                    }
                } else if (Fold(c, exact) != Fold(pattern.GetAt(offset + j), exact)) {
                    break;
                }
            }
            if (j == count) {
                position = static_cast<int32_t>(s);
                return 1;
            }
        }
    }
    // A caller that passes its own position loses it here, unlike with FindText.
    position = length;
    return 0;
}

// A position outside [0, length) gives 0 at once. Otherwise the position moves while the rule
// holds and stays inside; ending inside gives 1, running off the start leaves it at 0 and off
// the end at length - 1, both with 0.
int32_t CTextScanner::FindDelimiter(int32_t &position, int32_t step) const {
    const int32_t length = Length();
    if (position < 0 || position >= length) {
        return 0;
    }
    while (position >= 0 && position < length && !IsDelimiter(At(position))) {
        position += step;
    }
    // The position is pulled back to a valid index, so only the result tells a hit from a miss:
    // "abc" from 1 with step 1 and no delimiter ends at 2 with 0, although 2 holds 'c'.
    if (position < 0) {
        position = 0;
        return 0;
    }
    if (position >= length) {
        position = length - 1;
        return 0;
    }
    return 1;
}

int32_t CTextScanner::SkipDelimiters(int32_t &position, int32_t step) const {
    const int32_t length = Length();
    if (position < 0 || position >= length) {
        return 0;
    }
    // The mirror of FindDelimiter: from 0 in "  x" with step 1 it stops at 2 and gives 1. A text
    // of nothing but delimiters gives 0 and leaves the position on its last or first character.
    while (position >= 0 && position < length && IsDelimiter(At(position))) {
        position += step;
    }
    if (position < 0) {
        position = 0;
        return 0;
    }
    if (position >= length) {
        position = length - 1;
        return 0;
    }
    return 1;
}

// ---- Counting ----

int32_t CTextScanner::CountChar(char c, int32_t exact) const {
    return CountChar(c, 0, Length(), exact);
}

int32_t CTextScanner::CountChar(char c, int32_t start, int32_t count, int32_t exact) const {
    // A negative start counts as 0 and a negative count as none. The sum is made in 64 bits, so a
    // huge count simply means up to the end.
    const int32_t end = static_cast<int32_t>(
        std::min<int64_t>(Length(), int64_t{std::max(start, 0)} + std::max(count, 0)));
    const char wanted = Fold(c, exact);
    int32_t found = 0;
    for (int32_t i = std::max(start, 0); i < end; ++i) {
        if (Fold(At(i), exact) == wanted) {
            ++found;
        }
    }
    return found;
}

int32_t CTextScanner::CountText(const CTextBuffer &pattern, int32_t exact) const {
    return CountText(pattern, 0, Length(), exact);
}

int32_t CTextScanner::CountText(const CTextBuffer &pattern, int32_t start, int32_t count,
                                int32_t exact) const {
    if (start < 0 || count < 1 || start > Length() || pattern.GetLength() == 0) {
        return 0;
    }
    const int64_t end = std::min<int64_t>(Length(), int64_t{start} + count);
    int32_t found = 0;
    int32_t at = start;
    while (at < end) {
        int32_t p = at;
        if (Match(p, static_cast<int32_t>(end - at), pattern, 0, pattern.GetLength(), exact) == 0) {
            break;
        }
        ++found;
        // Goes on after the whole match, so "aaaa" holds "aa" twice, not three times.
        at = p + pattern.GetLength();
    }
    return found;
}

int32_t CTextScanner::CountLines() const {
    // Line feeds play no part, so a return and line feed pair counts once: "a\r\nb\r\n" has 2
    // lines.
    const int32_t returns = CountChar('\r', 1);
    if (returns == 0) {
        return Length() > 0 ? 1 : 0;
    }
    return returns;
}

int32_t CTextScanner::CountEmbeds(int32_t kind) const {
    return CountEmbeds(0, Length(), kind);
}

int32_t CTextScanner::CountEmbeds(int32_t start, int32_t count, int32_t kind) const {
    const EmbedList *list = source_ == nullptr ? nullptr : source_->GetEmbedList();
    if (list == nullptr) {
        return 0;
    }
    // Handled before the walk because -1 is no real kind. This path ignores start and count and
    // answers for the whole list.
    if (kind == -1) {
        return list->GetCount();
    }
    int32_t found = 0;
    for (CLink *link = list->GetHead(); link != nullptr; link = link->GetNext()) {
        // The link's key is the object's position in the text, which is what the range test needs.
        // The sum with count is made in 64 bits, and a link without an object is passed over.
        const int32_t p = link->GetKey();
        const EmbedObj *object = static_cast<EmbedRef *>(link)->GetObject();
        if (p >= start && int64_t{p} < int64_t{start} + count && object != nullptr &&
            object->GetKind() == static_cast<uint32_t>(kind)) {
            ++found;
        }
    }
    return found;
}

// ---- Tokens and lines ----

int32_t CTextScanner::RestEnd(int32_t position) const {
    // Gives an end index, not a length: "ab\r\n" from 0 gives 2. For a position beyond the source
    // it gives the source's length or less, which is why the callers guard against a negative
    // difference.
    int32_t end = Length();
    while (end > position && IsLineEnd(At(end - 1))) {
        --end;
    }
    return end;
}

// With a delimiter other than 255: after skipping n - 1 occurrences of it, the token runs to
// the next one. With 255: the token is the next run of non-delimiters, to the next delimiter or
// the end of the source. False when no delimiter (or, with 255, no token) was found.
bool CTextScanner::FindTokenBounds(int32_t position, unsigned char delimiter, int32_t n,
                                   int32_t *begin, int32_t *end, int32_t *next) const {
    const int32_t length = Length();
    if (position < 0 || position >= length) {
        return false;
    }
    if (delimiter != kDelimiterSet) {
        int32_t at = position;
        // Passes n - 1 delimiters, so n below 1 acts like 1. In "a,b,c" from 0 with ',' and n = 2,
        // at becomes 2, the closing comma is at 3 and next is 4. Neighbouring delimiters enclose
        // an empty token: in "a,,b" the second one begins and ends at 2.
        for (int32_t k = 1; k < n; ++k) {
            if (FindChar(at, static_cast<char>(delimiter), 1, 1) == 0) {
                return false;
            }
            ++at;
        }
        int32_t found = at;
        if (FindChar(found, static_cast<char>(delimiter), 1, 1) == 0) {
            return false;
        }
        *begin = at;
        *end = found;
        *next = found + 1;
        return true;
    }
    // n has no effect in this mode. In "  12, 7" from 0 the token is 2 to 4 and next is 5; the
    // blank at 5 is skipped by the following read, which finds 6 to 7. Runs of delimiters
    // therefore never make empty tokens here.
    int32_t at = position;
    while (at < length && IsDelimiter(At(at))) {
        ++at;
    }
    if (at >= length) {
        return false;
    }
    int32_t stop = at;
    while (stop < length && !IsDelimiter(At(stop))) {
        ++stop;
    }
    *begin = at;
    *end = stop;
    *next = stop < length ? stop + 1 : length;
    return true;
}

int32_t CTextScanner::ReadToken(int32_t &position, CTextBuffer &out, unsigned char delimiter,
                                int32_t n, int32_t acceptEnd) {
    position = std::max(position, 0);
    int32_t begin = 0, end = 0, next = 0;
    if (source_ != nullptr && FindTokenBounds(position, delimiter, n, &begin, &end, &next)) {
        out.Assign(*source_, begin, end - begin);
        position = next;
        return 1;
    }
    // Reached when no closing delimiter was found, as for the last field: "b" in "a,b" from 2 is
    // read here.
    const int32_t length = Length();
    out = "";
    // With acceptEnd 1 a read at the end of the source still succeeds, with an empty token. Other
    // values fail here and leave the position alone, apart from the raise to 0 above.
    if (acceptEnd != 1 && position >= length) {
        return 0;
    }
    // The rest of the source is the token, without its line ends; with the delimiter set, a
    // rest of only delimiters is no token at all.
    int32_t rest = position;
    if (delimiter == kDelimiterSet) {
        rest = length;
    }
    const int32_t restEnd = std::max(RestEnd(rest), rest);
    if (source_ != nullptr && restEnd > rest) {
        out.Assign(*source_, rest, restEnd - rest);
    }
    position = std::max(length, position);
    // An empty rest, such as a lone "\r\n" read with ',', succeeds when acceptEnd is not 0. The
    // position has moved to the end in either case.
    if (out.GetLength() == 0) {
        return acceptEnd != 0 ? 1 : 0;
    }
    return 1;
}

int32_t CTextScanner::ReadString(int32_t &position, XString &out, unsigned char delimiter,
                                 int32_t n, int32_t acceptEnd) {
    out = "";
    // number_ serves as scratch space for this and the typed reads, so its content lasts until the
    // next of them.
    const int32_t result = ReadToken(position, number_, delimiter, n, acceptEnd);
    if (result != 0) {
        out.Assign(number_.GetChars(), static_cast<uint32_t>(number_.GetLength()));
    }
    return result;
}

int32_t CTextScanner::ReadChar(int32_t &position, char &out, unsigned char delimiter, int32_t n,
                               int32_t acceptEnd) {
    out = 0;
    const int32_t result = ReadToken(position, number_, delimiter, n, acceptEnd);
    if (result != 0) {
        // Keeps the token's first character; the position still passes the whole token.
        out = number_.GetAt(0);
    }
    return result;
}

int32_t CTextScanner::ReadChar(int32_t &position, unsigned char &out, unsigned char delimiter,
                               int32_t n, int32_t acceptEnd) {
    char c = 0;
    const int32_t result = ReadChar(position, c, delimiter, n, acceptEnd);
    // Reading through char and casting back keeps the bits, so byte 0xE9 arrives as 233.
    out = static_cast<unsigned char>(c);
    return result;
}

// Body shared by the numeric reads; the type of out picks the GetValue overload. out is cleared
// first, so a failed read leaves 0. A result of 1 says that a token was there, not that it held
// digits: "abc" gives 1 and the value 0.
#define HARROW_TYPED_READ(Name, Type)                                                              \
    int32_t CTextScanner::Name(int32_t &position, Type &out, unsigned char delimiter, int32_t n,   \
                               int32_t acceptEnd) {                                                \
        out = 0;                                                                                   \
        const int32_t result = ReadToken(position, number_, delimiter, n, acceptEnd);              \
        if (result != 0) {                                                                         \
            number_.GetValue(out);                                                                 \
        }                                                                                          \
        return result;                                                                             \
    }

HARROW_TYPED_READ(ReadShort, int16_t)
HARROW_TYPED_READ(ReadLong, int32_t)
HARROW_TYPED_READ(ReadFloat, float)
HARROW_TYPED_READ(ReadDouble, double)
HARROW_TYPED_READ(ReadUShort, uint16_t)
HARROW_TYPED_READ(ReadULong, uint32_t)

#undef HARROW_TYPED_READ

int32_t CTextScanner::ReadInt(int32_t &position, int &out, unsigned char delimiter, int32_t n,
                              int32_t acceptEnd) {
    // Goes through a local int32_t because an int reference could not bind to ReadLong's parameter
    // on a platform where the two are different types.
    int32_t value = 0;
    const int32_t result = ReadLong(position, value, delimiter, n, acceptEnd);
    out = value;
    return result;
}

int32_t CTextScanner::ReadUInt(int32_t &position, unsigned int &out, unsigned char delimiter,
                               int32_t n, int32_t acceptEnd) {
    uint32_t value = 0;
    const int32_t result = ReadULong(position, value, delimiter, n, acceptEnd);
    out = value;
    return result;
}

int32_t CTextScanner::TokenLength(int32_t position, int32_t &length, unsigned char delimiter,
                                  int32_t n, int32_t acceptEnd) const {
    position = std::max(position, 0);
    length = 0;
    int32_t begin = 0, end = 0, next = 0;
    if (FindTokenBounds(position, delimiter, n, &begin, &end, &next)) {
        // Measured from position, so what is skipped before the token counts as well: "  12, 7"
        // from 0 with the delimiter set gives 4.
        length = end - position;
        return 1;
    }
    if (acceptEnd != 1 && position >= Length()) {
        return 0;
    }
    // Follows the fallback in ReadToken; a change to the rules for the rest of the text has to be
    // made in both places.
    const int32_t rest = delimiter == kDelimiterSet ? Length() : position;
    length = std::max(RestEnd(rest) - rest, 0);
    if (length == 0) {
        return acceptEnd != 0 ? 1 : 0;
    }
    return 1;
}

int32_t CTextScanner::ReadLine(int32_t &position, CTextBuffer &out, int32_t n, int32_t acceptEnd) {
    // Tested before ReadToken, so even acceptEnd 1 gives 0 at the end, and a loop over lines
    // stops. out is not cleared in that case.
    if (position >= Length()) {
        return 0;
    }
    const int32_t result = ReadToken(position, out, '\r', n, acceptEnd);
    // ReadToken has passed the carriage return; this passes its line feed, so in "ab\r\ncd" the
    // position goes from 3 to 4 and the next line starts at 'c'. A text with line feeds alone is
    // read as one line.
    if (position < Length() && At(position) == '\n') {
        ++position;
    }
    out.RemoveChar('\n');
    return result;
}

int32_t CTextScanner::MeasureLine(int32_t position, int32_t &length, int32_t n,
                                  int32_t acceptEnd) const {
    // Unlike the output of ReadLine, this length includes line feeds that lie within the line.
    return TokenLength(position, length, '\r', n, acceptEnd);
}

// ---- Sections ----

bool CTextScanner::LocateSection(int32_t from, const CTextBuffer &startMarker,
                                 const CTextBuffer &endMarker, int32_t n, int32_t nested,
                                 Section *section) const {
    const int32_t startLength = startMarker.GetLength();
    const int32_t endLength = endMarker.GetLength();
    if (startLength == 0 || endLength == 0 || n <= 0) {
        return false;
    }
    int32_t at = std::max(from, 0);
    for (int32_t k = 1; k <= n; ++k) {
        int32_t start = at;
        if (FindText(start, startMarker, 1, 1) == 0) {
            return false;
        }
        const int32_t contentStart = start + startLength;
        int32_t searchFrom = contentStart;
        // Counts the start markers still waiting for an end. Nested, "<<a<<b>>c>>" meets the end
        // marker at 6 with two open, goes on from 8 and closes at 9, so the content is "a<<b>>c".
        // With nested 0 the section closes at 6 with "a<<b".
        int32_t open = 1;
        int32_t endAt = 0;
        while (true) {
            endAt = searchFrom;
            if (FindText(endAt, endMarker, 1, 1) == 0) {
                return false;
            }
            if (nested != 0) {
                // Every start marker met before this end marker needs an end marker of its own.
                int32_t inner = searchFrom;
                // The search runs from the last end marker handled, so no start marker is counted
                // twice. One that lies beyond this end marker, or overlaps it, is left for a later
                // round.
                while (FindText(inner, startMarker, 1, 1) != 0 &&
                       int64_t{inner} + startLength <= endAt) {
                    ++open;
                    inner += startLength;
                }
            }
            --open;
            searchFrom = endAt + endLength;
            if (open <= 0) {
                break;
            }
        }
        if (k == n) {
            section->start = start;
            section->contentStart = contentStart;
            section->contentEnd = endAt;
            section->end = endAt + endLength;
            return true;
        }
        // The next section is sought after this one's end marker, so with nested set, n counts
        // outer sections and not those inside them.
        at = endAt + endLength;
    }
    return false;
}

void CTextScanner::RemoveSectionParts(int32_t &position, const Section &section,
                                      int32_t startLength, int32_t endLength, int32_t removeMarkers,
                                      int32_t removeContent, int32_t *contentStart,
                                      int32_t *contentLength) {
    const int32_t content = section.contentEnd - section.contentStart;
    // With nothing removed, the position ends just after the end marker. The cases below shift it
    // by what was deleted before it, so that it stays on the same following character.
    position = section.end;
    *contentStart = section.contentStart;
    *contentLength = content;
    if (removeMarkers != 0 && removeContent != 0) {
        source_->Delete(section.start, section.end - section.start);
        position = section.start;
        *contentStart = section.start;
        *contentLength = 0;
    } else if (removeMarkers != 0) {
        // The end marker goes first, because deleting the start marker would shift contentEnd. In
        // "x<<ab>>y" the bounds are 1, 3, 5 and 7; the text becomes "xaby", the position 7 - 2 - 2
        // = 3 is on 'y', and the content starts at 1.
        source_->Delete(section.contentEnd, endLength);
        source_->Delete(section.start, startLength);
        position = section.end - startLength - endLength;
        *contentStart = section.start;
    } else if (removeContent != 0) {
        source_->Delete(section.contentStart, content);
        position = section.end - content;
        *contentLength = 0;
    }
}

int32_t CTextScanner::ReadSection(int32_t &position, const CTextBuffer &startMarker,
                                  const CTextBuffer &endMarker, CTextBuffer &out, int32_t n,
                                  int32_t removeMarkers, int32_t removeContent, int32_t nested) {
    Section section;
    if (source_ == nullptr ||
        !LocateSection(position, startMarker, endMarker, n, nested, &section)) {
        return 0;
    }
    // Copied before any removal, while the bounds still fit the source.
    out.Assign(*source_, section.contentStart, section.contentEnd - section.contentStart);
    // RemoveSectionParts reports these for FindSection; here the content is already in out.
    int32_t contentStart = 0, contentLength = 0;
    RemoveSectionParts(position, section, startMarker.GetLength(), endMarker.GetLength(),
                       removeMarkers, removeContent, &contentStart, &contentLength);
    return 1;
}

int32_t CTextScanner::ReadSection(int32_t &position, char startMarker, char endMarker,
                                  CTextBuffer &out, int32_t n, int32_t removeMarkers,
                                  int32_t removeContent, int32_t nested) {
    return ReadSection(position, CTextBuffer(startMarker), CTextBuffer(endMarker), out, n,
                       removeMarkers, removeContent, nested);
}

int32_t CTextScanner::ReadSection(int32_t &position, const char *startMarker, const char *endMarker,
                                  CTextBuffer &out, int32_t n, int32_t removeMarkers,
                                  int32_t removeContent, int32_t nested) {
    return ReadSection(position, CTextBuffer(startMarker), CTextBuffer(endMarker), out, n,
                       removeMarkers, removeContent, nested);
}

int32_t CTextScanner::FindSection(int32_t &position, const CTextBuffer &startMarker,
                                  const CTextBuffer &endMarker, int32_t &length, int32_t n,
                                  int32_t removeMarkers, int32_t removeContent, int32_t nested) {
    Section section;
    if (source_ == nullptr ||
        !LocateSection(position, startMarker, endMarker, n, nested, &section)) {
        return 0;
    }
    int32_t contentStart = 0;
    RemoveSectionParts(position, section, startMarker.GetLength(), endMarker.GetLength(),
                       removeMarkers, removeContent, &contentStart, &length);
    // Replaces the position after the section with the start of the content, so a caller that goes
    // on reading must step over length and any end marker left in place. When the content was
    // removed, length is 0.
    position = contentStart;
    return 1;
}

int32_t CTextScanner::FindSection(int32_t &position, char startMarker, char endMarker,
                                  int32_t &length, int32_t n, int32_t removeMarkers,
                                  int32_t removeContent, int32_t nested) {
    return FindSection(position, CTextBuffer(startMarker), CTextBuffer(endMarker), length, n,
                       removeMarkers, removeContent, nested);
}

int32_t CTextScanner::FindSection(int32_t &position, const char *startMarker, const char *endMarker,
                                  int32_t &length, int32_t n, int32_t removeMarkers,
                                  int32_t removeContent, int32_t nested) {
    return FindSection(position, CTextBuffer(startMarker), CTextBuffer(endMarker), length, n,
                       removeMarkers, removeContent, nested);
}

int32_t CTextScanner::ReadEmbedSection(int32_t &position, CTextBuffer &out, EmbedRead *reader) {
    CTextBuffer content;
    // Both removal flags are 0, so the source keeps the section and the position moves past it.
    // Nested matching lets a field hold further fields.
    if (ReadSection(position, "{ ", " } ", content, 1, 0, 0, 1) == 0) {
        return 0;
    }
    {
        // Works on the copy in content, turning the two characters backslash and r into one
        // carriage return before the content is examined.
        CTextScanner escapes(&content, nullptr, 0);
        int32_t at = 0;
        escapes.ReplaceAll(at, CTextBuffer("\\r"), CTextBuffer("\r"), 1, 1);
    }
    // The first result covers a content that is the bare prefix, the second one with more after
    // it.
    if (content.Compare("ResID:", 0, 6, 1) == kTextEqual ||
        content.Compare("ResID:", 0, 6, 1) == kTextStartsWith) {
        // A text naming itself (or a longer ring of them) would load without end: past
        // kMaxResourceNesting texts deep, the field keeps its own text unparsed.
        static int32_t depth = 0;
        // The counter is static because the nested reads use other scanner objects. The test comes
        // before the prefix is deleted, so a refused field keeps its "ResID:".
        if (depth >= kMaxResourceNesting) {
            out = content;
            return 1;
        }
        content.Delete(0, 6);
        const int32_t id = ScanLeadingLong(content.GetChars(), content.GetLength());
        ++depth;
        try {
            out.LoadResource(id, reader, 1);
        } catch (...) {
            // Without this step a load that throws would leave the counter raised and lower the
            // nesting allowed to later reads.
            --depth;
            throw;
        }
        --depth;
    } else {
        out = content;
        out.ParseMarkup(reader);
    }
    return 1;
}

// ---- Editing the source ----

int32_t CTextScanner::FindAndDelete(int32_t &position, const CTextBuffer &pattern, int32_t n,
                                    int32_t exact) {
    if (source_ == nullptr || FindText(position, pattern, n, exact) == 0) {
        return 0;
    }
    // The position now marks the gap, where the text after the match has moved up.
    source_->Delete(position, pattern.GetLength());
    return 1;
}

int32_t CTextScanner::DeleteAll(int32_t &position, const CTextBuffer &pattern, int32_t n,
                                int32_t exact) {
    int32_t deleted = 0;
    // n applies to the first search alone: with "-" and n = 2, "a-b-c-" becomes "a-bc" and the
    // result is 2. Searching goes on from the gap, so a match formed across it stays: deleting
    // "ab" from "aabb" leaves "ab".
    while (FindAndDelete(position, pattern, deleted == 0 ? n : 1, exact) != 0) {
        ++deleted;
    }
    return deleted;
}

int32_t CTextScanner::Replace(int32_t &position, const CTextBuffer &pattern,
                              const CTextBuffer &replacement, int32_t n, int32_t exact) {
    if (FindAndDelete(position, pattern, n, exact) == 0) {
        return 0;
    }
    // Goes in at the gap, and the position stays at the replacement's first character.
    source_->Insert(replacement, position);
    return 1;
}

int32_t CTextScanner::ReplaceAll(int32_t &position, const CTextBuffer &pattern,
                                 const CTextBuffer &replacement, int32_t n, int32_t exact) {
    // A replacement that holds the pattern would be found again at once: search on after it.
    CTextBuffer copy(replacement);
    CTextScanner inReplacement(&copy, nullptr, 0);
    int32_t at = 0;
    // Uses the caller's exact flag, so with folding a replacement that differs from the pattern in
    // case alone is skipped as well.
    const bool skipReplacement = inReplacement.FindText(at, pattern, 1, exact) != 0;
    int32_t replaced = 0;
    while (Replace(position, pattern, replacement, replaced == 0 ? n : 1, exact) != 0) {
        ++replaced;
        if (skipReplacement) {
            // Replacing "a" by "aa" in "ba" gives "baa" and moves the position from 1 to 3, the
            // end. Without the skip, the replacement may combine with the text after it: "ab" by
            // "a" turns "abb" into "ab" and then "a", which counts as 2.
            position += replacement.GetLength();
        }
    }
    return replaced;
}
