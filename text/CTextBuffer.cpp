/*
 * Stores a text as counted bytes with a closing zero, and beside it a list of embedded objects
 * keyed by the position of their marker character. Constructors start from an empty text and fill
 * it through SetBytes, Assign or the loaders, which can then parse markup. Edits of the middle run
 * through InsertRange and Delete, which move the characters and the keys together. Any new edit
 * has to keep three things in step: length_, the closing zero and the embed keys. The embed list
 * is made on first use, so a null embeds_ means no embeds.
 */
#include "text/CTextBuffer.h"

#include "framework/core/NumberText.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XFile.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XLockable.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XResource.h"
#include "platform/Host.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

int32_t CStringLength(const char *s) {
    return s == nullptr ? 0 : static_cast<int32_t>(std::strlen(s));
}

// Mode 1 compares exactly; other modes fold A to Z to small letters. Bytes above 127 are negative
// here, so they pass unchanged and sort before plain letters.
signed char Fold(signed char c, int32_t mode) {
    if (mode != 1 && c >= 'A' && c <= 'Z') {
        return static_cast<signed char>(c - 'A' + 'a');
    }
    return c;
}

XString FileNameOf(const CTextBuffer &name) {
    return XString(name.GetChars(), static_cast<uint32_t>(name.GetLength()));
}

} // namespace

// ---- Construction ----

CTextBuffer::CTextBuffer() : text_(1, true) {}

CTextBuffer::CTextBuffer(char c) : CTextBuffer() {
    SetBytes(&c, 1);
}

CTextBuffer::CTextBuffer(const char *s, EmbedRead *reader, int32_t parse) : CTextBuffer() {
    SetBytes(s, CStringLength(s));
    if (parse == 1) {
        ParseMarkup(reader);
    }
}

CTextBuffer::CTextBuffer(const void *bytes, int32_t count, EmbedRead *reader, int32_t parse)
    : CTextBuffer() {
    // Null bytes or a negative count give an empty text.
    SetBytes(static_cast<const char *>(bytes), bytes == nullptr ? 0 : std::max(count, 0));
    if (parse == 1) {
        ParseMarkup(reader);
    }
}

CTextBuffer::CTextBuffer(const CTextBuffer &other) : CTextBuffer() {
    Assign(other);
}

CTextBuffer::CTextBuffer(const CTextBuffer &other, int32_t start, int32_t count) : CTextBuffer() {
    Assign(other, start, count);
}

CTextBuffer::CTextBuffer(const XString &s, EmbedRead *reader, int32_t parse) : CTextBuffer() {
    // The cap leaves room for the closing zero, so that count + 1 still fits an int32_t.
    SetBytes(s.CStr(), static_cast<int32_t>(std::min<uint32_t>(s.GetLength(), INT32_MAX - 1)));
    if (parse == 1) {
        ParseMarkup(reader);
    }
}

CTextBuffer::CTextBuffer(int32_t resourceId, EmbedRead *reader, int32_t parse) : CTextBuffer() {
    LoadResource(resourceId, reader, parse);
}

CTextBuffer::CTextBuffer(const CTextBuffer &fileName, EmbedRead *reader, const XDirSpec *folder,
                         int32_t parse)
    : CTextBuffer() {
    ReadFile(fileName, reader, folder, parse);
}

CTextBuffer::CTextBuffer(const XFileSpec &file, EmbedRead *reader, int32_t parse) : CTextBuffer() {
    const XDirSpec folder = file.GetDirectory();
    ReadFile(CTextBuffer(file.GetName()), reader, &folder, parse);
}

CTextBuffer::CTextBuffer(int16_t, EmbedRead *reader) : CTextBuffer() {
    // The unnamed int16_t only selects this constructor. If no file is chosen the text stays
    // empty.
    OpenWithDialog(reader, 1);
}

CTextBuffer::~CTextBuffer() {
    delete embeds_;
}

// ---- Storage ----

void CTextBuffer::Reserve(int32_t n) {
    // Asks for n characters plus the closing zero and never shrinks, so pointers from GetChars may
    // go stale only when the text has to grow.
    if (text_.GetSize() < n + 1) {
        text_.SetSize(n + 1, false);
    }
}

void CTextBuffer::SetBytes(const char *bytes, int32_t count) {
    // The old embeds belong to the characters being replaced. Callers that want embeds add them
    // afterwards, as Assign does.
    DeleteEmbeds();
    count = std::max(count, 0);
    Reserve(count);
    if (count > 0) {
        std::memmove(GetChars(), bytes, static_cast<size_t>(count));
    }
    length_ = count;
    GetChars()[length_] = '\0';
}

void CTextBuffer::AppendBytes(const char *bytes, int32_t count) {
    if (count <= 0) {
        return;
    }
    // Reserve may move the storage, so bytes must not point into this text. Nothing before the end
    // moves, so the embed keys stay right.
    Reserve(length_ + count);
    std::memmove(GetChars() + length_, bytes, static_cast<size_t>(count));
    length_ += count;
    GetChars()[length_] = '\0';
}

char CTextBuffer::GetAt(int32_t position) const {
    return position >= 0 && position < length_ ? GetChars()[position] : '\0';
}

void CTextBuffer::SetAt(int32_t position, char c) {
    if (position < 0 || position >= length_) {
        return;
    }
    // Overwriting a marker also drops its embed, so no key is left on an ordinary character.
    // AddEmbedCopy relies on this to clear an old embed before it adds a new one.
    if (static_cast<unsigned char>(GetChars()[position]) == kEmbedChar && embeds_ != nullptr) {
        if (EmbedRef *ref = GetEmbedAt(position)) {
            embeds_->Delete(ref);
        }
    }
    GetChars()[position] = c;
}

void CTextBuffer::SetLength(int32_t n) {
    n = std::max(n, 0);
    Reserve(n);
    if (n > length_) {
        // Added characters are zeros and count towards the length, though ToXString stops at the
        // first of them.
        std::memset(GetChars() + length_, 0, static_cast<size_t>(n - length_));
    }
    length_ = n;
    GetChars()[length_] = '\0';
}

void CTextBuffer::SetCapacity(int32_t n) {
    n = std::max(n, 0);
    if (length_ > n) {
        if (embeds_ != nullptr) {
            // Uses the old length to find the embeds past the cut, so it must run before length_
            // changes.
            embeds_->DeleteRange(n, length_ - n);
        }
        length_ = n;
    }
    text_.SetSize(n + 1, false);
    GetChars()[length_] = '\0';
}

void CTextBuffer::Compact() {
    if (text_.GetSize() > length_ + 1) {
        text_.SetSize(length_ + 1, false);
    }
}

void CTextBuffer::Clip40() {
    // A short text gets storage for 41 characters and the closing zero; a longer one is cut, so 55
    // characters lose the last 15.
    if (length_ <= 40) {
        SetCapacity(41);
    } else {
        Delete(40, length_ - 40);
    }
}

// ---- Assignment ----

CTextBuffer &CTextBuffer::operator=(const CTextBuffer &other) {
    Assign(other);
    return *this;
}

CTextBuffer &CTextBuffer::operator=(const char *s) {
    SetBytes(s, CStringLength(s));
    return *this;
}

CTextBuffer &CTextBuffer::operator=(char c) {
    SetBytes(&c, 1);
    return *this;
}

CTextBuffer &CTextBuffer::operator=(const XString &s) {
    SetBytes(s.CStr(), static_cast<int32_t>(std::min<uint32_t>(s.GetLength(), INT32_MAX - 1)));
    return *this;
}

void CTextBuffer::Assign(const CTextBuffer &other) {
    Assign(other, 0, other.length_);
}

void CTextBuffer::Assign(const CTextBuffer &other, int32_t start, int32_t count) {
    if (&other == this) {
        // SetBytes would delete the embeds that CopyEmbeds still has to read, so a text assigned
        // to itself works from a copy.
        const CTextBuffer copy(other);
        Assign(copy, start, count);
        return;
    }
    start = std::clamp(start, 0, other.length_);
    // Both ends are clamped: start 8 and count 10 of a 12-character text give 4 characters. An
    // embed at 10 in the source then lands at 10 - 8 = 2.
    count = std::clamp(count, 0, other.length_ - start);
    SetBytes(other.GetChars() + start, count);
    CopyEmbeds(other, start, count, -start);
}

// ---- Joining and editing ----

CTextBuffer &CTextBuffer::operator+=(const CTextBuffer &other) {
    AppendRange(other, 0, other.length_);
    return *this;
}

CTextBuffer &CTextBuffer::operator+=(const char *s) {
    AppendBytes(s, CStringLength(s));
    return *this;
}

CTextBuffer &CTextBuffer::operator+=(char c) {
    AppendBytes(&c, 1);
    return *this;
}

CTextBuffer &CTextBuffer::operator+=(const XString &s) {
    // A string too long for the space left is cut to fit, whereas InsertRange throws in that case.
    AppendBytes(s.CStr(),
                static_cast<int32_t>(std::min<uint32_t>(s.GetLength(), INT32_MAX - 1 - length_)));
    return *this;
}

void CTextBuffer::Insert(const CTextBuffer &source, int32_t position) {
    InsertRange(source, position, 0, source.length_);
}

void CTextBuffer::AppendRange(const CTextBuffer &source, int32_t start, int32_t count) {
    InsertRange(source, length_, start, count);
}

void CTextBuffer::InsertRange(const CTextBuffer &source, int32_t position, int32_t start,
                              int32_t count) {
    // A bad range is ignored rather than clipped. The sum is taken in 64 bits so that large values
    // can't wrap past the test.
    if (position < 0 || start < 0 || count <= 0 || source.length_ == 0 ||
        int64_t{start} + count > source.length_) {
        return;
    }
    // Inserting may move this text's storage and shift its keys, both of which the source still
    // needs, so a text inserted into itself is copied first.
    if (&source == this) {
        const CTextBuffer copy(source);
        InsertRange(copy, position, start, count);
        return;
    }
    // Checked before anything changes, so the text is intact when this throws.
    if (int64_t{length_} + count > INT32_MAX - 1) {
        throw CMemoryException();
    }
    if (position < length_) {
        // The keys behind the gap must move before CopyEmbeds runs: it would otherwise take an old
        // embed at a new marker's place for one being overwritten and delete it. Inserting 3
        // characters at 2 moves an embed from 5 to 8.
        if (embeds_ != nullptr) {
            embeds_->ShiftKeys(position, count);
        }
        Reserve(length_ + count);
        char *data = GetChars();
        std::memmove(data + position + count, data + position,
                     static_cast<size_t>(length_ - position));
        std::memcpy(data + position, source.GetChars() + start, static_cast<size_t>(count));
        length_ += count;
        data[length_] = '\0';
    } else {
        // A position past the end means the end. It is corrected here because the offset for the
        // embeds below is worked out from it.
        position = length_;
        AppendBytes(source.GetChars() + start, count);
    }
    // Runs after the characters are in, since AddEmbedCopy refuses positions beyond the length.
    // With position 10 and start 4, a source embed at 6 gets key 12.
    CopyEmbeds(source, start, count, position - start);
}

void CTextBuffer::Delete(int32_t position, int32_t count) {
    if (count <= 0 || position < 0 || position >= length_) {
        return;
    }
    count = std::min(count, length_ - position);
    if (embeds_ != nullptr) {
        // Embeds in the range go before the rest shift down; the other way round, later embeds
        // would slide into the range and be deleted. Deleting 3 at 2 drops keys 2 to 4 and moves 6
        // to 3.
        embeds_->DeleteRange(position, count);
        embeds_->ShiftKeys(position, -count);
    }
    char *data = GetChars();
    std::memmove(data + position, data + position + count,
                 static_cast<size_t>(length_ - position - count));
    length_ -= count;
    data[length_] = '\0';
}

void CTextBuffer::RemoveChar(char c) {
    // Runs backwards so that a deletion moves only characters already looked at.
    for (int32_t i = length_ - 1; i >= 0; --i) {
        if (GetChars()[i] == c) {
            Delete(i, 1);
        }
    }
}

void CTextBuffer::ToUpper() {
    char *data = GetChars();
    for (int32_t i = 0; i < length_; ++i) {
        if (data[i] >= 'a' && data[i] <= 'z') {
            data[i] = static_cast<char>(data[i] - 'a' + 'A');
        }
    }
}

void CTextBuffer::ToLower() {
    char *data = GetChars();
    for (int32_t i = 0; i < length_; ++i) {
        if (data[i] >= 'A' && data[i] <= 'Z') {
            data[i] = static_cast<char>(data[i] - 'A' + 'a');
        }
    }
}

void CTextBuffer::Mid(CTextBuffer &out, int32_t start, int32_t count) const {
    // A start equal to the length is allowed and gives an empty text. A count past the end is cut:
    // start 4, count 10 of "abcdef" gives "ef".
    if (start < 0 || start > length_ || count < 0) {
        out = "";
        return;
    }
    out.Assign(*this, start, std::min(count, length_ - start));
}

// ---- Comparison ----
//
// Positions i run from start up to, not including, count; this text's character at i (0 past
// its end) meets the other side's at i + otherStart (0 outside it), both signed, both folded
// unless the mode is 1. At the first difference the answer is kTextGreater when the other's
// character is the smaller, else kTextLess. Without one: kTextEqual when the length equals
// count or the form is partial, else kTextStartsWith.

int16_t CTextBuffer::CompareChars(int32_t start, const char *other, int32_t otherLength,
                                  int32_t otherStart, int32_t count, int32_t mode,
                                  bool partial) const {
    // "abcd" against "abc" finds no difference in 3 characters and, being longer, answers
    // kTextStartsWith. "ab" against "abc" meets a zero against 'c' and answers kTextLess.
    for (int32_t i = std::max(start, 0); i < count; ++i) {
        const signed char mine =
            Fold(static_cast<signed char>(i < length_ ? GetChars()[i] : '\0'), mode);
        const int64_t at = int64_t{i} + otherStart;
        const signed char theirs =
            Fold(static_cast<signed char>(at >= 0 && at < otherLength ? other[at] : '\0'), mode);
        if (mine != theirs) {
            return theirs < mine ? kTextGreater : kTextLess;
        }
    }
    return (length_ == count || partial) ? kTextEqual : kTextStartsWith;
}

int16_t CTextBuffer::Compare(const CTextBuffer &other, int32_t mode) const {
    return CompareChars(0, other.GetChars(), other.length_, 0, other.length_, mode, false);
}

int16_t CTextBuffer::Compare(const CTextBuffer &other, int32_t otherStart, int32_t count,
                             int32_t mode) const {
    return CompareChars(0, other.GetChars(), other.length_, otherStart, count, mode, false);
}

int16_t CTextBuffer::Compare(int32_t start, const CTextBuffer &other, int32_t otherStart,
                             int32_t count, int32_t mode) const {
    return CompareChars(start, other.GetChars(), other.length_, otherStart, count, mode, true);
}

int16_t CTextBuffer::Compare(const char *other, int32_t mode) const {
    // Null counts as an empty string: its length of 0 keeps CompareChars from reading through the
    // pointer.
    const int32_t n = CStringLength(other);
    return CompareChars(0, other, n, 0, n, mode, false);
}

int16_t CTextBuffer::Compare(const char *other, int32_t otherStart, int32_t count,
                             int32_t mode) const {
    return CompareChars(0, other, CStringLength(other), otherStart, count, mode, false);
}

int16_t CTextBuffer::Compare(int32_t start, const char *other, int32_t otherStart, int32_t count,
                             int32_t mode) const {
    return CompareChars(start, other, CStringLength(other), otherStart, count, mode, true);
}

int32_t CTextBuffer::Compare(const MEmbeddedText &other, int32_t mode) const {
    // This form answers 1 for equal and 0 otherwise, unlike the others. An embedded text of
    // another class is never equal.
    const auto *text = dynamic_cast<const CTextBuffer *>(&other);
    return text != nullptr && Compare(*text, mode) == kTextEqual && length_ == text->length_ ? 1
                                                                                             : 0;
}

// ---- Conversion ----

XString CTextBuffer::ToXString() const {
    // Measured up to the first zero byte, not by length_, so a text with a zero inside is cut
    // there.
    return XString(GetChars(), static_cast<uint32_t>(CStringLength(GetChars())));
}

uint32_t CTextBuffer::GetFourCharCode() const {
    uint32_t code = 0;
    for (int32_t i = 0; i < 4; ++i) {
        // The first character ends up in the highest byte. GetAt answers zero past the end, so
        // "ab" gives 0x61620000.
        code = code << 8 | static_cast<unsigned char>(GetAt(i));
    }
    return code;
}

void CTextBuffer::SetFourCharCode(uint32_t code) {
    const char chars[4] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                           static_cast<char>(code >> 8), static_cast<char>(code)};
    Reserve(4);
    // The result is four characters long even when some are zero, so a shorter text doesn't come
    // back from its code with its old length.
    SetBytes(chars, 4);
}

void CTextBuffer::StripTrailingZeros() {
    // Without a point the zeros are part of the number, so "100" stays. "2.500" becomes "2.5", and
    // "3.00" loses its point too and becomes "3".
    if (std::memchr(GetChars(), '.', static_cast<size_t>(length_)) == nullptr) {
        return;
    }
    int32_t end = length_;
    while (end > 0 && GetChars()[end - 1] == '0') {
        --end;
    }
    if (end > 0 && GetChars()[end - 1] == '.') {
        --end;
    }
    Delete(end, length_ - end);
}

// ---- Embedded objects ----

void CTextBuffer::DeleteEmbeds() {
    delete embeds_;
    embeds_ = nullptr;
}

EmbedRef *CTextBuffer::GetEmbedAt(int32_t position) const {
    return embeds_ == nullptr ? nullptr : static_cast<EmbedRef *>(embeds_->FindByKey(position));
}

void CTextBuffer::CopyEmbeds(const CTextBuffer &source, int32_t start, int32_t count,
                             int32_t offset) {
    if (source.embeds_ == nullptr || start < 0 || start > source.length_ || count < 0 ||
        int64_t{start} + count > source.length_) {
        return;
    }
    // Adding to the list while walking it would disturb the walk, so a text copying from itself
    // reads from a copy.
    if (&source == this) {
        const CTextBuffer copy(source);
        CopyEmbeds(copy, start, count, offset);
        return;
    }
    for (CLink *link = source.embeds_->GetHead(); link != nullptr; link = link->GetNext()) {
        const int32_t p = link->GetKey();
        // The end is exclusive, and offset turns a source position into one in this text. The
        // characters must be in place already, as AddEmbedCopy is told that the marker is present.
        if (p >= start && p < start + count) {
            AddEmbedCopy(*static_cast<EmbedRef *>(link), p + offset, 1);
        }
    }
}

int32_t CTextBuffer::AddEmbedCopy(const EmbedRef &ref, int32_t position, int32_t markerPresent) {
    const EmbedObj *object = ref.GetObject();
    // A reference whose object is missing or not ready is refused with 0, and neither the text nor
    // the list changes.
    if (object == nullptr || !object->IsReady() || position < 0) {
        return 0;
    }
    if (markerPresent == 1) {
        if (position >= length_) {
            return 0;
        }
        SetAt(position, static_cast<char>(kEmbedChar));
    } else {
        const char marker = static_cast<char>(kEmbedChar);
        const CTextBuffer one(&marker, 1, nullptr, 0);
        InsertRange(one, std::min(position, length_), 0, 1);
        // Past the end, the marker was appended, so the key must name the last character: position
        // 9 in a text of 5 inserts at 5 and gets key 5.
        position = std::min(position, length_ - 1);
    }
    if (embeds_ == nullptr) {
        embeds_ = new EmbedList();
    }
    EmbedRef *copy = new EmbedRef(ref);
    copy->SetKey(position);
    embeds_->Add(copy, 1);
    return 1;
}

bool CTextBuffer::SameEmbedAt(const CTextBuffer &other, int32_t position,
                              int32_t otherPosition) const {
    const EmbedRef *mine = GetEmbedAt(position);
    const EmbedRef *theirs = other.GetEmbedAt(otherPosition);
    // Compares the identity of the objects, not their content. Two positions without embeds don't
    // match either.
    return mine != nullptr && theirs != nullptr && mine->GetObject() == theirs->GetObject();
}

// ---- Files and resources ----

void CTextBuffer::LoadResource(int32_t id, EmbedRead *reader, int32_t parse) {
    DeleteEmbeds();
    uint32_t type = 0;
    // kTextType wins when both types have the id.
    if (FindResourceInChain(kTextType, id) != 0) {
        type = kTextType;
    } else if (FindResourceInChain(kTextFileType, id) != 0) {
        type = kTextFileType;
    }
    if (type == 0) {
        *this = "Couldn't find text resource #";
        *this += LongToXString(id);
        return;
    }
    XResource resource(type, id);
    // Held until SetBytes has copied the data, so the pointer from GetData stays good.
    XLocker lock(resource);
    SetBytes(static_cast<const char *>(resource.GetData()), std::max(resource.GetSize(), 0));
    if (parse == 1) {
        ParseMarkup(reader);
    }
}

void CTextBuffer::ReadFile(const CTextBuffer &name, EmbedRead *reader, const XDirSpec *folder,
                           int32_t parse) {
    const XDirSpec where = folder != nullptr ? *folder : XDirSpec::GetAppDirectory();
    DeleteEmbeds();
    XFile file(where, FileNameOf(name));
    file.Open(XFile::kRead);
    const int64_t size = file.GetLength();
    // The limit keeps size + 1, with the closing zero, within an int32_t. The file is closed by
    // hand on this path and on a failed read, before the exception leaves.
    if (size > INT32_MAX - 1) {
        file.Close();
        throw CFileException(CFileException::invalidFile, file.NativePath(),
                             "The file is too long for a text.");
    }
    // Read into a new handle first, so a failed read leaves the old characters.
    XPointerHandle bytes(static_cast<int32_t>(size) + 1, false);
    try {
        file.Read(bytes.GetData(), static_cast<int32_t>(size));
    } catch (...) {
        file.Close();
        throw;
    }
    file.Close();
    static_cast<char *>(bytes.GetData())[size] = '\0';
    text_ = bytes;
    length_ = static_cast<int32_t>(size);
    if (parse == 1) {
        ParseMarkup(reader);
    }
}

void CTextBuffer::WriteFile(const CTextBuffer &name, EmbedWrite *writer,
                            const XDirSpec *folder) const {
    CTextBuffer markup;
    // The markup form is written rather than the raw characters, as a bare marker would say
    // nothing about its object.
    WriteMarkup(markup, writer);
    const XDirSpec where = folder != nullptr ? *folder : XDirSpec::GetAppDirectory();
    XOutFileStream stream(where, FileNameOf(name), kTextFileType, MakeFourCharCode("ttxt"), true);
    stream.Write(markup.GetChars(), markup.GetLength());
    stream.Close();
}

int32_t CTextBuffer::OpenWithDialog(EmbedRead *reader, int32_t parse) {
    platform::Host *host = platform::GetHost();
    std::string path;
    // With no host or no choice made, the answer is 0 and the text is untouched. A failed read
    // throws instead.
    if (host == nullptr || !host->ChooseFile(false, &path)) {
        return 0;
    }
    const XFileSpec chosen(XString(path.c_str()));
    const XDirSpec folder = chosen.GetDirectory();
    ReadFile(CTextBuffer(chosen.GetName()), reader, &folder, parse);
    return 1;
}

int32_t CTextBuffer::SaveWithDialog(EmbedWrite *writer) const {
    platform::Host *host = platform::GetHost();
    std::string path;
    if (host == nullptr || !host->ChooseFile(true, &path)) {
        return 0;
    }
    const XFileSpec chosen(XString(path.c_str()));
    const XDirSpec folder = chosen.GetDirectory();
    WriteFile(CTextBuffer(chosen.GetName()), writer, &folder);
    return 1;
}

// ---- Joining into new texts ----

CTextBuffer operator+(const CTextBuffer &a, const CTextBuffer &b) {
    CTextBuffer result(a);
    // Appending carries b's embeds along with its characters: with 5 characters in a, an embed at
    // 2 in b gets key 7.
    result += b;
    return result;
}

CTextBuffer operator+(const CTextBuffer &a, const char *b) {
    CTextBuffer result(a);
    result += b;
    return result;
}

CTextBuffer operator+(const CTextBuffer &a, char b) {
    CTextBuffer result(a);
    result += b;
    return result;
}

CTextBuffer operator+(const char *a, const CTextBuffer &b) {
    CTextBuffer result(a);
    result += b;
    return result;
}

CTextBuffer operator+(char a, const CTextBuffer &b) {
    CTextBuffer result(a);
    result += b;
    return result;
}
