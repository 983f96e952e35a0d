#pragma once
// EmbedList: a text's embedded-object references (EmbedRef), owned by the list and keyed by the
// positions of their markers. The list is not sorted.

#include "text/CLinkList.h"

#include <cstdint>

class EmbedList : public CLinkList {
public:
    EmbedList() = default;
    ~EmbedList() override = default;

    // References at positions from `from` on move by delta.
    void ShiftKeys(int32_t from, int32_t delta);
    // Deletes the references at positions in [position, position + count).
    void DeleteRange(int32_t position, int32_t count);
};
