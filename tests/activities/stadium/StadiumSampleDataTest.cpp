// The Stadium's part of the sample archive: what the activity reads is there, the rules keep to
// what the pictures and films cover, the colours are the ones the pane looks for, the sample
// set-ups read, and every sample problem, set up as its hints say, is solved by the real
// automaton and judging within its step limit.

#include "activities/stadium/JStadiumPane.h"
#include "activities/stadium/JStadiumPaneLayout.h"
#include "activities/stadium/animation/SClassicScriptList.h"
#include "activities/stadium/dialogs/StadiumSetUpFile.h"
#include "activities/stadium/machines/FSMRules.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/problems/SJudging.h"
#include "activities/stadium/problems/StadiumProblem.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XLockable.h"
#include "framework/core/XRGBColor.h"
#include "framework/display/XSequence.h"
#include "framework/display/XSequenceAnimation.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "game/FWSharedIds.h"
#include "game/TMediaHost.h"
#include "game/TMediaSequence.h"
#include "tests/activities/stadium/StadiumSampleProblems.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/support/IconContrast.h"
#include "text/CTextBuffer.h"
#include "text/CTextFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kText = MakeFourCharCode("TEX ");
constexpr uint32_t kSample = MakeFourCharCode("SAV ");
constexpr uint32_t kWave = MakeFourCharCode("WAVE");
constexpr uint32_t kMedia = MakeFourCharCode("MSR ");
constexpr uint32_t kAnim = MakeFourCharCode("ANIM");
constexpr int32_t kLevels = 19;

std::string Name(uint32_t type, int32_t id) {
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i) {
        name[static_cast<size_t>(i)] = static_cast<char>(type >> (24 - 8 * i));
    }
    return "'" + name + "' " + std::to_string(id);
}

class StadiumSampleDataTest : public gametest::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(gametest::SampleArchive().c_str()))));
    }
    void TearDown() override {
        InstallTransitionAnimTable(nullptr);
        ClearFSMRules();
        GameScene::TearDown();
    }

    static std::vector<SProblemData> Problems(int32_t level) {
        return stadtest::SampleLevelProblems(level);
    }

    // The media sequences the Stadium plays: its queue's plain actions, the reset and hint
    // voices, the free-play and problem-mode notes, the guide's pages, the clue award (the
    // base's sequence and the Stadium's three award voices) and what the problems name.
    static std::set<int32_t> MediaSequences() {
        std::set<int32_t> media = {120020, 103015, 820011, 120000, 120003, 120004, 120033, 120034,
                                   120035, 120036, 120037, 120041, 120046, 120047, 120042, 120049,
                                   120090, 821001, 821002, 821003, 821004, 821005, 120800, 120801,
                                   120040, 120048, 120045, 124045, 130014, 130015, 130033};
        for (int32_t page = 120701; page <= 120712; ++page) {
            media.insert(page);
        }
        for (int32_t level = 0; level < kLevels; ++level) {
            for (const SProblemData &problem : Problems(level)) {
                for (int32_t id : {problem.introMedia, problem.hintMedia, problem.solvedMedia}) {
                    EXPECT_NE(id, 0) << "a problem of level " << level << " has no media";
                    media.insert(id);
                }
            }
        }
        return media;
    }
};

TEST_F(StadiumSampleDataTest, EveryResourceTheStadiumReadsIsInTheArchive) {
    std::set<std::pair<uint32_t, int32_t>> wanted = {
        {kPaletteType, 100003},  {kPcxImageType, 100222}, {kPcxImageType, 100000},
        {kPcxImageType, 100001}, {kPcxImageType, 100002}, {kPcxImageType, 100172},
        {kPcxImageType, 100238}, {kPcxImageType, 100241}, {kPcxImageType, 140199},
        {kText, 199990},         {kText, 199998},         {kText, 199999},
        {kText, 180010},         {kText, 180011},         {kText, 180012},
        {kText, 180110},         {kText, 191015},
    };
    for (const auto *table : {&stadiumlayout::kMainControls}) {
        for (const stadiumlayout::ControlLayout &control : *table) {
            for (int32_t id : {control.images.normal, control.images.pressed, control.images.dimmed,
                               control.images.alternate, control.images.latched}) {
                if (id != 0) {
                    wanted.insert({kPcxImageType, id});
                }
            }
            if (control.tip != stadiumlayout::kNoTip) {
                wanted.insert({kText, control.tip});
            }
        }
    }
    for (const stadiumlayout::ControlLayout &control : stadiumlayout::kGuideControls) {
        for (int32_t id : {control.images.normal, control.images.pressed}) {
            wanted.insert({kPcxImageType, id});
        }
    }
    for (int32_t page : {100193, 100171, 100190, 100187, 100175, 100178, 100168, 100196, 100162,
                         100165, 100181, 100184}) {
        wanted.insert({kPcxImageType, page});
    }
    for (int32_t machine = 1; machine <= 12; ++machine) {
        wanted.insert({kPcxImageType, StadiumModel::MachinePicture(machine)});
        wanted.insert({kPcxImageType, StateMediaId(InitialStateOf(machine))});
    }
    // What the pane base reads for the Stadium (the clue counter), and its file dialogs' faces.
    for (int32_t id :
         {100111, 100109, 100108, 188888, 104040, 104041, 104042, 104043, 104044, 104045, 104046}) {
        wanted.insert({kPcxImageType, id});
    }
    // The mixer's sounds: crowds, bumps and start whistles, and the buttons' sounds.
    for (int32_t id : {189992, 189993, 189994, 189995, 189996, 189997, 189998, 189999, 188000,
                       188001, 188002, 180011, 180012, 180013}) {
        wanted.insert({kWave, id});
    }
    for (const stadiumlayout::ControlLayout &control : stadiumlayout::kMainControls) {
        for (int32_t id : {control.sounds.press, control.sounds.click}) {
            // 870000-870005, the big buttons' sounds every activity shares, come with theirs.
            if (id != 0 && (id < 870000 || id > 870005)) {
                wanted.insert({kWave, id});
            }
        }
    }
    for (int32_t digit = 140000; digit <= 140010; ++digit) {
        wanted.insert({kPcxImageType, digit});
    }
    for (int32_t level = 0; level < kLevels; ++level) {
        wanted.insert({kText, 100000 + 2 * level});
    }
    for (int32_t id = stadiumids::kFirstSampleSetUp; id <= stadiumids::kLastSampleSetUp; ++id) {
        wanted.insert({kSample, id});
    }
    for (int32_t id : MediaSequences()) {
        wanted.insert({kMedia, id});
    }
    // The stands' ambient animations.
    for (int32_t id : {103002, 830010, 830043}) {
        wanted.insert({kAnim, id});
    }
    // The statement's and the tips' fonts: a description and a glyph sheet each.
    for (int32_t id : {100200, static_cast<int32_t>(fw::kTipFont)}) {
        wanted.insert({kText, id});
        wanted.insert({kPcxImageType, id});
    }
    // The grow slide: face, Cancel and OK in three looks, selector, bar, title strip, topics.
    for (int32_t id = 100258; id <= 100265; ++id) {
        wanted.insert({kPcxImageType, id});
    }
    for (int32_t id = 100270; id <= 100273; ++id) {
        wanted.insert({kPcxImageType, id});
    }
    std::string missing;
    for (const auto &[type, id] : wanted) {
        if (FindResourceInChain(type, id) != 1) {
            missing += " " + Name(type, id);
        }
    }
    EXPECT_EQ(missing, "") << "missing from the archive";
}

// The media, the stands' animations, the statement font and the grow slide read as the pane and
// the slide read them, and what the animations show is there.
TEST_F(StadiumSampleDataTest, MediaAnimationsFontAndGrowSlideRead) {
    for (int32_t id : MediaSequences()) {
        auto host = std::make_unique<XSequenceAnimation>(nullptr, 4);
        TMediaHost media(host.get(), 0);
        std::unique_ptr<TMediaSequence> sequence;
        ASSERT_NO_THROW(sequence = ReadMediaSequence(id, 0, &media)) << id;
        EXPECT_GT(sequence->GetGroupCount(), 0) << id;
    }
    const auto size = [](int32_t id) {
        XSprite sprite(id);
        sprite.Preload();
        return sprite.GetSize();
    };
    for (int32_t id : {103002, 830010, 830043}) {
        const XSequence anim(kSequenceType, id, 0);
        ASSERT_GE(anim.GetFrameCount(), 2) << id;
        for (int32_t frame = 0; frame < anim.GetFrameCount(); ++frame) {
            EXPECT_GT(size(anim.GetCell(frame, 0).spriteID).width, 0) << id << " frame " << frame;
        }
    }
    const CTextFont statement(100200, 1, nullptr);
    EXPECT_GT(statement.GetAscent(), 0);
    for (int32_t id = 100258; id <= 100265; ++id) {
        EXPECT_GT(size(id).width, 0) << id;
    }
    EXPECT_EQ(size(100258), XSize(640, 480));
    EXPECT_EQ(size(100270), XSize(13 * kLevels, 10));
    EXPECT_EQ(size(100271), XSize(312, 20 * kLevels));
    EXPECT_EQ(size(100273), size(100272)) << "list and highlight share a layout";
}

TEST_F(StadiumSampleDataTest, TheRulesUseOnlyPicturedStatesAndFilmedTransitions) {
    LoadFSMRules();
    LoadTransitionAnimTable();
    const auto allowedCode = [](int32_t code) {
        return (code >= 1 && code <= 18) || (code <= -2 && code >= -26);
    };
    const auto allowedAction = [](int32_t action) {
        return (action >= -1 && action <= 80) || (action >= 153 && action <= 164) || action == 166;
    };
    int32_t rules = 0;
    for (int32_t machine = 1; machine <= 18; ++machine) {
        for (const FSMRule &rule : FSMRuleList(machine)) {
            SCOPED_TRACE("machine " + std::to_string(machine) + " rule from " +
                         std::to_string(rule.fromState));
            ++rules;
            for (const FSMRule::Condition &condition : rule.conditions) {
                EXPECT_TRUE(allowedCode(condition.code)) << condition.code;
            }
            EXPECT_TRUE(allowedAction(rule.action)) << rule.action;
            EXPECT_EQ(MachineOfState(rule.fromState), machine);
            EXPECT_EQ(FindResourceInChain(kPcxImageType, StateMediaId(rule.nextState)), 1);
            if (rule.action >= 9) {
                EXPECT_EQ(FindResourceInChain(kPcxImageType, StateMediaId(rule.spawnState)), 1);
            }
            EXPECT_NE(FindTransitionScript(rule.transition), nullptr)
                << "no film for " << rule.transition;
        }
    }
    EXPECT_GE(rules, 12);
}

TEST_F(StadiumSampleDataTest, TheColoursAreTheOnesThePaneLooksFor) {
    // The palette as stored: a header of 18 bytes, then red, green and blue of 256 entries.
    XInHandleStream in(kPaletteType, 100003, 0, true);
    std::vector<uint8_t> pal(18 + 768);
    in.Read(pal.data(), static_cast<int32_t>(pal.size()));
    // As the screen shows it: the game lifts entries 10-235 by its default gamma.
    const auto entry = [&](int32_t i, int32_t c) {
        const uint8_t stored = pal[static_cast<size_t>(18 + 3 * i + c)];
        return int32_t{i >= 10 && i <= 235 ? GammaCorrectChannel(stored, CAdultPrefs::kDefaultGamma)
                                           : stored};
    };
    const auto near = [&](int32_t r, int32_t g, int32_t b) {
        for (int32_t i = 10; i < 246; ++i) {
            if (std::abs(entry(i, 0) - r) + std::abs(entry(i, 1) - g) + std::abs(entry(i, 2) - b) <
                30) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(near(0, 0, 0)) << "the tips' black";
    EXPECT_TRUE(near(255, 255, 100)) << "the tips' yellow";
    std::set<int32_t> tints;
    for (int32_t i = 11; i <= 15; ++i) {
        tints.insert(entry(i, 0) << 16 | entry(i, 1) << 8 | entry(i, 2));
    }
    EXPECT_EQ(tints.size(), 5u) << "the seats and four distinct tints";
    for (int32_t background : {100222, 100000}) {
        XPixelMap map(background);
        XLocker lock(map);
        // The centre of every seat is the seats' colour.
        for (int32_t cell = 0; cell < stadiumlayout::kCellCount; ++cell) {
            const XRect r = stadiumlayout::kCellRects[static_cast<size_t>(cell)];
            const XPoint centre(stadiumlayout::kCellOrigin.x + (r.left + r.right) / 2,
                                stadiumlayout::kCellOrigin.y + (r.top + r.bottom) / 2);
            ASSERT_EQ(*map.GetPixelAddress(centre), 11) << background << " seat " << cell;
        }
    }
}

// The grow slide's button shows its picture clear of its face, at rest and pressed (dimmed, it
// is meant to fade): the picture's edge stands at least 3:1 from the face round it.
TEST_F(StadiumSampleDataTest, TheLevelsButtonsPictureStandsOutFromItsFace) {
    for (const int32_t picture : {100149, 100150}) {
        EXPECT_GE(
            testsupport::IconEdgeContrast(picture, 100003, XRect(2, 1, 22, 21), XPoint(2, 12)), 3.0)
            << picture;
    }
}

// The guide's six page tabs of each kind stand where the pane places them, and each tab's
// picture puts its face so that the six faces line up and stand at even gaps, in both looks.
TEST_F(StadiumSampleDataTest, TheGuideTabsFacesStandInARowAtEvenGaps) {
    // The opaque box of a picture placed at `at`.
    const auto face = [](int32_t id, XPoint at) {
        XPixelMap map(id);
        XLocker lock(map);
        XRect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        for (int32_t y = 0; y < map.GetHeight(); ++y) {
            for (int32_t x = 0; x < map.GetWidth(); ++x) {
                if (*map.GetPixelAddress(x, y) != 0) {
                    box = XRect(std::min(box.left, x), std::min(box.top, y),
                                std::max(box.right, x + 1), std::max(box.bottom, y + 1));
                }
            }
        }
        return box + at;
    };
    for (const int32_t first : {17701, 17707}) {
        SCOPED_TRACE(first);
        for (const bool pressed : {false, true}) {
            std::vector<XRect> faces;
            for (const stadiumlayout::ControlLayout &control : stadiumlayout::kGuideControls) {
                if (control.command >= first && control.command < first + 6) {
                    faces.push_back(face(pressed ? control.images.pressed : control.images.normal,
                                         control.position));
                }
            }
            ASSERT_EQ(faces.size(), 6u);
            for (size_t i = 1; i < faces.size(); ++i) {
                EXPECT_EQ(faces[i].top, faces[0].top) << "tab " << i << " pressed " << pressed;
                EXPECT_EQ(faces[i].left - faces[i - 1].right, faces[1].left - faces[0].right)
                    << "the gap before tab " << i << " pressed " << pressed;
            }
        }
    }
}

// The kind buttons show the machines each kind holds: every machine of the kind (its picture's
// ring colour, as it stands on a seat) is on the button, and none of the other kind.
TEST_F(StadiumSampleDataTest, EachKindButtonPicturesTheMachinesOfItsKind) {
    const auto colours = [](int32_t id) {
        XPixelMap map(id);
        XLocker lock(map);
        std::set<int32_t> found;
        for (int32_t y = 0; y < map.GetHeight(); ++y) {
            for (int32_t x = 0; x < map.GetWidth(); ++x) {
                found.insert(*map.GetPixelAddress(x, y));
            }
        }
        return found;
    };
    const auto ring = [](int32_t machine) {
        // The ring is the first ink down the picture's middle column.
        XPixelMap map(StadiumModel::MachinePicture(machine));
        XLocker lock(map);
        for (int32_t y = 0; y < map.GetHeight(); ++y) {
            if (const int32_t pixel = *map.GetPixelAddress(map.GetWidth() / 2, y); pixel != 0) {
                return pixel;
            }
        }
        return int32_t{0};
    };
    const struct {
        int32_t command;
        int32_t firstMachine;
    } kinds[] = {{20015, 1}, {20014, 7}};
    for (const auto &kind : kinds) {
        const auto control =
            std::find_if(stadiumlayout::kMainControls.begin(), stadiumlayout::kMainControls.end(),
                         [&](const auto &c) { return c.command == kind.command; });
        ASSERT_NE(control, stadiumlayout::kMainControls.end());
        for (int32_t id : {control->images.normal, control->images.pressed}) {
            const std::set<int32_t> shown = colours(id);
            for (int32_t machine = 1; machine <= 12; ++machine) {
                const bool ofKind = machine >= kind.firstMachine && machine < kind.firstMachine + 6;
                EXPECT_EQ(shown.contains(ring(machine)), ofKind)
                    << "button " << id << ", machine " << machine;
            }
        }
    }
}

TEST_F(StadiumSampleDataTest, TheSampleSetUpsReadAndKeepToOneKind) {
    for (int32_t id = stadiumids::kFirstSampleSetUp; id <= stadiumids::kLastSampleSetUp; ++id) {
        SCOPED_TRACE(id);
        XInHandleStream in(kSample, id, 0, false);
        const auto machines = StadiumSetUpFile::Read(in);
        ASSERT_TRUE(machines.has_value());
        EXPECT_TRUE(in.AtEnd());
        const int32_t kind = StadiumSetUpFile::FoundKind(*machines);
        ASSERT_NE(kind, 0);
        for (int16_t machine : *machines) {
            EXPECT_TRUE(machine == -1 || (kind == 1 ? machine <= 6 : machine >= 7));
        }
    }
}

// A problem set up as its hint table says and run by the real automaton and judging.
struct HintedRun {
    std::string faults;       // what the set-up broke of the problem's own rules
    int32_t solvedAt = -1;    // the step the judging first says solved, -1 within no step limit
    int32_t changes = 0;      // machines the child puts down or takes away
    int32_t mostMachines = 0; // the most machines on the field at once, up to the solving step
    int32_t actions = 0;      // machine actions (moves, spawns, leaving, changing) until solved
};

int32_t MachinesOnField(const StadiumAutomata &grid) {
    int32_t machines = 0;
    for (int32_t cell = 0; cell < grid.GetCellCount(); ++cell) {
        machines += grid.CellMachine(cell) != nullptr ? 1 : 0;
    }
    return machines;
}

HintedRun PlayAsHinted(const SProblemData &problem) {
    HintedRun run;
    // The start, then the hint table's machines added ('A') or taken away ('R').
    StadiumAutomata grid(7);
    int32_t placed = 0;
    int32_t counted = 0;
    for (int32_t cell = 0; cell < 49; ++cell) {
        const size_t i = static_cast<size_t>(cell);
        if (problem.startMachines[i] != -1) {
            grid.PlaceMachine(problem.startMachines[i], cell);
        }
        const int32_t hinted = problem.hintMachines[i];
        if (hinted == -1) {
            continue;
        }
        const std::string at = " at cell " + std::to_string(cell) + ";";
        if (problem.arrangementLetter == 'A') {
            if (grid.CellMachine(cell) != nullptr) {
                run.faults += " a machine is put on a full seat" + at;
            }
            if (problem.paletteSlots[static_cast<size_t>((hinted - 1) % 6)] != 1) {
                run.faults += " the hinted machine's slot is off" + at;
            }
            grid.PlaceMachine(hinted, cell);
            ++placed;
            counted += problem.countedCells[i] != ' ' ? 1 : 0;
        } else {
            if (grid.CellMachine(cell) == nullptr) {
                run.faults += " an empty seat is emptied" + at;
            }
            if (problem.fixedCells[i] != ' ') {
                run.faults += " a fixed machine is taken away" + at;
            }
            grid.ClearCell(cell);
            --placed;
        }
    }
    run.changes = placed < 0 ? -placed : placed;
    if (problem.arrangementLetter == 'A' && counted != placed) {
        run.faults += " a put machine is on a seat the rule does not count;";
    }
    if (run.changes != problem.requiredCount) {
        run.faults += " the rule asks for " + std::to_string(problem.requiredCount) +
                      " machines, the hints change " + std::to_string(run.changes) + ";";
    }
    SJudging judging;
    judging.Set(problem.judgeTarget, problem.judgeKind, problem.judgeStep, problem.judgeCollisions,
                problem.judgeState1, problem.judgeState2, problem.judgeTransition1,
                problem.judgeTransition2, problem.expectedMachines, problem.judgedCells);
    run.mostMachines = MachinesOnField(grid);
    if (judging.Judge(grid, 0)) {
        run.faults += " solved before the run;";
        return run;
    }
    for (int32_t step = 1; step <= problem.stepLimit; ++step) {
        grid.Step();
        run.actions += static_cast<int32_t>(grid.GetActions().size());
        run.mostMachines = std::max(run.mostMachines, MachinesOnField(grid));
        if (judging.Judge(grid, step)) {
            run.solvedAt = step;
            break;
        }
    }
    return run;
}

TEST_F(StadiumSampleDataTest, EveryProblemIsSolvedByTheSetUpItsHintsName) {
    LoadFSMRules();
    std::set<char> letters;
    std::set<char> arrangements;
    std::set<int32_t> kinds;
    for (int32_t level = 0; level < kLevels; ++level) {
        const std::vector<SProblemData> problems = Problems(level);
        if (level == 0) {
            EXPECT_EQ(problems.size(), 4u);
        }
        ASSERT_GE(problems.size(), 1u) << "level " << level;
        for (size_t p = 0; p < problems.size(); ++p) {
            const SProblemData &problem = problems[p];
            SCOPED_TRACE("level " + std::to_string(level) + " problem " + std::to_string(p));
            letters.insert(problem.judgeKind);
            arrangements.insert(problem.arrangementLetter);
            kinds.insert(problem.kind);
            const HintedRun run = PlayAsHinted(problem);
            EXPECT_EQ(run.faults, "");
            EXPECT_NE(run.solvedAt, -1) << "not solved within " << problem.stepLimit << " steps";
        }
    }
    EXPECT_EQ(letters, (std::set<char>{'S', 'A', 'F', 'O', 'T', 'U'}));
    EXPECT_EQ(arrangements, (std::set<char>{'A', 'R'}));
    EXPECT_EQ(kinds, (std::set<int32_t>{1, 2}));
}

// The levels grow: the machine actions a child follows until the run is solved never fall from
// one level to the next (a level counts by its easiest problem), and the last level asks for
// more actions, more machines at work and more machines put down or taken away than the
// hardest problem of the first.
TEST_F(StadiumSampleDataTest, ProblemsGrowHarderFromLevelToLevel) {
    LoadFSMRules();
    std::vector<HintedRun> easiest;
    std::vector<HintedRun> hardest;
    std::string table;
    for (int32_t level = 0; level < kLevels; ++level) {
        HintedRun least{"", 0, INT32_MAX, INT32_MAX, INT32_MAX};
        HintedRun most;
        for (const SProblemData &problem : Problems(level)) {
            const HintedRun run = PlayAsHinted(problem);
            ASSERT_NE(run.solvedAt, -1) << "level " << level;
            least.actions = std::min(least.actions, run.actions);
            least.mostMachines = std::min(least.mostMachines, run.mostMachines);
            least.changes = std::min(least.changes, run.changes);
            most.actions = std::max(most.actions, run.actions);
            most.mostMachines = std::max(most.mostMachines, run.mostMachines);
            most.changes = std::max(most.changes, run.changes);
        }
        table +=
            " level " + std::to_string(level) + ": " + std::to_string(least.actions) + " actions;";
        easiest.push_back(least);
        hardest.push_back(most);
    }
    SCOPED_TRACE(table);
    for (size_t level = 1; level < easiest.size(); ++level) {
        EXPECT_GE(easiest[level].actions, easiest[level - 1].actions) << "level " << level;
    }
    EXPECT_GT(easiest.back().actions, 2 * hardest.front().actions);
    EXPECT_GT(easiest.back().mostMachines, hardest.front().mostMachines);
    EXPECT_GT(easiest.back().changes, hardest.front().changes);
}

} // namespace
