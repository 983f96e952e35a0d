#pragma once
// EmbedWrite: the markup writer. The text is copied with each embedded object written back as
// "<<", the object's own markup and ">>", in text order; other characters are copied as they
// stand.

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
