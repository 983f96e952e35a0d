/*
 * Checks the ready-made movements an actor can be given, from three sides. A recording actor
 * carries out each instruction as it is appended, which shows the exact pictures, places and
 * pauses; an actor whose program is never run shows what was loaded ahead; and a real actor on a
 * layer is stepped by a simulated clock. The fixture installs a small transition table for all of
 * them and takes it out again afterwards.
 */
#include "activities/stadium/animation/SClassicAnimByID.h"

#include "activities/stadium/animation/SClassicScriptList.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "framework/core/XTextHandle.h"
#include "framework/core/XTimerMgr.h"
#include "framework/media/XSpriteRef.h"
#include "tests/framework/display/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The base scene supplies this picture; the other two are added in SetUp.
constexpr int32_t kPictureA = layertest::kSmallSpriteId; // 21
constexpr int32_t kPictureB = 22;
constexpr int32_t kPictureC = 23;

// An actor that takes no instruction into its program: it carries each out at once and writes
// down what it did ("show picture at x,y" or "pause ms").
class RecordingActor : public SClassicAnimByID {
public:
    explicit RecordingActor(XPoint home) : SClassicAnimByID(home, nullptr, XPoint(0, 0), 0) {}

    using XClassicAnim::Append;
    // Takes ownership, so the instruction is deleted on return and the base's program stays empty.
    // Carrying it out at once moves the actor straight away, which lets the next relative step
    // start from the new place.
    void Append(XInstruction *instruction) override {
        std::unique_ptr<XInstruction> owned(instruction);
        // Reset before each instruction: a pause is told from a picture by whether Execute called
        // ScheduleIn with a time of 0 or more.
        pause_ = -1;
        owned->Execute(*this);
        if (pause_ >= 0) {
            log.push_back("pause " + std::to_string(pause_));
        } else {
            log.push_back("show " + std::to_string(GetSpriteID()) + " at " +
                          std::to_string(GetPosition().x) + "," + std::to_string(GetPosition().y));
        }
    }
    // Notes the time and schedules nothing, so no timer is involved.
    void ScheduleIn(int32_t ms) override { pause_ = ms; }

    Log log;

private:
    int32_t pause_ = -1;
};

class SClassicAnimByIDTest : public layertest::LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        PutImage(kPictureB, 6, 6, [](int32_t, int32_t) { return 140; });
        PutImage(kPictureC, 6, 6, [](int32_t, int32_t) { return 150; });
        // After the name come the sounds, the pause in ms and the number of frames, then an x
        // offset, a y offset and a picture for each frame. The first film has two frames at 350
        // ms.
        const std::string table = "FTRANS_first_1 11,12 350 2 0 -10 21 0 -20 22\n"
                                  "FTRANS_first_2 7/8/9/10/11 100 1 5 5 23\n";
        InstallTransitionAnimTable(SClassicScriptList::Read(
            XTextHandle(table.data(), static_cast<int32_t>(table.size()))));
    }
    void TearDown() override {
        // The installed table is shared by all actors, so it must not remain for the next test.
        InstallTransitionAnimTable(nullptr);
        LayerScene::TearDown();
    }
    // The clock moves first and the timers are polled once after it, so a long tick does not stand
    // for many short ones.
    void Tick(uint32_t ms) {
        host_.Wait(ms);
        PollAllTimerManagers();
    }
};

TEST_F(SClassicAnimByIDTest, ATransitionPlaysItsFilmFromHomeAndGivesItsSounds) {
    RecordingActor actor(XPoint(200, 100));
    SMixChoice part{0, 0, 0, 0};
    actor.PlayTransition(1001, part);
    // Frame offsets count from home, not from the previous frame: -10 and -20 from y 100 give 90
    // and 80, where adding them up would give 70.
    EXPECT_EQ(actor.log, (Log{"show 21 at 200,90", "pause 350", "show 22 at 200,80", "pause 350"}));
    EXPECT_EQ(part, (SMixChoice{11, 12, 0, 0}));

    actor.PlayTransition(1002, part);
    EXPECT_EQ(part, (SMixChoice{7, 8, 9, 10})) << "the fifth value is not the mixer's";
    EXPECT_EQ(actor.log.back(), "pause 100");

    // A transition without a film adds nothing and leaves the part alone.
    actor.log.clear();
    // Values unlike any in the table, so that a write by mistake would show.
    part = {5, 6, 7, 8};
    actor.PlayTransition(1003, part);
    actor.PlayTransition(1000, part);
    EXPECT_TRUE(actor.log.empty());
    EXPECT_EQ(part, (SMixChoice{5, 6, 7, 8}));
}

TEST_F(SClassicAnimByIDTest, TheFixedMovementsGoAlongTheStep) {
    struct Case {
        const char *name;
        void (*build)(SClassicAnimByID &);
        Log expected;
    };
    // Slide takes three steps. BumpSpawn waits 700 ms, the time of two, then appears at the
    // second: (-4, 3) from (100, 100) gives (92, 106), then (88, 109). SlideAndBump changes its
    // picture for the third step. Flash takes a place instead of a step and alternates five
    // showings with four blanks.
    const Case cases[] = {
        {"Slide",
         [](SClassicAnimByID &a) { a.Slide(XPoint(10, 0), kPictureA); },
         {"show 21 at 110,100", "pause 350", "show 21 at 120,100", "pause 350",
          "show 21 at 130,100", "pause 350"}},
        {"BumpSpawn",
         [](SClassicAnimByID &a) { a.BumpSpawn(XPoint(-4, 3), kPictureB); },
         {"pause 700", "show 22 at 92,106", "pause 350", "show 22 at 88,109", "pause 350"}},
        {"SlideAndBump",
         [](SClassicAnimByID &a) { a.SlideAndBump(XPoint(0, -5), kPictureA, kPictureC); },
         {"show 21 at 100,95", "pause 350", "show 21 at 100,90", "pause 350", "show 23 at 100,85",
          "pause 350"}},
        {"Flash",
         [](SClassicAnimByID &a) { a.Flash(kPictureB, XPoint(7, 9)); },
         {"show 22 at 7,9", "pause 200", "show 0 at 7,9", "pause 200", "show 22 at 7,9",
          "pause 200", "show 0 at 7,9", "pause 200", "show 22 at 7,9", "pause 200", "show 0 at 7,9",
          "pause 200", "show 22 at 7,9", "pause 200", "show 0 at 7,9", "pause 200",
          "show 22 at 7,9", "pause 200"}},
    };
    for (const Case &c : cases) {
        // A new actor for each case, so that every path starts at (100, 100) with an empty log.
        RecordingActor actor(XPoint(100, 100));
        c.build(actor);
        EXPECT_EQ(actor.log, c.expected) << c.name;
    }
}

TEST_F(SClassicAnimByIDTest, AllButFlashLoadTheirPicturesAhead) {
    // An actor that keeps its program unrun, so only a preload can have loaded a picture.
    SManagedClassicAnimation actor(XPoint(0, 0), nullptr, XPoint(0, 0), 0);
    struct Case {
        const char *name;
        void (*build)(SClassicAnimByID &);
        std::vector<int32_t> loaded;
    };
    const Case cases[] = {
        {"PlayTransition",
         [](SClassicAnimByID &a) {
             SMixChoice part{};
             a.PlayTransition(1001, part);
         },
         {kPictureA, kPictureB}},
        {"Slide", [](SClassicAnimByID &a) { a.Slide(XPoint(1, 0), kPictureB); }, {kPictureB}},
        {"BumpSpawn",
         [](SClassicAnimByID &a) { a.BumpSpawn(XPoint(1, 0), kPictureC); },
         {kPictureC}},
        {"SlideAndBump",
         [](SClassicAnimByID &a) { a.SlideAndBump(XPoint(1, 0), kPictureA, kPictureC); },
         {kPictureA, kPictureC}},
        {"Flash", [](SClassicAnimByID &a) { a.Flash(kPictureA, XPoint(1, 1)); }, {}},
    };
    for (const Case &c : cases) {
        // The old program goes first, because pictures it still holds would survive the release
        // and look like preloads of the next case.
        actor.ClearInstructions();
        ReleaseUnusedSprites();
        c.build(actor);
        for (int32_t id : {kPictureA, kPictureB, kPictureC}) {
            const bool expected = std::find(c.loaded.begin(), c.loaded.end(), id) != c.loaded.end();
            // Checks all three pictures, so loading one too many fails as well as loading one too
            // few.
            EXPECT_EQ(FindSpriteRef(id) != nullptr, expected) << c.name << ", picture " << id;
        }
    }
}

TEST_F(SClassicAnimByIDTest, AFlashEndsShowingThePictureAfter1800Ms) {
    auto *actor = new SClassicAnimByID(XPoint(50, 50), layers_.animation, XPoint(0, 0), 0);
    actor->Flash(kPictureA, XPoint(30, 20));
    // Millisecond ticks: each pause lasts its time plus the tick that finds it over.
    std::vector<int32_t> shown;
    uint32_t elapsed = 0;
    // The cap of 3000 ticks keeps a flash that never ends from hanging the test.
    for (; actor->IsRunning() && elapsed < 3000; ++elapsed) {
        Tick(1);
        // Records a picture only when it changes, so about 1800 ticks shrink to nine entries.
        if (shown.empty() || shown.back() != actor->GetSpriteID()) {
            shown.push_back(actor->GetSpriteID());
        }
        if (elapsed == 1000) {
            EXPECT_EQ(actor->GetPosition(), XPoint(30, 20)) << "not placed from home";
        }
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{21, 0, 21, 0, 21, 0, 21, 0, 21}));
    // Nine pauses of 200 ms make 1800. Each may be found over a tick late, which adds about 9; the
    // limit of 12 leaves a little room.
    EXPECT_GE(elapsed, 1800u);
    EXPECT_LE(elapsed, 1800u + 12u);
    EXPECT_EQ(actor->GetCount(), 0) << "the program ran out";
    EXPECT_EQ(actor->GetSpriteID(), kPictureA);
    EXPECT_EQ(actor->GetPosition(), XPoint(30, 20));
    EXPECT_EQ(pixeltest::Pixels(Screen()), Expected());
}

} // namespace
