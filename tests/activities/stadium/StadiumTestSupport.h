#pragma once
// Rules built in code for the Stadium model's tests, and a fixture that leaves the global rule
// lists empty before and after each test.

#include "activities/stadium/machines/FSMRule.h"
#include "activities/stadium/machines/FSMRules.h"
#include "activities/stadium/machines/Neighborhood.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace stadtest {

// Condition code that holds for anything.
inline constexpr int32_t kAnything = -5;

// Directions of moves and spawns.
inline constexpr int32_t kUp = 0;
inline constexpr int32_t kDown = 1;
inline constexpr int32_t kLeft = 2;
inline constexpr int32_t kRight = 3;
inline constexpr int32_t kUpLeft = 4;

// The rule action that spawns `machine` (1 to 9) into the neighbour in `direction`.
constexpr int32_t Spawn(int32_t machine, int32_t direction) {
    return 9 + (machine - 1) * 8 + direction;
}

// A rule firing in `from` whatever the neighbours; `conditions` overrides single directions.
inline FSMRule Rule(int32_t from, int32_t next, int32_t action, int32_t transition,
                    int32_t spawnState = 90,
                    std::vector<std::pair<int32_t, FSMRule::Condition>> conditions = {}) {
    FSMRule rule;
    rule.fromState = from;
    for (FSMRule::Condition &condition : rule.conditions) {
        condition = {kAnything, 0};
    }
    for (const auto &[direction, condition] : conditions) {
        rule.conditions[static_cast<size_t>(direction)] = condition;
    }
    rule.nextState = next;
    rule.action = action;
    rule.transition = transition;
    rule.spawnState = spawnState;
    return rule;
}

// A neighbourhood whose every direction is of one kind; an occupied one holds `machine` in
// `state`.
inline Neighborhood AllAround(int32_t kind, int32_t machine = -1, int32_t state = -1) {
    Neighborhood around;
    around.SetColumn(3);
    around.SetRow(3);
    for (int32_t d = 0; d < Neighborhood::kDirections; ++d) {
        around.SetKind(d, kind);
        around.SetMachine(d, machine);
        around.SetState(d, state);
        around.SetNeighbourColumn(d, kind == Neighborhood::kOffGrid ? -1 : 3);
        around.SetNeighbourRow(d, kind == Neighborhood::kOffGrid ? -1 : 3);
    }
    return around;
}

// Clears the grid and steps machine 1 at cell 16 and machine 2 at cell 18, both aiming at cell
// 17 between them with the given actions (a move or a spawn). Machine 1 goes from state 100 to
// 101 by transition 1001 and spawns in state 333; machine 2 from 150 to 151 by 1031, spawning
// in 222.
inline void StepContest(StadiumAutomata &grid, int32_t leftAction, int32_t rightAction) {
    FSMRuleList(1) = {Rule(100, 101, leftAction, 1001, 333)};
    FSMRuleList(2) = {Rule(150, 151, rightAction, 1031, 222)};
    grid.ClearAll();
    grid.PlaceMachine(1, 16);
    grid.PlaceMachine(2, 18);
    grid.Step();
}

class RulesFixture : public ::testing::Test {
protected:
    void SetUp() override { ClearFSMRules(); }
    void TearDown() override { ClearFSMRules(); }
};

} // namespace stadtest
