#pragma once
// EmbedRead: the markup reader. Parse cuts every "<<" ... ">>" section (nested ones count) out of
// a text and hands its content to ReadObject at the position where it stood; the object kinds
// ("sprt", "frac", "link", "anim", "tbox") put their marker and object there, "none" is
// accepted and makes nothing, and any other tag goes to the layout's reader of format
// directives (" tab", "pgph", "styl" of the text's box); a tag nobody knows is removed.
//
// A section with no closing ">>" ends the parse: it and what follows stay as characters.
// The writer's escapes read back as the characters they stand for: "<<lt>>" is a "<" and
// "<<gt>>" a ">" (see EmbedWrite), so written text reads back as it was.

#include <cstdint>

class CTextBuffer;

// The markup's delimiters: "<<", ">>", "{ " and " } ".
const CTextBuffer &EmbedSectionStart();
const CTextBuffer &EmbedSectionEnd();
const CTextBuffer &EmbedFieldStart();
const CTextBuffer &EmbedFieldEnd();

class EmbedRead {
public:
    EmbedRead() = default;
    virtual ~EmbedRead() = default;
    EmbedRead(const EmbedRead &) = delete;
    EmbedRead &operator=(const EmbedRead &) = delete;

    // 1 when the content was understood.
    virtual int32_t ReadObject(CTextBuffer &text, int32_t position, CTextBuffer &content);
    void Parse(CTextBuffer &text);
};
