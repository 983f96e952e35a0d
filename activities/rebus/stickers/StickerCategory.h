#pragma once
// StickerCategory: one category of the sticker table: its name and its rows.

#include "text/CTextBuffer.h"

#include <cstdint>

class StickerCategory {
public:
    StickerCategory(const CTextBuffer &name, int32_t firstRow) : name_(name), firstRow_(firstRow) {}

    const CTextBuffer &GetName() const { return name_; }
    int32_t GetFirstRow() const { return firstRow_; }
    int32_t GetCount() const { return count_; }
    void SetCount(int32_t count) { count_ = count; }

private:
    CTextBuffer name_;
    int32_t firstRow_;
    int32_t count_ = 0;
};
