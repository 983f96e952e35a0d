#pragma once
// EmbedList: a text's embedded-object references (EmbedRef), owned by the list and keyed by the
// positions of their markers. The list is not sorted.

#include "text/CLinkList.h"

class EmbedList : public CLinkList {
public:
    EmbedList() = default;
    ~EmbedList() override = default;
};
