/*
 * Pins the tables that turn state and transition names into numbers, and those numbers into
 * machines and picture ids. The lookups answer an unknown name with -1 and a state without a
 * picture with 0, whereas InitialStateOf throws for a machine outside 1 to 18.
 */
#include "activities/stadium/machines/FSMVocabulary.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each machine owns a block of 50 from 100 on, and its initial state counts as number 1:
// FS_ninth_24 is 500 + 23 = 523. The match is exact, so "twelveth" is the spelling that works, and
// a leading zero or trailing space fails.
TEST(FSMVocabularyTest, StateNames) {
    const std::pair<const char *, int32_t> cases[] = {
        {"FS_unused", 90},
        {"FS_match_any_state", 91},
        {"FS_first_initial", 100},
        {"FS_first_2", 101},
        {"FS_first_12", 111},
        {"FS_second_6", 155},
        {"FS_ninth_24", 523},
        {"FS_twelveth_7", 656},
        {"FS_fourteenth_initial", 750},
        {"FS_fourteenth_2", 751},
        {"FS_first_13", -1},
        {"FS_first_1", -1},
        {"FS_twelfth_initial", -1},
        {"FS_First_initial", -1},
        {"FS_thirteenth_initial", -1},
        {"FS_first_02", -1},
        {"", -1},
        {"FS_first_initial ", -1},
    };
    for (const auto &[name, id] : cases) {
        EXPECT_EQ(LookupStateName(name), id) << name;
    }
}

// Transitions are packed without fixed blocks: FTRANS_fifth_36 is 1156 and FTRANS_sixth_1 follows
// at 1157.
TEST(FSMVocabularyTest, TransitionNames) {
    const std::pair<const char *, int32_t> cases[] = {
        {"FTRANS_none", 1000},         {"FTRANS_first_1", 1001},  {"FTRANS_first_8", 1008},
        {"FTRANS_fifth_31", 1151},     {"FTRANS_fifth_36", 1156}, {"FTRANS_sixth_1", 1157},
        {"FTRANS_seventh_31", 1217},   {"FTRANS_ninth_47", 1294}, {"FTRANS_twelveth_3", 1357},
        {"FTRANS_fourteenth_2", 1416}, {"FTRANS_first_9", -1},    {"FTRANS_thirteenth_1", -1},
        {"FTRANS_None", -1},           {"ftrans_fifth_31", -1},   {"FTRANS_first_0", -1},
    };
    for (const auto &[name, id] : cases) {
        EXPECT_EQ(LookupTransitionName(name), id) << name;
    }
}

// No single formula gives the id: 111 yields 131201, but 523 yields 130709, and 308, 407 and 562
// share one picture.
TEST(FSMVocabularyTest, StateMediaIds) {
    const std::pair<int32_t, int32_t> cases[] = {
        {100, 130101}, {101, 130201}, {150, 130102}, {111, 131201}, {523, 130709}, {202, 140203},
        {308, 140706}, {407, 140706}, {562, 140706}, {656, 130312}, {655, 130612}, {751, 130214},
        {90, 0},       {91, 0},       {112, 0},      {700, 0},      {800, 0},      {-1, 0},
    };
    for (const auto &[state, media] : cases) {
        EXPECT_EQ(StateMediaId(state), media) << state;
    }
}

TEST(FSMVocabularyTest, MachinesOfIds) {
    EXPECT_EQ(MachineOfState(100), 1);
    // The whole block counts, even numbers that no name reaches.
    EXPECT_EQ(MachineOfState(149), 1);
    EXPECT_EQ(MachineOfState(650), 12);
    EXPECT_EQ(MachineOfState(699), 12);
    EXPECT_EQ(MachineOfState(700), -1);
    EXPECT_EQ(MachineOfState(750), -1);
    EXPECT_EQ(MachineOfState(99), -1);

    const std::pair<int32_t, int32_t> transitions[] = {
        {1000, -1}, {1001, 1}, {1030, 1},  {1031, 2},  {1156, 5},  {1157, 6},  {1217, 7},
        {1218, 8},  {1294, 9}, {1295, 10}, {1384, 12}, {1385, -1}, {1415, -1}, {1416, -1},
    };
    for (const auto &[transition, machine] : transitions) {
        EXPECT_EQ(MachineOfTransition(transition), machine) << transition;
    }
}

TEST(FSMVocabularyTest, InitialStates) {
    EXPECT_EQ(InitialStateOf(1), 100);
    // 100 + 17 * 50 = 950. Initial states run to machine 18, though MachineOfState stops at 12.
    EXPECT_EQ(InitialStateOf(18), 950);
    EXPECT_THROW(InitialStateOf(0), CException);
    EXPECT_THROW(InitialStateOf(19), CException);
}

} // namespace
