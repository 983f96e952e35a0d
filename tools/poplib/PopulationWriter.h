#pragma once
// PopulationWriter: makes Clue Central populations ('SDB ' resources) for tests, benchmarks and
// the sample data. A population is a plain run of records with no header: a big-endian record
// number (position + 1), five portrait features,
// thirteen attribute bytes, a big-endian best-friend code, the size n of the name field and the
// name closed by a zero within those n bytes. The fourth feature, record byte 5, is also the
// person's type.
//
// Generation is deterministic: the same seed, count and fixed people give the same bytes on
// every machine (the generator and its draws are written out here, not taken from the
// standard library's distributions, whose results differ between implementations).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace population {

inline constexpr int32_t kMaxPeople = 3125;
inline constexpr int32_t kAttributeCount = 13;
inline constexpr int32_t kFixedBytes = 25;
inline constexpr size_t kTypeFeature = 3;
// The best-friend codes of the six suspects of every mystery, by suspect number 1 to 6.
inline constexpr std::array<uint32_t, 6> kSuspectCodes = {29173, 86473, 72351, 34256, 76499, 64130};

struct Person {
    // Portrait features; features[kTypeFeature] (record byte 5) is the type, 1 to 41.
    std::array<uint8_t, 5> features{1, 1, 1, 1, 1};
    // Attributes 1 to 13, values 1 to 127.
    std::array<uint8_t, kAttributeCount> attributes{};
    uint32_t bestFriend = 0;
    std::string name;
    // Bytes of the name field after the name's zero.
    uint8_t padding = 0;
};

// A mystery's full answer: the person at the position meets every condition, and once the
// population is made no one else meets them all. A condition is an attribute 1 to 13 with its
// value, or attribute 15 with a suspect number 1 to 6 (the best friend is that suspect).
struct Answer {
    int32_t position = 0;
    std::vector<std::pair<int32_t, int32_t>> conditions;
};

// People who live in a block of the distribution map share a value: the places whose cell
// (column = place mod kMapColumns, row = place div kMapColumns) lies within the block, edges
// included, have `value` for `attribute` (1 to 13), so that a search on it lights that block.
inline constexpr int32_t kMapColumns = 100;
struct Area {
    int32_t attribute = 0;
    int32_t value = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool Holds(int32_t place) const {
        const int32_t column = place % kMapColumns;
        const int32_t row = place / kMapColumns;
        return column >= left && column <= right && row >= top && row <= bottom;
    }
};

struct Options {
    uint32_t seed = 1;
    int32_t count = kMaxPeople;
    // People placed at a position (0-based) instead of a generated one.
    std::map<int32_t, Person> fixed;
    std::vector<Answer> answers;
    // Best friends name records: the suspects' codes become the offsets of record starts (the
    // name fields before them padded to fit), and a generated person who is no suspect's
    // friend gets the offset of some record's start.
    bool friendsAtRecords = false;
    // Blocks of the map whose people share a value; a fixed person or an answer that
    // contradicts one is an error.
    std::vector<Area> areas;
};

// The people of a population: generated ones, with the fixed ones in their places, each
// area's value given to the people it holds; std::runtime_error when a fixed person or an
// answer contradicts an area.
std::vector<Person> Generate(const Options &options);
// The record of a person at a position (0-based).
std::vector<uint8_t> EncodeRecord(int32_t position, const Person &person);
// The records one after another, numbered by position.
std::vector<uint8_t> Write(const std::vector<Person> &people);

// Whether the person meets every condition of the answer.
bool Meets(const Person &person, const Answer &answer);

// Reads population text ("seed N", "count N", "person POSITION TYPE BESTFRIEND A1 ... A13
// NAME...", "answer POSITION ATTRIBUTE VALUE...", "friends records", "area ATTRIBUTE VALUE
// LEFT TOP RIGHT BOTTOM", '#' comments) into options; throws std::runtime_error, "LINE: what is
// wrong".
Options ReadOptions(const std::string &text);

} // namespace population
