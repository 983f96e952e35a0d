/*
 * Checks how a task list pairs flown commands with tasks, when it counts as solved, and how tasks
 * are named. Rows of plain numbers are turned into problem tasks and flight records; the list's
 * Match notes in the record which task each plane was given, and Complete, called later with the
 * same record, moves those tasks on. Between the two calls a task is under way. Names come from a
 * word table held in memory, which has to be in place before the words are read.
 */
#include "activities/airshow/schedule/ATaskList.h"

#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/FlightRecord.h"
#include "activities/airshow/problems/ProblemTask.h"
#include "activities/airshow/schedule/TaskWords.h"
#include "framework/media/ResourceTypes.h"
#include "platform/DebugLog.h"
#include "tests/framework/media/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The word table, one word per row in the order of the roles.
const char kWords[] = "low\r\nmiddle\r\nhigh\r\n"
                      "t0\r\nt1\r\nt2\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7\r\nt8\r\n"
                      "fly\r\nclimb to\r\nland\r\nrefuel\r\nany trick\r\nat\r\nany level\r\n";

// The members are filled by position, so {{}, 2, -1, 1} is a task with no required plane, level 2,
// no trick and one repeat. For level and trick, -1 means not set and -2 means any; trick 9 makes
// the task a refuel.
struct TaskRow {
    std::vector<int32_t> planes;
    int16_t level = -1;
    int16_t trick = -1;
    int16_t repeats = 0;
    int16_t points = 0;
};

ProblemTask MakeProblemTask(const TaskRow &row) {
    ProblemTask task;
    // Each number is used directly as an index into the task's array of plane flags, so a row may
    // list only planes that exist.
    for (int32_t plane : row.planes) {
        task.planes[static_cast<size_t>(plane)] = 1;
    }
    task.level = row.level;
    task.trick = row.trick;
    task.repeats = row.repeats;
    task.points = row.points;
    return task;
}

// A flown command: its planes, each at `level` when taken, and the altitude or trick ordered.
struct RecordRow {
    std::vector<int32_t> planes;
    int32_t altitude = -1;
    int32_t trick = -1;
    // This is the level the planes are on while they fly, not the one they are sent to. It matters
    // for tricks that are bound to a level.
    int32_t level = 1;
};

// A row that gives neither altitude nor trick leaves both at -1, and such a record counts as a
// refuel.
FlightRecord MakeRecord(const RecordRow &row) {
    FlightRecord record;
    for (int32_t plane : row.planes) {
        record.SetTakingPart(plane, true);
        record.SetLevel(plane, row.level);
    }
    record.SetAltitude(row.altitude);
    record.SetTrick(row.trick);
    return record;
}

class ATaskListTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
        // The text is stored before TaskWords is built, since the words are read at that point.
        // The fetcher is handed to the resource chain and is not deleted here.
        fetcher_->Put(kTextType, TaskWords::kTextId, kWords);
        words_ = std::make_unique<TaskWords>();
    }

    restest::MemoryFetcher *fetcher_ = nullptr;
    std::unique_ptr<TaskWords> words_;
};

// Each case runs its steps on one list, so a step starts from the states the earlier steps left
// behind.
TEST_F(ATaskListTest, MatchesAndCompletesFlownCommands) {
    struct Step {
        RecordRow record;
        bool matched;
        // The number is the task's index in the list, or -1 for a plane that no task took.
        std::vector<int32_t> givenTo; // per plane of the record, in its order
        // In these rows 0 is a task still to do and 2 one that is done.
        std::vector<int32_t> states;  // of every task after Complete
    };
    struct Case {
        const char *name;
        std::vector<TaskRow> tasks;
        std::vector<Step> steps;
        bool solved;
    };
    // In the first case planes 0, 1 and 2 fly to level 2. Task 0 takes planes 0 and 1 as a whole;
    // plane 2 is not required by task 0 or task 1, so it uses up the repeat of task 2, giving {0,
    // 0, 2}. Task 1 still waits for plane 3, so the list is not solved. In the refuel case a
    // record with altitude 0, a landing, completes a refuel task just as a refuel record does.
    const Case cases[] = {
        {"a whole match; plane 2 is tried on the other tasks",
         {{{0, 1}, 2}, {{3}, 2}, {{}, 2, -1, 1}},
         {{{{0, 1, 2}, 2}, true, {0, 0, 2}, {2, 0, 2}}},
         false},
        {"a record the whole task does not fit matches plane by plane",
         {{{0, 1}, 2}},
         {{{{0}, 2}, true, {0}, {0}}, {{{1}, 2}, true, {0}, {2}}},
         true},
        {"one repeat: flown again by a plane that did it",
         {{{0}, 1, -1, 1}},
         {{{{0}, 1}, true, {0}, {0}}, {{{0}, 1}, true, {0}, {2}}, {{{0}, 1}, false, {-1}, {2}}},
         true},
        {"one repeat: flown by a plane not required",
         {{{0}, 1, -1, 1}},
         {{{{0}, 1}, true, {0}, {0}}, {{{4}, 1}, true, {0}, {2}}},
         true},
        {"refuel by an altitude record and by a refuel record",
         {{{1}, -1, 9}, {{2}, -1, 9}},
         {{{{1}, 0}, true, {0}, {2, 0}}, {{{2}}, true, {1}, {2, 2}}},
         true},
        {"any trick matches a trick, not an altitude",
         {{{0}, -1, -2}},
         {{{{0}, 3}, false, {-1}, {0}}, {{{0}, -1, 4}, true, {0}, {2}}},
         true},
        {"a level-bound trick wants its planes at the level",
         {{{0}, 2, 3}},
         {{{{0}, -1, 3, 1}, false, {-1}, {0}},
          {{{0}, -1, 5, 2}, false, {-1}, {0}},
          {{{0}, -1, 3, 2}, true, {0}, {2}}},
         true},
        {"a trick does not match an altitude task",
         {{{0}, 2}},
         {{{{0}, -1, 2, 2}, false, {-1}, {0}}},
         false},
        {"a task without planes or repeats never matches",
         {{{}, 2}},
         {{{{0}, 2}, false, {-1}, {0}}},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ATaskList list(ATaskList::kEveryTask, 0, 0);
        for (const TaskRow &row : c.tasks) {
            ASSERT_TRUE(list.AddTask(std::make_unique<ATask>(MakeProblemTask(row), *words_)));
        }
        for (size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE("step " + std::to_string(s));
            const Step &step = c.steps[s];
            // One record object serves the whole step: Match writes the task indexes into it, they
            // are read back with GetTask, and it is then passed to Complete.
            FlightRecord record = MakeRecord(step.record);
            EXPECT_EQ(list.Match(record), step.matched);
            std::vector<int32_t> givenTo;
            for (int32_t plane : step.record.planes) {
                givenTo.push_back(record.GetTask(plane));
            }
            EXPECT_EQ(givenTo, step.givenTo);
            // States are read only after Complete, because a match alone does not finish a task.
            list.Complete(record);
            std::vector<int32_t> states;
            for (int32_t i = 0; i < list.GetCount(); ++i) {
                states.push_back(list.GetTask(i)->GetState());
            }
            EXPECT_EQ(states, step.states);
        }
        EXPECT_EQ(list.IsSolved(), c.solved);
    }
}

// Two records for the same task overlap here: the required planes fly the first, and plane 5 flies
// the repeat before the first has been completed.
TEST_F(ATaskListTest, ARepeatIsDoneOnlyWhenItsPlaneHasFinished) {
    ATaskList list(ATaskList::kEveryTask, 0, 0);
    list.AddTask(std::make_unique<ATask>(MakeProblemTask({{0, 1}, 2, -1, 1}), *words_));
    ATask &task = *list.GetTask(0);
    EXPECT_EQ(task.GetIconCount(), 3) << "two planes and a repeat";
    FlightRecord first = MakeRecord({{0, 1}, 2});
    FlightRecord second = MakeRecord({{5}, 2});
    ASSERT_TRUE(list.Match(first));
    ASSERT_TRUE(list.Match(second));
    EXPECT_TRUE(task.IsUnderWay());
    // The repeat is used up when its record is matched, not when it is completed, so that a third
    // command could not claim it as well.
    EXPECT_EQ(task.GetRepeatsLeft(), 0);
    list.Complete(first);
    EXPECT_EQ(task.GetState(), ATask::kToDo) << "plane 5 is still flying it";
    list.Complete(second);
    EXPECT_TRUE(task.IsDone());

    // Reset gives back the repeat and reopens the required planes. A plane the task does not
    // require reads as done, so it never holds the task open.
    list.Reset();
    EXPECT_EQ(task.GetState(), ATask::kToDo);
    EXPECT_EQ(task.GetRepeatsLeft(), 1);
    EXPECT_EQ(task.GetPlaneState(0), ATask::kPlaneToDo);
    EXPECT_EQ(task.GetPlaneState(5), ATask::kPlaneDone) << "not required";
    list.SkipAll();
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(task.GetRepeatsLeft(), 0);
}

// A refuel is credited plane by plane, even when the record names exactly the planes the task
// requires. The task stands outside a list here, so the test sets its index by hand.
TEST_F(ATaskListTest, ARefuelTaskNeverMatchesWhole) {
    ATask task(MakeProblemTask({{1}, -1, 9}), *words_);
    task.SetIndex(0);
    EXPECT_TRUE(task.IsRefuel());
    FlightRecord refuel = MakeRecord({{1}});
    EXPECT_EQ(task.MatchWhole(refuel), ATask::kNoMatch);
    EXPECT_EQ(task.MatchPlane(refuel, 1), 0);
}

TEST_F(ATaskListTest, CommandsOutsideTheLevelsAndTricksMakeTasksNothingMatches) {
    // 65534 would read as "any" and trick 9 as a refuel.
    const std::pair<uint32_t, uint16_t> wild[] = {{AGameCommand::CmdTrick, 65534},
                                                  {AGameCommand::CmdTrick, 9},
                                                  {AGameCommand::CmdAltitude, 65534},
                                                  {AGameCommand::CmdAltitude, 4}};
    // One record for each thing a misread task could match: a trick, an altitude, and neither,
    // which is a refuel. As a signed 16-bit number 65534 is -2, the mark for "any", and altitude 4
    // lies above the highest level.
    const RecordRow records[] = {{{0}, -1, 3}, {{0}, 2}, {{0}}};
    for (const auto &[kind, arg] : wild) {
        SCOPED_TRACE(::testing::Message() << kind << " " << arg);
        AGameCommand command(kind, arg);
        command.AddPlane(0);
        ATaskList list(ATaskList::kFreePlay, 0, 0);
        list.AddTask(std::make_unique<ATask>(command, *words_));
        for (const RecordRow &row : records) {
            FlightRecord record = MakeRecord(row);
            EXPECT_FALSE(list.Match(record));
        }
    }
}

TEST_F(ATaskListTest, SolvedByEveryTaskOrByPoints) {
    struct Case {
        int32_t mode;
        uint16_t goal;
        std::vector<int16_t> points; // of the tasks; the first is flown
        bool solvedBefore;
        bool solvedAfter;
    };
    // Every task mode needs all tasks done, so an empty list is solved from the start. Points mode
    // compares the points of the done tasks with the goal: with points 5 and 1 and only the first
    // task flown, a goal of 5 is reached and a goal of 6 is not. Free play is solved throughout.
    const Case cases[] = {
        {ATaskList::kEveryTask, 0, {}, true, true},
        {ATaskList::kEveryTask, 0, {0, 0}, false, false},
        {ATaskList::kEveryTask, 0, {3}, false, true},
        {ATaskList::kPoints, 0, {}, true, true},
        {ATaskList::kPoints, 0, {5, 1}, true, true},
        {ATaskList::kPoints, 5, {5, 1}, false, true},
        {ATaskList::kPoints, 6, {5, 1}, false, false},
        {ATaskList::kFreePlay, 0, {1}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " goal " << c.goal);
        ATaskList list(c.mode, c.goal, 0);
        for (size_t i = 0; i < c.points.size(); ++i) {
            // Task i wants plane i on level 1, so the single record of plane 0 can complete only
            // the first task.
            list.AddTask(std::make_unique<ATask>(
                MakeProblemTask({{static_cast<int32_t>(i)}, 1, -1, 0, c.points[i]}), *words_));
        }
        EXPECT_EQ(list.IsSolved(), c.solvedBefore);
        FlightRecord record = MakeRecord({{0}, 1});
        list.Match(record);
        list.Complete(record);
        EXPECT_EQ(list.IsSolved(), c.solvedAfter);
        EXPECT_EQ(list.SumPoints(), c.points.empty() ? 0 : c.points[0]);
    }
}

// The nineteenth task is refused and logs one line, and the eighteen before it stay as they were.
TEST_F(ATaskListTest, HoldsEighteenTasks) {
    std::vector<std::string> log;
    const platform::DebugLogSink previous =
        platform::SetDebugLogSink([&log](std::string_view line) { log.emplace_back(line); });
    ATaskList list(ATaskList::kFreePlay, 0, 691003);
    for (int32_t i = 0; i < 19; ++i) {
        AGameCommand command(AGameCommand::CmdAltitude, 1);
        command.AddPlane(i % 6);
        EXPECT_EQ(list.AddTask(std::make_unique<ATask>(command, *words_)), i < 18) << i;
    }
    // The sink holds a reference to the local log, so the previous sink is put back before that
    // vector goes out of scope.
    platform::SetDebugLogSink(previous);
    EXPECT_EQ(list.GetCount(), 18);
    EXPECT_EQ(list.GetTask(17)->GetIndex(), 17);
    EXPECT_EQ(list.GetTask(18), nullptr);
    EXPECT_EQ(list.GetProblemValue(), 691003);
    EXPECT_EQ(log.size(), 1u);
}

// NextHint gives a number counted from 1, starts again after the last hint, and gives 0 when there
// are none. GetHint, by contrast, takes an index counted from 0.
TEST_F(ATaskListTest, HintsComeRoundInTurn) {
    struct Case {
        int32_t hints;
        std::vector<int32_t> next;
    };
    const Case cases[] = {
        {0, {0, 0}},
        {2, {1, 2, 1, 2, 1}},
        {5, {1, 2, 3, 4, 5, 1}},
        {6, {1, 2, 3, 4, 5, 6, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hints);
        ATaskList list(ATaskList::kEveryTask, 0, 0);
        for (int32_t i = 0; i < c.hints; ++i) {
            list.AddHint(690100 + i);
        }
        std::vector<int32_t> next;
        for (size_t i = 0; i < c.next.size(); ++i) {
            next.push_back(list.NextHint());
        }
        EXPECT_EQ(next, c.next);
    }
    ATaskList full(ATaskList::kEveryTask, 0, 0);
    // Seven hints meet six slots. The sixth, 690105, goes into slot 5 and is then replaced by the
    // seventh, 690106, while slots 0 to 4 keep theirs.
    for (int32_t i = 0; i < 7; ++i) {
        full.AddHint(690100 + i);
    }
    EXPECT_EQ(full.GetHint(4), 690104);
    EXPECT_EQ(full.GetHint(5), 690106) << "a seventh hint takes the last slot";
    EXPECT_EQ(full.GetHint(6), 0);
}

TEST_F(ATaskListTest, TasksAreNamedFromTheWordTable) {
    struct CommandCase {
        uint32_t kind;
        uint16_t arg;
        const char *name;
    };
    // Levels 1 to 3 are low, middle and high, and altitude 0 is a landing. An altitude or trick
    // outside the table, or an unknown kind, gives an empty name instead of a wrong word.
    const CommandCase commands[] = {
        {AGameCommand::CmdAltitude, 0, "land."}, {AGameCommand::CmdAltitude, 2, "climb to middle."},
        {AGameCommand::CmdAltitude, 4, ""},      {AGameCommand::CmdRefuel, 0, "refuel."},
        {AGameCommand::CmdTrick, 3, "fly t3."},  {AGameCommand::CmdTrick, 8, "fly t8."},
        {AGameCommand::CmdTrick, 12, ""},        {AGameCommand::CmdTrick, 65535, ""},
        {AGameCommand::CmdNone, 0, ""},          {7, 1, ""},
    };
    for (const CommandCase &c : commands) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.arg);
        AGameCommand command(c.kind, c.arg);
        command.AddPlane(0);
        // The status of a command becomes the badge of the task made from it, whatever its kind.
        // Such tasks carry no points.
        command.SetStatus(AGameCommand::kCutShort);
        ATask task(command, *words_);
        EXPECT_STREQ(task.GetName().CStr(), c.name);
        EXPECT_EQ(task.GetBadgeKind(), AGameCommand::kCutShort);
        EXPECT_EQ(task.GetPoints(), 0);
    }
    struct TaskCase {
        int16_t trick;
        int16_t level;
        const char *name;
    };
    // A trick, if set, decides the name and the level only adds "at ..." when it is 1 or more;
    // otherwise the level decides alone. A value out of range empties the whole name, so {5, 7}
    // does not fall back to "fly t5."
    const TaskCase tasks[] = {
        {-2, 0, "fly any trick."},
        {-2, -2, "fly any trick."},
        {-2, 3, "fly any trick at high."},
        {-1, 1, "climb to low."},
        {-1, -2, "climb to any level."},
        {-1, 0, "land."},
        {-1, -1, "land."},
        {9, -1, "refuel."},
        {5, 0, "fly t5."},
        {5, 2, "fly t5 at middle."},
        {5, 7, ""},
        {-1, 4, ""},
        {12, 0, ""},
        {-3, 1, ""},
        {3, -9, ""},
    };
    for (const TaskCase &c : tasks) {
        SCOPED_TRACE(::testing::Message() << c.trick << " " << c.level);
        // The task row takes the level before the trick, the reverse of the columns in the table
        // above.
        ATask task(MakeProblemTask({{0}, c.level, c.trick}), *words_);
        EXPECT_STREQ(task.GetName().CStr(), c.name);
    }
}

TEST_F(ATaskListTest, MissingWordsLeaveNamesEmpty) {
    // The fixture has already put a word table into the chain, so the chain is emptied before new
    // words are read.
    ReleaseAllResourceFetchers();
    std::vector<std::string> log;
    const platform::DebugLogSink previous =
        platform::SetDebugLogSink([&log](std::string_view line) { log.emplace_back(line); });
    AGameCommand command(AGameCommand::CmdTrick, 3);
    const TaskWords words;
    ATask first(command, words);
    ATask second(command, words);
    platform::SetDebugLogSink(previous);
    EXPECT_TRUE(first.GetName().IsEmpty());
    EXPECT_TRUE(second.GetName().IsEmpty());
    EXPECT_EQ(log.size(), 1u) << "the missing text is told once, when the words are read";
}

} // namespace
