#pragma once
// CTovaneUTDLL: the maker's utility library ("TQTUT32"), which gave the free-memory figure on
// the 3.x host's 32-bit layer. It is only ever asked there; elsewhere IsUsable is false.

#include "framework/core/CDllWrapper.h"

#include <cstdint>

class CTovaneUTDLL : public CDllWrapper {
public:
    explicit CTovaneUTDLL(bool loadNow);

    // On the 3.x host's 32-bit layer (platform id 0), with the library available and loaded.
    bool IsUsable();
    // The library's "GetWindowMem" (free bytes); 0 when the entry point is missing.
    uint32_t GetWindowMem();
};
