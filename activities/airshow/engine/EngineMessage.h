#pragma once
// EngineMessage: a check message waiting to be spoken: the sentence id, the plane and a value
// (a level or a trick).

#include <cstdint>

struct EngineMessage {
    int32_t id = 0;
    uint16_t plane = 0;
    uint16_t value = 0;
};
