#include "text/EmbedWrite.h"

#include "text/CTextBuffer.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

#include <string>
#include <vector>

EmbedWrite::EmbedWrite(const CTextBuffer &source, CTextBuffer &destination) {
    Write(source, destination);
}

void EmbedWrite::Write(const CTextBuffer &source, CTextBuffer &destination) {
    const int32_t length = source.GetLength();
    const char *chars = source.GetChars();
    bool needsEscape = false;
    for (int32_t i = 0; i + 1 < length && !needsEscape; ++i) {
        needsEscape = (chars[i] == '<' || chars[i] == '>') && chars[i + 1] == chars[i];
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
