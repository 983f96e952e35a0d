/*
 * Checks how a tab-separated text becomes an air show problem: the first row is skipped as a
 * header, the second fills the set-up values, and later rows that are not blank become tasks, up
 * to 18. Tasks are read through a position kept in the problem, which FirstTask rewinds and
 * NextTask moves on until it returns null. The tests go from a full text to missing, short and
 * out-of-range data, and end with a problem fresh from the generator.
 */
#include "activities/airshow/problems/AirShowProblem.h"

#include "activities/airshow/problems/AirShowProblemGenerator.h"
#include "platform/DebugLog.h"
#include "text/CTextBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts tabs between fields only, so the row has exactly as many columns as the list has entries;
// an empty list would give a blank row.
std::string Row(const std::vector<std::string> &fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
        row += (i > 0 ? "\t" : "") + fields[i];
    }
    return row + "\r\n";
}

const std::string kHeader = Row({"Flag1", "Scored", "Fuel", "..."});

// The set-up row: the leading flag, scored and uses fuel set, the spare flags 0, 1, 0; show
// length 12, the spare value -3, goal 5; listed planes 0, 2 and 5; fuels 10-15; levels 0-3, 1,
// 2; hints 690100-690105; problem value 691002; the closing flag set.
const std::string kSetup = Row(
    {"1", "1", "1", "0",      "1",      "0",      "12",     "-3",     "5",      "1",      "0", "1",
     "0", "0", "1", "10",     "11",     "12",     "13",     "14",     "15",     "0",      "1", "2",
     "3", "1", "2", "690100", "690101", "690102", "690103", "690104", "690105", "691002", "1"});

// The buffer is a temporary that is gone when this returns, so whatever the tests read afterwards,
// a task's text included, must not depend on it.
void Parse(AirShowProblem &problem, const std::string &text) {
    problem.Parse(CTextBuffer(text.c_str()));
}

void ExpectEmpty(AirShowProblem &problem) {
    EXPECT_FALSE(problem.IsScored());
    EXPECT_FALSE(problem.UsesFuel());
    EXPECT_EQ(problem.GetShowLength(), 0);
    EXPECT_EQ(problem.GetGoalCount(), 0);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(problem.GetFuel(i), 0);
        EXPECT_EQ(problem.GetLevel(i), 0);
        EXPECT_EQ(problem.GetHint(i), 0);
        EXPECT_FALSE(problem.IsListedPlane(i));
    }
    EXPECT_EQ(problem.GetProblemValue(), 0);
    EXPECT_EQ(problem.FirstTask(), nullptr);
}

TEST(AirShowProblemTest, ReadsTheSetUpRowAndTheTasksInOrder) {
    AirShowProblem problem;
    // A task row holds the number, the text, six plane flags, then repeats, level, trick, points,
    // hint group and two more values. In the first row the flags 1 1 0 0 0 0 are followed by
    // repeats 0, level 2 and trick -1.
    Parse(problem, kHeader + kSetup +
                       Row({"1", "Climb", "1", "1", "0", "0", "0", "0", "0", "2", "-1", "3", "1",
                            "7", "8"}) +
                       Row({"2", "Any trick", "0", "0", "0", "0", "0", "1", "2", "1", "-2", "4",
                            "6", "0", "0"}) +
                       Row({"3", "Refuel", "0", "0", "0", "1", "0", "0", "0", "-1", "9", "1", "0",
                            "0", "-5"}));

    // Counted from 0, the set-up fields are flags at 0-5, show length at 6, the spare value at 7,
    // the goal at 8, planes at 9-14, fuels at 15-20, levels at 21-26, hints at 27-32, the problem
    // value at 33 and the closing flag at 34.
    EXPECT_TRUE(problem.GetLeadingFlag());
    EXPECT_TRUE(problem.IsScored());
    EXPECT_TRUE(problem.UsesFuel());
    EXPECT_FALSE(problem.GetSpareFlag(0));
    EXPECT_TRUE(problem.GetSpareFlag(1));
    EXPECT_FALSE(problem.GetSpareFlag(2));
    EXPECT_EQ(problem.GetShowLength(), 12);
    EXPECT_EQ(problem.GetSpareValue(), -3);
    EXPECT_EQ(problem.GetGoalCount(), 5);
    const bool planes[] = {true, false, true, false, false, true};
    const uint16_t levels[] = {0, 1, 2, 3, 1, 2};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(problem.IsListedPlane(i), planes[i]) << i;
        EXPECT_EQ(problem.GetFuel(i), 10 + i);
        EXPECT_EQ(problem.GetLevel(i), levels[i]);
        EXPECT_EQ(problem.GetHint(i), 690100 + i);
    }
    // An index outside 0-5 answers 0, even though the row's neighbouring fields are not 0: 691002
    // follows the last hint and 1 precedes the first fuel.
    EXPECT_EQ(problem.GetHint(6), 0);
    EXPECT_EQ(problem.GetFuel(-1), 0);
    EXPECT_EQ(problem.GetProblemValue(), 691002);
    // The show id comes from the same field as the problem value, so the two must agree.
    EXPECT_EQ(problem.GetShowId(), 691002);
    EXPECT_TRUE(problem.GetClosingFlag());

    ASSERT_EQ(problem.GetTaskCount(), 3);
    const ProblemTask *task = problem.FirstTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->number, 1);
    EXPECT_STREQ(task->text.CStr(), "Climb");
    EXPECT_EQ(task->planes, (std::array<int32_t, 6>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(task->repeats, 0);
    EXPECT_EQ(task->level, 2);
    EXPECT_EQ(task->trick, -1);
    EXPECT_EQ(task->points, 3);
    EXPECT_EQ(task->hintGroup, 1);
    EXPECT_EQ(task->secondValue, 7);
    EXPECT_EQ(task->lastValue, 8);
    task = problem.NextTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->repeats, 2);
    EXPECT_EQ(task->level, 1);
    EXPECT_EQ(task->trick, -2);
    EXPECT_EQ(task->hintGroup, 6);
    task = problem.NextTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->planes[3], 1);
    EXPECT_EQ(task->trick, 9);
    EXPECT_EQ(task->lastValue, -5);
    EXPECT_EQ(problem.NextTask(), nullptr);
    EXPECT_EQ(problem.FirstTask()->number, 1) << "the walk starts again";
}

TEST(AirShowProblemTest, TextsOfFewerThanTwoRowsLeaveTheProblemEmpty) {
    for (const std::string &text : {std::string(), kHeader, std::string("Flag1\tScored")}) {
        SCOPED_TRACE(text);
        AirShowProblem problem;
        Parse(problem, text);
        ExpectEmpty(problem);
    }
    // Parsing again replaces what the problem held. A text too short to fill it must still wipe
    // the old set-up and tasks.
    AirShowProblem problem;
    Parse(problem, kHeader + kSetup + Row({"1", "x", "1"}));
    // A filled problem first, so the header alone is seen to clear it.
    ASSERT_TRUE(problem.IsScored());
    ASSERT_NE(problem.FirstTask(), nullptr);
    problem.Parse(CTextBuffer(kHeader.c_str()));
    ExpectEmpty(problem);
}

TEST(AirShowProblemTest, ShortRowsLeaveTheirMissingFieldsZero) {
    AirShowProblem problem;
    // The set-up row stops right after the show length, and the task row after its text. A trick
    // that is missing reads as 0, which differs from a written -1.
    Parse(problem, kHeader + Row({"0", "1", "1", "0", "0", "0", "9"}) + Row({"4", "Short"}));
    EXPECT_TRUE(problem.IsScored());
    EXPECT_EQ(problem.GetShowLength(), 9);
    EXPECT_EQ(problem.GetGoalCount(), 0);
    EXPECT_EQ(problem.GetFuel(0), 0);
    EXPECT_EQ(problem.GetProblemValue(), 0);
    const ProblemTask *task = problem.FirstTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->number, 4);
    EXPECT_STREQ(task->text.CStr(), "Short");
    EXPECT_EQ(task->planes, (std::array<int32_t, 6>{}));
    EXPECT_EQ(task->level, 0);
    EXPECT_EQ(task->trick, 0);
    EXPECT_EQ(task->lastValue, 0);
}

TEST(AirShowProblemTest, WildValuesStayInTheirTables) {
    // Starting levels 7 and 65535 (-1 read unsigned) are no levels: those planes start on the
    // ground. Blank rows are no tasks; tasks past the list's 18 are dropped with a log line.
    std::string setup = kSetup;
    // The tabs at both ends pin the match to the six whole level fields, 13 characters in all.
    // Plane 0 gets level 7 and plane 4 gets -1, while the other four keep their values.
    setup.replace(setup.find("\t0\t1\t2\t3\t1\t2\t"), 13, "\t7\t1\t2\t3\t-1\t2\t");
    // The extra line end puts a blank row before the tasks. If it took one of the 18 places, the
    // last task kept would be number 17.
    std::string text = kHeader + setup + "\r\n";
    for (int32_t n = 1; n <= 20; ++n) {
        text += Row({std::to_string(n), "Task", "1", "0", "0", "0", "0", "0", "0", "1", "-1"});
    }
    std::vector<std::string> log;
    const platform::DebugLogSink previous =
        platform::SetDebugLogSink([&log](std::string_view line) { log.emplace_back(line); });
    AirShowProblem problem;
    Parse(problem, text);
    // The sink writes to the local log by reference, so it is taken out before the checks below,
    // where a failed ASSERT would leave the test early.
    platform::SetDebugLogSink(previous);

    EXPECT_EQ(problem.GetLevel(0), 0);
    EXPECT_EQ(problem.GetLevel(1), 1);
    EXPECT_EQ(problem.GetLevel(4), 0);
    ASSERT_EQ(problem.GetTaskCount(), 18);
    int32_t last = 0;
    for (const ProblemTask *task = problem.FirstTask(); task != nullptr;
         task = problem.NextTask()) {
        last = task->number;
    }
    EXPECT_EQ(last, 18) << "the first 18 are kept";
    // The dropped tasks share one log line that gives their number: 20 rows less the 18 kept is 2.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("2 tasks"), std::string::npos) << log[0];
}

TEST(AirShowProblemTest, TheGeneratorMakesEmptyAirShowProblems) {
    AirShowProblemGenerator generator;
    std::unique_ptr<CProblem> made = generator.NewProblem();
    // The cast only looks at the object; made still owns it and must outlive the checks.
    auto *problem = dynamic_cast<AirShowProblem *>(made.get());
    ASSERT_NE(problem, nullptr);
    ExpectEmpty(*problem);
}

} // namespace
