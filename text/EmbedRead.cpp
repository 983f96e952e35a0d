#include "text/EmbedRead.h"

#include "framework/core/FourCharCode.h"
#include "text/CTextBuffer.h"
#include "text/CTextScanner.h"

int32_t EmbedRead::ReadObject(CTextBuffer &, int32_t, CTextBuffer &content) {
    return content.GetFourCharCode() == MakeFourCharCode("none") ? 1 : 0;
}

void EmbedRead::Parse(CTextBuffer &text) {
    CTextScanner scanner(&text, nullptr, 0);
    int32_t position = 0;
    CTextBuffer content;
    // Each pass cuts one whole section out, so the text shrinks and the walk ends.
    while (scanner.ReadSection(position, "<<", ">>", content, 1, 1, 1, 1) != 0) {
        if (content.GetLength() > 0) {
            ReadObject(text, position, content);
        }
    }
}
