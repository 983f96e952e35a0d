// What each activity says of itself to the game and to the problem manager, pinned in one
// table: the tests of the shared services run on copies of these, so a change here must be
// meant.

#include "activities/airshow/AirShowModule.h"
#include "activities/airshow/problems/AirShowProblemActivity.h"
#include "activities/cluecentral/ClueModule.h"
#include "activities/cluecentral/clues/GrossClues.h"
#include "activities/rebus/pane/RebusModule.h"
#include "activities/rebus/problems/RebusProblemActivity.h"
#include "activities/stadium/JStadiumModule.h"
#include "activities/stadium/problems/StadiumProblemActivity.h"
#include "framework/core/CUserPrefs.h"
#include "framework/display/XWindow.h"
#include "game/FFarwindApp.h"
#include "game/FWClueCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Builds each of the four activity modules on a window and compares what it reports, together with
// its activity's constants, against one row of expected values. A row carries two functions, one
// that makes the module and one that fetches its clue counter look, so a single loop can serve
// unrelated concrete classes. Module id and counter look are read from the live object, while
// problem settings come from a shared descriptor. Palettes are compared after the loop, by row
// position.
TEST(ActivityDescriptorsTest, EachActivityDescribesItselfAsTheGameExpects) {
    struct Case {
        const char *name;
        std::function<XModule *(XWindow *)> make;
        std::function<const FWClueCounterLook &(XModule *)> look;
        int32_t moduleId;
        // Not compared inside the loop: the closing checks pick it out by row index, so reordering
        // the rows would pair a palette with the wrong module.
        int32_t palette;
        // The problem activities' descriptor; null for Clue Central, whose levels are its
        // mysteries.
        const ProblemActivity *problems;
        // From here to hasAlternateLists the values mirror the descriptor. In a row without one,
        // only levelCount and levelKey are compared, against other constants, and the rest are
        // fillers.
        int32_t storeIndex;
        int32_t levelCount;
        uint32_t levelKey;
        int32_t firstList;
        int16_t linesPerProblem;
        int32_t reviewIndexId;
        int32_t levelTableId;
        bool hasAlternateLists;
        FWClueCounterLook counter;
    };
    // The explicit reference return matters: plain auto would copy the look, and the row's
    // function would then hand back a reference to a dead temporary.
    const auto lookOf = [](auto *module) -> const FWClueCounterLook & {
        return module->GetClueCounterLook();
    };
    // Rows are filled by position, and many neighbouring fields are integers, so two swapped
    // numbers still compile and show up only as failed comparisons.
    const Case cases[] = {
        {"Stadium",
         [](XWindow *w) -> XModule * { return new JStadiumModule(w); },
         [&](XModule *m) -> const FWClueCounterLook & {
             // The cast must name the class that this row's make function creates; any other class
             // would yield null, which lookOf does not check.
             return lookOf(dynamic_cast<JStadiumModule *>(m));
         },
         FFarwindApp::kStadiumModule,
         100003,
         &kStadiumProblems,
         2,
         19,
         3103,
         100000,
         7,
         199999,
         0,
         true,
         {100111, 100109, 100108, {9, 370}, 188888, {9, 370}, 130000}},
        {"Rebus",
         [](XWindow *w) -> XModule * { return new RebusModule(w); },
         [&](XModule *m) -> const FWClueCounterLook & {
             return lookOf(dynamic_cast<RebusModule *>(m));
         },
         FFarwindApp::kRebusModule,
         500000,
         &kRebusProblems,
         0,
         12,
         3104,
         500000,
         1,
         599999,
         0,
         true,
         {500205, 500199, 500200, {9, 373}, 588888, {9, 373}, 530000}},
        {"Air Show",
         [](XWindow *w) -> XModule * { return new AirShowModule(w); },
         [&](XModule *m) -> const FWClueCounterLook & {
             return lookOf(dynamic_cast<AirShowModule *>(m));
         },
         FFarwindApp::kAirShowModule,
         600000,
         &kAirShowProblems,
         1,
         20,
         3105,
         0,
         1,
         699999,
         699998,
         false,
         {600009, 600124, 600123, {3, 364}, 688888, {3, 364}, 630000}},
        {"Clue Central",
         [](XWindow *w) -> XModule * { return new ClueModule(w); },
         [&](XModule *m) -> const FWClueCounterLook & {
             return lookOf(dynamic_cast<ClueModule *>(m));
         },
         FFarwindApp::kClueModule,
         700000,
         nullptr,
         -1,
         14,
         3106,
         0,
         0,
         0,
         0,
         false,
         {700007, 700018, 700017, {1, 368}, 888888, {-200, -200}, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the module so that it outlives it, since locals are destroyed in reverse
        // order. Each row gets a fresh pair.
        XWindow window;
        const std::unique_ptr<XModule> module(c.make(&window));
        EXPECT_EQ(module->GetModuleId(), c.moduleId);
        // Refers to the module's own answer, so it is read while the module is still alive.
        const FWClueCounterLook &look = c.look(module.get());
        EXPECT_EQ(look.background, c.counter.background);
        EXPECT_EQ(look.foundMark, c.counter.foundMark);
        EXPECT_EQ(look.openMark, c.counter.openMark);
        EXPECT_EQ(look.place, c.counter.place);
        EXPECT_EQ(look.flashSprite, c.counter.flashSprite);
        EXPECT_EQ(look.flashPlace, c.counter.flashPlace);
        EXPECT_EQ(look.awardSequences, c.counter.awardSequences);
        if (c.problems == nullptr) {
            EXPECT_EQ(GrossClues::kMysteries, c.levelCount);
            EXPECT_EQ(CUserPrefs::kClueCentralLevelKey, c.levelKey);
            // Leaves before the descriptor is dereferenced below, as it is null here.
            continue;
        }
        const ProblemActivity &p = *c.problems;
        EXPECT_EQ(p.storeIndex, c.storeIndex);
        EXPECT_EQ(p.levelCount, c.levelCount);
        EXPECT_EQ(p.levelKey, c.levelKey);
        EXPECT_EQ(p.firstList, c.firstList);
        EXPECT_EQ(p.linesPerProblem, c.linesPerProblem);
        EXPECT_EQ(p.reviewIndexId, c.reviewIndexId);
        EXPECT_EQ(p.levelTableId, c.levelTableId);
        // A table id and a maker function must come together: Air Show's 699998 requires a maker,
        // while the 0 of Stadium and Rebus requires none.
        EXPECT_EQ(p.makeLevelTable != nullptr, c.levelTableId != 0);
        EXPECT_EQ(p.hasAlternateLists, c.hasAlternateLists);
    }
    // The palettes, which the modules make from these ids.
    EXPECT_EQ(JStadiumModule::kPalette, cases[0].palette);
    EXPECT_EQ(RebusModule::kPalette, cases[1].palette);
    EXPECT_EQ(AirShowModule::kPalette, cases[2].palette);
    EXPECT_EQ(ClueModule::kPalette, cases[3].palette);
}

} // namespace
