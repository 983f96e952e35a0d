#pragma once
// Writes 'MSR ' media-sequence resources: a framework stream header (00 01, then the 16-bit
// value 2 in the chosen byte order), then the fields in that byte order. The 8-byte scale double
// is written little-endian in either order, as the game reads it.
//
//   msr::Sequence sequence;
//   sequence.groups.push_back({{msr::Set{.players = {msr::Player::Sound(500, 200)}}}});
//   std::string bytes = msr::Write(sequence, msr::Order::kLittle);

#include <cstdint>
#include <string>
#include <vector>

namespace msr {

enum class Order { kLittle, kBig };

struct Player {
    int16_t type = 3; // 0 sequence animation, 1 classic animation, 2 sound, 3 do nothing
    int16_t animationIndex = -1;
    // Types 0 and 1.
    int16_t hideWhenDone = 0;
    int16_t showFirst = 0;
    int16_t trackCount = 2;  // type 0
    int32_t firstSprite = 0; // type 1
    int16_t x = 0;
    int16_t y = 0;
    int32_t order = 0;
    bool scaleAsDouble = false;
    double scale = 1.0;               // written when scaleAsDouble
    int16_t scaleThousandths = 1000;  // written otherwise
    std::vector<int32_t> sequenceIds; // type 0
    // Type 2.
    int32_t soundId = 0;
    int32_t pollPeriod = 200;
    // Type 3.
    int32_t duration = 0;
    uint32_t weight = 1;

    static Player Sound(int32_t soundId, int32_t pollPeriod, uint32_t weight = 1);
    static Player Wait(int32_t duration, uint32_t weight = 1);
    static Player Animation(std::vector<int32_t> sequenceIds, uint32_t weight = 1);
};

struct Set {
    int16_t weighted = 0;
    int16_t startMode = 0;
    int16_t trigger = 0;
    int32_t delay = 0;
    int32_t marker = 0;
    std::vector<Player> players;
};

struct Group {
    std::vector<Set> sets;
};

struct Sequence {
    int32_t reserved = 0;
    int32_t tag = 0;
    std::vector<Group> groups;
};

std::string Write(const Sequence &sequence, Order order);

} // namespace msr
