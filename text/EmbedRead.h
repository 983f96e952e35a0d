#pragma once
// EmbedRead: the markup reader. Parse cuts every "<<" ... ">>" section (nested ones count) out of
// a text and hands its content to ReadObject at the position where it stood; the kinds of
// objects a reader knows put their marker and object there.
//
// The base reader knows the tag "none" (nothing is made, the section is accepted) and refuses
// every other tag: the object kinds and the layout directives come with their own readers.

#include <cstdint>

class CTextBuffer;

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
