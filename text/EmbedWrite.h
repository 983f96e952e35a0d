#pragma once
// EmbedWrite: the markup writer. The text is copied with each embedded object written back as
// "<<", the object's own markup and ">>", in text order.
//
// So that the text reads back as it was, a character that would run into the next one as a
// delimiter is written as a section of its own: a "<" that the next written character "<"
// follows becomes "<<lt>>", and a ">" followed by another ">" becomes "<<gt>>". A literal
// "<<x>>" is thus written "<<lt>><x<<gt>>>". Texts without such pairs are written as before.
//
// A braced field ("{ " text " } ", a fraction's part or a box's text) ends at the first " } "
// and counts every "{ " in it as a nested field, so inside one the text's own delimiters are
// broken by the empty section "<<none>>", which every reader drops: a "{" followed by a blank
// is written "{<<none>>", and so is a "}" between blanks (or after a blank at the field's end)
// "}<<none>>". Fields without such delimiters are written as before.

class CTextBuffer;

class EmbedWrite {
public:
    EmbedWrite() = default;
    // Writes at once.
    EmbedWrite(const CTextBuffer &source, CTextBuffer &destination);
    virtual ~EmbedWrite() = default;
    EmbedWrite(const EmbedWrite &) = delete;
    EmbedWrite &operator=(const EmbedWrite &) = delete;

    void Write(const CTextBuffer &source, CTextBuffer &destination);
    // Appends the source as a braced field: "{ ", its markup, " } ".
    void WriteField(const CTextBuffer &source, CTextBuffer &destination);

private:
    void WriteMarkup(const CTextBuffer &source, CTextBuffer &destination, bool inField);
};
