#pragma once
// TextBufferArray: one row of a SpreadSheet, an array of texts it owns (deleted last first).

#include "framework/core/XPtrArray.h"
#include "text/CTextBuffer.h"

class TextBufferArray : public XPtrArray<CTextBuffer> {
public:
    TextBufferArray() = default;
    ~TextBufferArray() override;
    TextBufferArray(const TextBufferArray &) = delete;
    TextBufferArray &operator=(const TextBufferArray &) = delete;

    // Deletes the cells from `from` on.
    void DeleteFrom(int32_t from);
};
