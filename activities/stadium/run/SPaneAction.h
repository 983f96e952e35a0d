#pragma once
// One entry of the Stadium pane's action queue: an action number with its arguments. Actions 30
// to 33 are held: a click that skips spoken feedback stops at the first of them.

#include <cstdint>

struct SPaneAction {
    static constexpr int32_t kFirstHeld = 30;
    static constexpr int32_t kLastHeld = 33;

    int32_t code = 0;
    // 1 for the held actions, else 0.
    int32_t hold = 0;
    int32_t first = 0;
    int32_t second = -1;
    // Action 0 carries a button command out.
    int32_t command = 0;
    int32_t commandArgument = 0;

    static constexpr int32_t HoldOf(int32_t code) {
        return code >= kFirstHeld && code <= kLastHeld ? 1 : 0;
    }
    bool operator==(const SPaneAction &) const = default;
};
