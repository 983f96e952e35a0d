#pragma once
// EmbedWrite: the markup writer. The text is copied with each embedded object written back as
// "<<", the object's own markup and ">>", in text order.
//
// So that the text reads back as it was, a character that would run into the next one as a
// delimiter is written as a section of its own: a "<" that the next written character "<"
// follows becomes "<<lt>>", and a ">" followed by another ">" becomes "<<gt>>". A literal
// "<<x>>" is thus written "<<lt>><x<<gt>>>". Texts without such pairs are written as before.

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
};
