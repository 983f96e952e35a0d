#pragma once
// CTextBuffer: the text engine's text. 8-bit characters in a framework memory handle, always
// followed by one zero byte, plus an optional list of embedded objects, each sitting on one
// marker character 255 and keyed by that position.
//
// Bytes stay bytes: nothing converts code pages, and comparisons treat characters as signed
// 8-bit values that fold only A-Z (bytes 128-255 sort below every ASCII character). Positions
// never reach outside the text: reads past the end give 0 and edits outside it do nothing.
//
// A text is value-like: copies are deep, and copying a text copies its embedded objects as new
// references sharing the same objects.

#include "framework/core/XPointerHandle.h"
#include "framework/core/XString.h"
#include "framework/media/MEmbeddedObjectBox.h"

#include <cstdint>

class CTextBox;
class EmbedList;
class EmbedRead;
class EmbedRef;
class EmbedWrite;
class XDirSpec;
class XFileSpec;

// Comparison results.
inline constexpr int16_t kTextLess = 0; // the other side sorts after this text
inline constexpr int16_t kTextEqual = 1;
inline constexpr int16_t kTextGreater = 2;    // the other side sorts before this text
inline constexpr int16_t kTextStartsWith = 5; // the other side is a proper beginning of this text

// The marker of an embedded object.
inline constexpr unsigned char kEmbedChar = 255;

class CTextBuffer : public MEmbeddedText {
public:
    CTextBuffer();
    explicit CTextBuffer(char c);
    CTextBuffer(const char *s, EmbedRead *reader = nullptr, int32_t parse = 0);
    CTextBuffer(const void *bytes, int32_t count, EmbedRead *reader, int32_t parse);
    CTextBuffer(const CTextBuffer &other);
    CTextBuffer(const CTextBuffer &other, int32_t start, int32_t count);
    explicit CTextBuffer(const XString &s, EmbedRead *reader = nullptr, int32_t parse = 0);
    // The text resource with the id (LoadResource).
    explicit CTextBuffer(int32_t resourceId, EmbedRead *reader = nullptr, int32_t parse = 0);
    // A text file by name in a folder (the program's folder when null; ReadFile).
    CTextBuffer(const CTextBuffer &fileName, EmbedRead *reader, const XDirSpec *folder,
                int32_t parse);
    CTextBuffer(const XFileSpec &file, EmbedRead *reader, int32_t parse);
    // Asks the user for a file and loads it with the markup parse; the number only selects
    // this form.
    CTextBuffer(int16_t askUser, EmbedRead *reader);
    ~CTextBuffer() override;

    // Access and size.
    int32_t GetLength() const { return length_; }
    // Characters besides the terminating zero the handle has room for.
    int32_t GetCapacity() const { return text_.GetSize() - 1; }
    // Valid until the next change of size.
    char *GetChars() { return static_cast<char *>(text_.GetData()); }
    const char *GetChars() const { return static_cast<const char *>(text_.GetData()); }
    // The character at the position; 0 outside the text.
    char GetAt(int32_t position) const;
    char operator[](int32_t position) const { return GetAt(position); }
    // Stores the character; nothing outside [0, length). Replacing a marker deletes its object.
    void SetAt(int32_t position, char c);
    // The length becomes n (at least 0); added characters are zeros; objects are not touched.
    void SetLength(int32_t n);
    // The handle becomes exactly n + 1 bytes; a longer text is cut (with its objects) to n.
    void SetCapacity(int32_t n);
    // Shrinks the handle to the length plus one.
    void Compact();
    // A text of at most 40 characters gets a capacity of exactly 41; a longer one is cut to 40.
    void Clip40();
    EmbedList *GetEmbedList() const { return embeds_; }
    CTextBox *GetOwnerBox() const { return ownerBox_; }
    void SetOwnerBox(CTextBox *box) { ownerBox_ = box; }

    // Whole assignment; each drops the current embedded objects first.
    CTextBuffer &operator=(const CTextBuffer &other);
    CTextBuffer &operator=(const char *s);
    CTextBuffer &operator=(char c);
    CTextBuffer &operator=(const XString &s);
    void Assign(const CTextBuffer &other);
    // count characters of the other from start, with the objects of that range.
    void Assign(const CTextBuffer &other, int32_t start, int32_t count);

    // Joining and editing.
    CTextBuffer &operator+=(const CTextBuffer &other);
    CTextBuffer &operator+=(const char *s);
    CTextBuffer &operator+=(char c);
    CTextBuffer &operator+=(const XString &s);
    void Insert(const CTextBuffer &source, int32_t position);
    void AppendRange(const CTextBuffer &source, int32_t start, int32_t count);
    void InsertRange(const CTextBuffer &source, int32_t position, int32_t start, int32_t count);
    void Delete(int32_t position, int32_t count);
    void Delete(int32_t position) { Delete(position, 1); }
    void RemoveChar(char c);
    void ToUpper();
    void ToLower();
    void Mid(CTextBuffer &out, int32_t start, int32_t count) const;
    void Left(CTextBuffer &out, int32_t count) const { Mid(out, 0, count); }
    void Right(CTextBuffer &out, int32_t count) const { Mid(out, length_ - count, count); }

    // Comparison: mode 1 is exact, any other mode folds A-Z. See the .cpp for the rules.
    int16_t Compare(const CTextBuffer &other, int32_t mode) const;
    int16_t Compare(const CTextBuffer &other, int32_t otherStart, int32_t count,
                    int32_t mode) const;
    int16_t Compare(int32_t start, const CTextBuffer &other, int32_t otherStart, int32_t count,
                    int32_t mode) const;
    int16_t Compare(const char *other, int32_t mode) const;
    int16_t Compare(const char *other, int32_t otherStart, int32_t count, int32_t mode) const;
    int16_t Compare(int32_t start, const char *other, int32_t otherStart, int32_t count,
                    int32_t mode) const;
    // The drawing helpers' comparison: 1 when equal (mode 1 exactly, else folding case).
    int32_t Compare(const MEmbeddedText &other, int32_t mode) const override;
    bool IsEqual(const char *s) const { return Compare(s, 1) == kTextEqual; }
    bool TextDiffers(const char *s) const { return !IsEqual(s); }

    // Conversion.
    // The characters up to the first zero byte.
    XString ToXString() const;
    void CopyTo(XString &out) const { out = ToXString(); }
    // The first four characters, first most significant; missing ones read as 0.
    uint32_t GetFourCharCode() const;
    void SetFourCharCode(uint32_t code);
    // "2.500000" becomes "2.5", "3.000000" becomes "3".
    void StripTrailingZeros();

    // Embedded objects. The markup's parse and write are defined beside the reader and the
    // writer they run (EmbedRead.cpp, EmbedWrite.cpp), so the buffer does not include them.
    void ParseMarkup(EmbedRead *reader);
    void WriteMarkup(CTextBuffer &out, EmbedWrite *writer) const;
    void CopyEmbeds(const CTextBuffer &source, int32_t start, int32_t count, int32_t offset);
    // Adds a reference sharing the object at the position: on the marker already there
    // (markerPresent 1) or on a marker inserted there. 0, and nothing changes, when the object
    // is not ready.
    int32_t AddEmbedCopy(const EmbedRef &ref, int32_t position, int32_t markerPresent);
    bool SameEmbedAt(const CTextBuffer &other, int32_t position, int32_t otherPosition) const;
    // The reference whose marker is at the position, or null.
    EmbedRef *GetEmbedAt(int32_t position) const;

    // Files and resources. A missing resource gives the missing-text message; file failures
    // throw the file layer's exceptions and leave the text without embedded objects.
    void LoadResource(int32_t id, EmbedRead *reader, int32_t parse);
    void ReadFile(const CTextBuffer &name, EmbedRead *reader, const XDirSpec *folder,
                  int32_t parse);
    // Writes the markup form of the text; the old file stays whole when the write fails.
    void WriteFile(const CTextBuffer &name, EmbedWrite *writer, const XDirSpec *folder) const;
    int32_t OpenWithDialog(EmbedRead *reader, int32_t parse);
    int32_t SaveWithDialog(EmbedWrite *writer) const;

private:
    // Grows the handle to hold n characters and the zero; never shrinks it.
    void Reserve(int32_t n);
    // The text becomes these bytes, without embedded objects.
    void SetBytes(const char *bytes, int32_t count);
    void AppendBytes(const char *bytes, int32_t count);
    void DeleteEmbeds();
    int16_t CompareChars(int32_t start, const char *other, int32_t otherLength, int32_t otherStart,
                         int32_t count, int32_t mode, bool partial) const;

    XPointerHandle text_;
    int32_t length_ = 0;
    EmbedList *embeds_ = nullptr;
    CTextBox *ownerBox_ = nullptr;
};

CTextBuffer operator+(const CTextBuffer &a, const CTextBuffer &b);
CTextBuffer operator+(const CTextBuffer &a, const char *b);
CTextBuffer operator+(const CTextBuffer &a, char b);
CTextBuffer operator+(const char *a, const CTextBuffer &b);
CTextBuffer operator+(char a, const CTextBuffer &b);
