#include "text/EmbedWrite.h"

#include "text/CTextBuffer.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

#include <string>
#include <string_view>
#include <vector>

EmbedWrite::EmbedWrite(const CTextBuffer &source, CTextBuffer &destination) {
    Write(source, destination);
}

void EmbedWrite::Write(const CTextBuffer &source, CTextBuffer &destination) {
    WriteMarkup(source, destination, false);
}

void EmbedWrite::WriteField(const CTextBuffer &source, CTextBuffer &destination) {
    CTextBuffer markup;
    WriteMarkup(source, markup, true);
    destination += "{ ";
    destination += markup;
    destination += " } ";
}

namespace {

// The character at i would be read as part of a field's delimiter: a "{" that starts "{ ", or
// a "}" in " } " (the field's own closing blank follows its last character).
bool IsFieldDelimiter(const char *chars, int32_t length, int32_t i) {
    const bool blankAfter = i + 1 < length && chars[i + 1] == ' ';
    if (chars[i] == '{') {
        return blankAfter;
    }
    return chars[i] == '}' && i > 0 && chars[i - 1] == ' ' && (blankAfter || i + 1 == length);
}

// The reader of a field turns a backslash and an "r" into a carriage return, and a field that
// starts with "ResID:" into a stored text; such literal text is broken up the same way.
bool IsBackslashBeforeR(const char *chars, int32_t length, int32_t i) {
    return chars[i] == '\\' && i + 1 < length && chars[i + 1] == 'r';
}

bool StartsWithResourceName(const char *chars, int32_t length) {
    constexpr std::string_view kResourceName = "ResID:";
    return length >= static_cast<int32_t>(kResourceName.size()) &&
           std::string_view(chars, kResourceName.size()) == kResourceName;
}

} // namespace

void EmbedWrite::WriteMarkup(const CTextBuffer &source, CTextBuffer &destination, bool inField) {
    const int32_t length = source.GetLength();
    const char *chars = source.GetChars();
    bool needsEscape = false;
    for (int32_t i = 0; i < length && !needsEscape; ++i) {
        needsEscape =
            (i + 1 < length && (chars[i] == '<' || chars[i] == '>') && chars[i + 1] == chars[i]) ||
            (inField &&
             (IsFieldDelimiter(chars, length, i) || IsBackslashBeforeR(chars, length, i) ||
              (i == 0 && StartsWithResourceName(chars, length))));
    }
    const EmbedList *list = source.GetEmbedList();
    const bool hasObjects = list != nullptr && list->GetCount() > 0;
    if (!hasObjects && !needsEscape) {
        destination = source;
        return;
    }
    // Each character's written piece; a "<" is escaped when the piece after it starts with "<".
    std::vector<CTextBuffer> pieces(static_cast<size_t>(length));
    for (int32_t i = length - 1; i >= 0; --i) {
        CTextBuffer &piece = pieces[static_cast<size_t>(i)];
        const EmbedRef *ref =
            static_cast<unsigned char>(chars[i]) == kEmbedChar ? source.GetEmbedAt(i) : nullptr;
        if (ref != nullptr) {
            piece = "<<";
            if (const EmbedObj *object = ref->GetObject()) {
                object->Write(piece);
            }
            piece += ">>";
        } else if (inField &&
                   (IsFieldDelimiter(chars, length, i) || IsBackslashBeforeR(chars, length, i))) {
            piece.AppendRange(source, i, 1);
            piece += "<<none>>";
        } else if (inField && i == 0 && StartsWithResourceName(chars, length)) {
            piece = "<<none>>";
            piece.AppendRange(source, i, 1);
        } else if (chars[i] == '>' && i + 1 < length && chars[i + 1] == '>') {
            piece = "<<gt>>";
        } else if (chars[i] == '<' && i + 1 < length &&
                   pieces[static_cast<size_t>(i + 1)].GetAt(0) == '<') {
            piece = "<<lt>>";
        } else {
            piece.AppendRange(source, i, 1);
        }
    }
    CTextBuffer out;
    for (const CTextBuffer &piece : pieces) {
        out += piece;
    }
    destination = out;
}

void CTextBuffer::WriteMarkup(CTextBuffer &out, EmbedWrite *writer) const {
    if (writer != nullptr) {
        writer->Write(*this, out);
        return;
    }
    EmbedWrite defaultWriter;
    defaultWriter.Write(*this, out);
}
