#pragma once
// MysteryDefinition: a mystery as its 'MYS ' resource describes it, read and checked before
// any of it is used. A definition that breaks a limit of the board (eight clue slots, five
// picker rows, seven result rows, attributes 1 to 15, clue kinds 0 to 2) or that ends early is
// refused as a whole.

#include "framework/core/FourCharCode.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <optional>
#include <vector>

class XInStream;

struct MysteryDefinition {
    static constexpr uint32_t kResourceType = MakeFourCharCode("MYS ");
    static constexpr int32_t kMaxConditions = 5;
    static constexpr int32_t kMaxClues = 8;
    static constexpr int32_t kMaxResultRows = 7;
    static constexpr int32_t kFirstAttribute = 1;
    static constexpr int32_t kLastAttribute = 15;
    static constexpr int32_t kLastClueKind = 2;

    struct ClueEntry {
        int32_t kind = 0;
        uint32_t resourceId = 0;
    };

    XString title;
    std::vector<int32_t> answerAttributes;
    std::vector<int32_t> answerValues;
    std::vector<std::vector<int32_t>> offeredValues;
    std::vector<ClueEntry> clues;
    std::vector<int32_t> shownAttributes;

    // Reads a definition; nothing (with the reason in the debug log) when it is damaged.
    static std::optional<MysteryDefinition> Read(XInStream &stream);
    // The 'MYS ' resource `id`; nothing when it is missing or damaged.
    static std::optional<MysteryDefinition> Load(int32_t id);
};
