#include "text/EmbedRead.h"

#include "framework/core/FourCharCode.h"
#include "text/CTextBox.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextBuffer.h"
#include "text/CTextLayerPane.h"
#include "text/CTextScanner.h"
#include "text/EmbedAnimation.h"
#include "text/EmbedFraction.h"
#include "text/EmbedHyperLink.h"
#include "text/EmbedRef.h"
#include "text/EmbedSprite.h"
#include "text/EmbedTextBox.h"

#include <memory>

const CTextBuffer &EmbedSectionStart() {
    static const CTextBuffer text("<<");
    return text;
}

const CTextBuffer &EmbedSectionEnd() {
    static const CTextBuffer text(">>");
    return text;
}

const CTextBuffer &EmbedFieldStart() {
    static const CTextBuffer text("{ ");
    return text;
}

const CTextBuffer &EmbedFieldEnd() {
    static const CTextBuffer text(" } ");
    return text;
}

namespace {

std::unique_ptr<EmbedObj> MakeEmpty(uint32_t tag) {
    switch (tag) {
    case MakeFourCharCode("sprt"):
        return std::make_unique<EmbedSprite>();
    case MakeFourCharCode("frac"):
        return std::make_unique<EmbedFraction>();
    case MakeFourCharCode("link"):
        return std::make_unique<EmbedHyperLink>();
    case MakeFourCharCode("anim"):
        return std::make_unique<EmbedAnimation>();
    case MakeFourCharCode("tbox"):
        return std::make_unique<EmbedTextBox>();
    default:
        return nullptr;
    }
}

} // namespace

int32_t EmbedRead::ReadObject(CTextBuffer &text, int32_t position, CTextBuffer &content) {
    const uint32_t tag = content.GetFourCharCode();
    if (tag == MakeFourCharCode("none")) {
        return 1;
    }
    if (std::unique_ptr<EmbedObj> object = MakeEmpty(tag)) {
        EmbedRef ref(object.release(), nullptr, -1, nullptr);
        int32_t at = 0;
        ref.GetObject()->Read(content, at);
        text.AddEmbedCopy(ref, position, 0);
        return 1;
    }
    int32_t at = content.GetLength() > 4 ? 5 : content.GetLength();
    return ReadFormatDirective(text.GetOwnerBox(), content, at, tag);
}

void EmbedRead::Parse(CTextBuffer &text) {
    CTextScanner scanner(&text, nullptr, 0);
    int32_t position = 0;
    CTextBuffer content;
    // Each pass cuts one whole section out, so the text shrinks and the walk ends.
    while (scanner.ReadSection(position, EmbedSectionStart(), EmbedSectionEnd(), content, 1, 1, 1,
                               1) != 0) {
        if (content.IsEqual("lt") || content.IsEqual("gt")) {
            // An escaped character is put back and passed, so it never opens a section.
            const CTextBuffer character(content.GetAt(0) == 'l' ? '<' : '>');
            text.Insert(character, position);
            ++position;
        } else if (content.GetLength() > 0) {
            ReadObject(text, position, content);
        }
    }
}

// The buffer's parse lives with the reader: choosing the default reader needs the pane and its
// groups, which the buffer itself never sees.
void CTextBuffer::ParseMarkup(EmbedRead *reader) {
    // No reader named: the current pane's active group's, else the default one.
    if (reader == nullptr) {
        if (CTextLayerPane *pane = GetCurrentPane()) {
            if (CTextBoxGroup *group = pane->GetActiveGroup()) {
                reader = group->GetReader();
            }
        }
    }
    if (reader != nullptr) {
        reader->Parse(*this);
        return;
    }
    EmbedRead defaultReader;
    defaultReader.Parse(*this);
}
