/*
 * Tests how show planes move, draw, queue their paths and report codes, along with the reading of
 * the path records they fly. Segments are built in code or written as path resources, go into a
 * plane's queue, and are flown by calling Step by hand, so each step's result can be checked
 * exactly. The scene is also the planes' owner: motion codes land in `motions` and unreadable
 * paths add lines to `debugLog`. Planes of one test share its level slots, so the order in which
 * they are made, sent events and destroyed matters. Tests that depend on random choices reseed
 * just before the call that draws.
 */
#include "activities/airshow/planes/PlaneAnimation.h"

#include "activities/airshow/AirShowConstants.h"
#include "framework/core/Random.h"
#include "tests/activities/airshow/PlaneScene.h"

#include <functional>
#include <set>
#include <string>

namespace {

using namespace planetest;

// Fields the callback leaves alone keep the defaults of PathSegment, some of which are sentinels,
// such as heading rate 99 and image bank 9. A test therefore sets just what it is about, and an
// unset field does not mean zero.
PathSegment Segment(std::function<void(PathSegment &)> set) {
    PathSegment segment;
    set(segment);
    return segment;
}

class PlaneAnimationTest : public PlaneScene {
protected:
    // A plane flying the segments (a path built in code), stepping.
    std::unique_ptr<RecordingPlane> Flying(const std::vector<PathSegment> &segments,
                                           int32_t plane = 0) {
        // The path gets id 0 and one play. Its segments are appended in memory, so no resource has
        // to be put first. The plane takes ownership of the path, and stepping is switched on
        // last, when there is something to fly.
        std::unique_ptr<RecordingPlane> p = MakePlane(plane);
        auto path = std::make_unique<FlightPath>(0, 1);
        for (const PathSegment &s : segments) {
            path->Append(s);
        }
        p->QueuePath(std::move(path));
        p->SetStepping(true);
        return p;
    }
};

// Each case flies one segment and checks the value after every step, and that code 9 arrives on
// the step that reaches the target and not before.
TEST_F(PlaneAnimationTest, StepsMoveByWholePixelsAndEndAtTargets) {
    struct Case {
        const char *name;
        PathSegment segment;
        int32_t axis;                // 0-2 a position axis, 3 the heading
        std::vector<int32_t> values; // after each step
        size_t endStep;              // the step whose end reports code 9
    };
    const std::vector<Case> cases = {
        {"back to 100",
         Segment([](PathSegment &s) {
             // 110 goes to 106, 102 and 98. The third step passes the target of 100 and ends the
             // segment there; the place is not pulled back to 100.
             s.position = {110, 50, 200};
             s.velocity = {XFixed(-4), kFixedZero, kFixedZero};
             s.target[0] = 100;
             s.endCode = 9;
         }),
         0,
         {106, 102, 98},
         3},
        {"turn to 90",
         Segment([](PathSegment &s) {
             // A heading rate of 1 is one sprite step of ten degrees, so 80 reaches 90 in a single
             // step.
             s.heading = 80;
             s.headingRate = 1;
             s.targetHeading = 90;
             s.endCode = 9;
         }),
         3,
         {90},
         1},
        {"quarter pixels add up",
         Segment([](PathSegment &s) {
             // The fraction is kept between steps although the place is reported in whole pixels:
             // 0.25, 0.5 and 0.75 all read as 0, and the fourth quarter makes 1.
             s.position = {0, 50, 200};
             s.velocity = {kFixedQuarter, kFixedZero, kFixedZero};
             s.target[0] = 1;
             s.endCode = 9;
         }),
         0,
         {0, 0, 0, 1},
         4},
        {"speeding up",
         Segment([](PathSegment &s) {
             // The first move uses the starting velocity and acceleration counts from the next
             // one: 60 + 1 = 61, + 2 = 63, + 3 = 66, + 4 = 70.
             s.position = {10, 60, 200};
             s.velocity = {kFixedZero, kFixedOne, kFixedZero};
             s.acceleration = {kFixedZero, kFixedOne, kFixedZero};
             s.target[1] = 70;
             s.endCode = 9;
         }),
         1,
         {61, 63, 66, 70},
         4},
        {"turning left through north",
         Segment([](PathSegment &s) {
             // Headings wrap at north: 20, 10, 0, 350, 340. The target is the larger number
             // although the plane turns down towards it, so a plain less-than test would end the
             // segment too early.
             s.heading = 20;
             s.headingRate = -1;
             s.targetHeading = 340;
             s.endCode = 9;
         }),
         3,
         {10, 0, 350, 340},
         4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's list outlives each case's plane, so it must be emptied or the count below
        // would include the code of the case before.
        motions.clear();
        std::unique_ptr<RecordingPlane> plane = Flying({c.segment});
        for (size_t step = 1; step <= c.values.size(); ++step) {
            plane->Step();
            const XPoint place = plane->GetPlace();
            const int32_t value = c.axis == 0   ? place.x
                                  : c.axis == 1 ? place.y
                                  : c.axis == 2 ? plane->GetDepth()
                                                : plane->GetHeading();
            EXPECT_EQ(value, c.values[step - 1]) << "step " << step;
            // In every case the end step is also the last one listed, so the list must stay empty
            // until then and hold a single code at the end.
            EXPECT_EQ(motions.size(), step == c.endStep ? 1u : 0u) << "step " << step;
            if (step == c.endStep) {
                EXPECT_EQ(motions.front(), std::make_pair(9, 0));
            }
        }
    }
}

// Scale falls with distance from 5.0 at depth 0 to about 0.347 at 480, is capped at 5.0, and
// ignores the sign of the depth.
TEST_F(PlaneAnimationTest, DepthGivesScaleAndOrderAndTheHeadingPicksTheSprite) {
    EXPECT_EQ(PlaneAnimation::ScaleForDepth(0), XFixed(5));
    EXPECT_NEAR(PlaneAnimation::ScaleForDepth(200).ToFloat(), 2.0, 0.001);
    EXPECT_NEAR(PlaneAnimation::ScaleForDepth(480).ToFloat(), 0.347, 0.001);
    EXPECT_EQ(PlaneAnimation::ScaleForDepth(1), XFixed(5)) << "kept to 5.0";
    EXPECT_EQ(PlaneAnimation::ScaleForDepth(-200), PlaneAnimation::ScaleForDepth(200));

    PutPlaneSprites(kPlaneSpriteBase[3], {0, 2});
    struct Case {
        int16_t heading;
        int16_t bank;
        int16_t pitch;
        int16_t z;
        int32_t sprite;
    };
    // The sprite id is 650000 + 1000 * bank + heading, with the heading taken down to a multiple
    // of ten, so 355 gives 650350. With the image bank left at its default of 9, a pitch of 10
    // picks bank 2, hence 652000.
    for (const Case &c : {Case{90, 0, -1, 200, 650090}, Case{355, 0, -1, 480, 650350},
                          Case{0, 9, 10, 100, 652000}, Case{270, 2, -1, 0, 652270}}) {
        SCOPED_TRACE(c.sprite);
        // Capturing `c` by reference is fine because Segment runs the callback before it returns.
        std::unique_ptr<RecordingPlane> plane = Flying({Segment([&](PathSegment &s) {
                                                           s.position = {320, 200, c.z};
                                                           s.heading = c.heading;
                                                           s.imageBank = c.bank;
                                                           s.pitch = c.pitch;
                                                       })},
                                                       3);
        plane->Step();
        EXPECT_EQ(plane->GetSpriteID(), c.sprite);
        // Nearer planes get the higher order: depth 200 gives 1300, depth 480 gives 1020.
        EXPECT_EQ(plane->GetOrder(), 1500 - c.z);
        EXPECT_EQ(plane->GetScale(), PlaneAnimation::ScaleForDepth(c.z));
        // The scaled frame is centred on the plane's place.
        const XRect bounds = plane->GetBoundsRect();
        // Halving the sum of two integer edges can lose half a pixel, so one pixel of difference
        // is allowed.
        EXPECT_LE(std::abs((bounds.left + bounds.right) / 2 - 320), 1);
        EXPECT_LE(std::abs((bounds.top + bounds.bottom) / 2 - 200), 1);
    }
}

// The same three records are written and read back in both byte orders: one untouched, one with
// ordinary values, one with values out of range.
TEST_F(PlaneAnimationTest, AspRecordsReadInEitherByteOrderWithDamageContained) {
    const PathSegment fresh;
    const PathSegment moving = Segment([](PathSegment &s) {
        s.position = {700, 125, 480};
        // The records hold fixed-point values as whole thousandths: -4 is stored as -4000, a
        // quarter as 250, 0.125 as 125. These values must come back exactly equal, not just close.
        s.velocity = {XFixed(-4), kFixedQuarter, -kFixedHalf};
        s.acceleration = {kFixedZero, kFixedZero, XFixed(0.125)};
        s.target = {100, -1, 300};
        s.heading = 270;
        s.headingRate = -1;
        s.targetHeading = 180;
        s.imageBank = 2;
        s.pitch = 10;
        s.animate = true;
        s.startCode = 16;
        s.endCode = 3;
    });
    // Bank 12 and codes 40 and 17 are outside what is accepted, while code 16 in the record above
    // is kept. A bad field falls back to 0 by itself and the record still counts.
    const PathSegment damaged = Segment([](PathSegment &s) {
        s.imageBank = 12;
        s.startCode = 40;
        s.endCode = 17;
    });
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        fetcher_->Put(kAsp, 690001, AspBytes({fresh, moving, damaged}, bigEndian));
        FlightPath path(690001);
        path.Load();
        // An assertion, since the lines below index all three segments.
        ASSERT_EQ(path.GetSegments().size(), 3u);
        const PathSegment &a = path.GetSegments()[0];
        EXPECT_EQ(a.position, fresh.position);
        EXPECT_EQ(a.velocity, fresh.velocity) << "999.0 kept as the sentinel";
        EXPECT_EQ(a.headingRate, 99);
        EXPECT_EQ(a.imageBank, 9);
        const PathSegment &b = path.GetSegments()[1];
        EXPECT_EQ(b.position, moving.position);
        EXPECT_EQ(b.velocity, moving.velocity);
        EXPECT_EQ(b.acceleration, moving.acceleration);
        EXPECT_EQ(b.target, moving.target);
        EXPECT_EQ(b.heading, 270);
        EXPECT_EQ(b.targetHeading, 180);
        EXPECT_EQ(b.pitch, 10);
        EXPECT_TRUE(b.animate);
        EXPECT_EQ(b.startCode, 16);
        EXPECT_EQ(b.endCode, 3);
        const PathSegment &c = path.GetSegments()[2];
        EXPECT_EQ(c.imageBank, 0) << "bank 12 reads as 0";
        EXPECT_EQ(c.startCode, 0);
        EXPECT_EQ(c.endCode, 0) << "code 17 reads as 0";
    }
}

TEST_F(PlaneAnimationTest, ACutOrMissingPathEndsQuietlyAndTheStepGoesOn) {
    const std::vector<std::string> &log = debugLog;
    const PathSegment ends = Segment([](PathSegment &s) {
        s.position = {300, 100, 200};
        s.endCode = 5;
    });
    // Two records make 4 + 2 * 52 = 108 bytes. Dropping 10 leaves the second with 42 of its 52, so
    // just the first is read and one line is logged.
    fetcher_->Put(kAsp, 690002, AspBytes({ends, ends}, true, 10));
    FlightPath cut(690002);
    cut.Load();
    EXPECT_EQ(cut.GetSegments().size(), 1u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("690002"), std::string::npos);

    // A header too short to read, a missing resource, and a looping path that read empty.
    fetcher_->Put(kAsp, 690003, std::string("\0", 1));
    std::unique_ptr<RecordingPlane> plane = MakePlane(0);
    plane->SetStepping(true);
    // An endless path with no segments has nothing to give. The queue has to pass it over, or the
    // plane would never get to 690002 behind it.
    plane->QueuePath(690003, FlightPath::kForever);
    plane->QueuePath(690004, FlightPath::kForever);
    plane->QueuePath(690002, 1);
    EXPECT_NO_THROW({
        for (int i = 0; i < 3; ++i) {
            plane->Step();
        }
    });
    // This place comes from the one whole record of 690002, which shows that both empty paths were
    // skipped within three steps.
    EXPECT_EQ(plane->GetPlace(), XPoint(300, 100));
    ASSERT_NE(plane->GetPaths().GetCurrent(), nullptr);
    EXPECT_EQ(plane->GetPaths().GetCurrent()->GetId(), 690002);
    // Each empty path is tried again when its turn comes.
    EXPECT_EQ(log.size(), 6u);
}

// Drives the queue without a plane, using end codes as labels to show which segment came out.
TEST_F(PlaneAnimationTest, APathForEverRepeatsUntilTheLoopIsBroken) {
    const PathSegment one = Segment([](PathSegment &s) { s.endCode = 1; });
    const PathSegment two = Segment([](PathSegment &s) { s.endCode = 2; });
    PutPath(690010, {one, two});
    PutPath(690011, {Segment([](PathSegment &s) { s.endCode = 11; })});
    FlightPathQueue queue;
    queue.QueuePath(std::make_unique<FlightPath>(690010, FlightPath::kForever));
    queue.QueuePath(std::make_unique<FlightPath>(690011, 2));
    std::vector<int32_t> codes;
    // Seven draws from a two-segment loop stop in the middle of a round, so the break below
    // happens with segment 2 still to come.
    for (int i = 0; i < 7; ++i) {
        codes.push_back(queue.NextSegment()->endCode);
    }
    EXPECT_EQ(codes, (std::vector<int32_t>{1, 2, 1, 2, 1, 2, 1}));
    // Breaking the loop does not cut the round short: segment 2 is still given, then 690011 plays
    // its two times and the queue runs dry.
    queue.BreakLoop();
    codes.clear();
    while (std::optional<PathSegment> next = queue.NextSegment()) {
        codes.push_back(next->endCode);
    }
    EXPECT_EQ(codes, (std::vector<int32_t>{2, 11, 11})) << "the loop ends; two plays follow";

    queue.QueuePath(std::make_unique<FlightPath>(690010, FlightPath::kForever));
    EXPECT_TRUE(queue.NextSegment().has_value());
    // Clearing, unlike breaking the loop, drops the current path at once, even part way through an
    // endless one.
    queue.Clear();
    EXPECT_FALSE(queue.NextSegment().has_value());
}

// With true, BreakLoop does not wait for the running segment to end, which here would never happen
// because it has no target.
TEST_F(PlaneAnimationTest, BreakLoopGoingOnStartsTheNextSegmentAndReportsTheEnd) {
    PutPath(690100, {Segment([](PathSegment &s) {
                s.velocity = {kFixedOne, kFixedZero, kFixedZero};
                s.endCode = 3;
            })});
    PutPath(690102, {Segment([](PathSegment &s) {
                s.startCode = 4;
                s.position = {10, 20, 30};
            })});
    std::unique_ptr<RecordingPlane> plane = MakePlane(0);
    plane->SetStepping(true);
    plane->QueuePath(690100, FlightPath::kForever);
    plane->QueuePath(690102, 1);
    for (int i = 0; i < 5; ++i) {
        plane->Step();
    }
    EXPECT_TRUE(motions.empty()) << "the run-up has no target: it runs on";
    plane->BreakLoop(true);
    // No step is taken after the break. The new segment's start code 4 is reported before the end
    // code 3 of the one left behind, and its position already applies.
    EXPECT_EQ(motions, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {3, 0}}));
    EXPECT_EQ(plane->GetPlace(), XPoint(10, 20));
}

TEST_F(PlaneAnimationTest, AThirdPlaneInAFullLevelGetsNoCirclingPath) {
    std::vector<std::unique_ptr<RecordingPlane>> planes;
    for (int32_t p = 0; p < 3; ++p) {
        planes.push_back(MakePlane(p));
        // Event 10 asks for a place in a level counted from 1, while GetLevel counts from 0: level
        // 2 here is GetLevel(1) below. Two planes fill it.
        planes.back()->OnPlaneEvent(10, 2);
    }
    EXPECT_EQ(Queued(*planes[0]),
              (std::vector<std::pair<int32_t, int32_t>>{{690600, 1}, {690601, 999}}));
    EXPECT_EQ(Queued(*planes[1]),
              (std::vector<std::pair<int32_t, int32_t>>{{690610, 1}, {690611, 999}}));
    // The plane without a slot waits at a fixed place with no path, but keeps stepping in motion
    // 15.
    EXPECT_TRUE(Queued(*planes[2]).empty());
    EXPECT_EQ(slots_.GetLevel(1).count, 2);
    EXPECT_EQ(planes[2]->GetPlace(), XPoint(700, 75));
    EXPECT_EQ(planes[2]->GetDepth(), 480);
    EXPECT_EQ(planes[2]->GetMotion(), 15);
    EXPECT_TRUE(planes[2]->IsStepping());

    // Leaving clears the plane's paths for the way out, which is the same from every slot.
    planes[1]->SetMotion(16);
    EXPECT_EQ(Queued(*planes[1]), (std::vector<std::pair<int32_t, int32_t>>{{690503, 1}}));
    EXPECT_EQ(slots_.GetLevel(1).count, 1);
    // Rejoining after a trick takes the free slot with its entry path.
    planes[2]->SetMotion(14);
    EXPECT_EQ(Queued(*planes[2]),
              (std::vector<std::pair<int32_t, int32_t>>{{690612, 1}, {690610, 1}, {690611, 999}}));
    // A plane deleted in its slot leaves no pointer behind.
    planes[0].reset();
    EXPECT_EQ(slots_.GetLevel(1).count, 1);
}

TEST_F(PlaneAnimationTest, ALevelChangeQueuesTheWayFromLevelToLevel) {
    struct Case {
        int32_t plane;
        int32_t from;
        int32_t to;
        int32_t state;
        std::vector<int32_t> paths;
    };
    // State 11 starts from the ground and state 13 from a level. In the level cases 690503 comes
    // first, then 690800 + 10 * (from - 1): leaving level 3 gives 690820. Every route ends with
    // 690850.
    const std::vector<Case> cases = {
        {0, 0, 2, 11, {690099, 690101, 690100, 690102, 690830, 690802, 690850}},
        {3, 0, 1, 11, {690098, 690101, 690100, 690102, 690830, 690801, 690850}},
        // A plane still in its slot leaves it first.
        {1, 3, 1, 13, {690503, 690820, 690822, 690850}},
        {2, 1, 3, 13, {690503, 690800, 690812, 690850}},
        {4, 2, 0, 13, {690503, 690810, 690822, 690850}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        std::unique_ptr<RecordingPlane> plane = MakePlane(c.plane);
        // Level 0 is the ground and has no slots, so just the planes starting higher are first
        // sent into one.
        if (c.from > 0) {
            plane->OnPlaneEvent(10, c.from);
        }
        // Event 2 names the level wanted and event 3 sets the change going, so they must come in
        // this order.
        plane->OnPlaneEvent(2, c.to);
        plane->OnPlaneEvent(3, c.state);
        std::vector<int32_t> ids;
        for (const auto &[id, plays] : Queued(*plane)) {
            ids.push_back(id);
        }
        EXPECT_EQ(ids, c.paths);
        // The new level counts from the moment the paths are queued, not from arrival, and the
        // pending level is used up.
        EXPECT_EQ(plane->GetLevel(), c.to);
        EXPECT_EQ(plane->GetPendingLevel(), PlaneAnimation::kNone);
        EXPECT_EQ(slots_.GetLevel(0).count + slots_.GetLevel(1).count + slots_.GetLevel(2).count,
                  0);
    }
}

// The test repeats the plane's random draws from the same seed and works out the path, bank and
// sounds they must lead to. It relies on the number, order and ranges of the draws, so a change to
// any of them in the plane must be made here too.
TEST_F(PlaneAnimationTest, TricksFollowTheSeededDraws) {
    struct Case {
        int32_t trick;
        int32_t bank;  // bank with o = 0; o adds one except for trick 4
        int32_t sound; // plane sound
        int32_t engine;
        int32_t path; // path with o = 0 (and the first of trick 1's pairs)
    };
    const std::vector<Case> cases = {
        {0, 6, 4, 1, 690019}, {1, 4, 5, 1, 690015}, {2, 6, 6, 1, 690028},  {3, 6, 7, 2, 690023},
        {4, 8, 8, 2, 690025}, {5, 4, 9, 2, 690013}, {6, 6, 10, 3, 690011}, {7, 4, 11, 2, 690021}};
    for (int32_t seed = 1; seed <= 6; ++seed) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " trick " << c.trick);
            RandomSeed(seed);
            const int32_t o = Random(1000) > 499 ? 1 : 0;
            // Just tricks 1 and 4 draw a second time, and with different ranges.
            const int32_t second = c.trick == 1 ? Random(1000) : (c.trick == 4 ? Random(112) : 0);
            int32_t path = c.path + o;
            // Trick 1 has two pairs of paths: a second draw below 500 gives 690015 + o, otherwise
            // 690017 + o. For trick 4, a draw that is a multiple of 11, such as 22, gives 690027
            // whatever o is.
            if (c.trick == 1 && second >= 500) {
                path = 690017 + o;
            } else if (c.trick == 4 && second % 11 == 0) {
                path = 690027;
            }
            const int32_t bank = c.trick == 4 ? 8 : c.bank + o;

            std::unique_ptr<RecordingPlane> plane = MakePlane(0);
            plane->OnPlaneEvent(8, c.trick);
            // Seeded again right before the trick starts, so that the plane's first draw matches
            // the first one made above.
            RandomSeed(seed);
            plane->SetMotion(17);
            ASSERT_EQ(Queued(*plane).size(), 1u);
            EXPECT_EQ(Queued(*plane)[0], std::make_pair(path, 1));
            EXPECT_EQ(plane->GetSounds().GetSlot(0), c.sound);
            EXPECT_EQ(plane->GetSounds().GetSlot(1), 2);
            EXPECT_EQ(plane->GetEngineSoundOwed(), c.engine);
            EXPECT_EQ(plane->IsDiving(), c.trick == 3 && o == 0);
            // One sprite for each ten degrees of heading, 0 to 350, all in the trick's bank. Trick
            // 0 with o = 1 uses bank 7, so the queue runs from 647000 to 647350.
            ASSERT_EQ(plane->GetPreloadQueue().size(), 36u);
            EXPECT_EQ(plane->GetPreloadQueue().front(), 640000 + 1000 * bank);
            EXPECT_EQ(plane->GetPreloadQueue().back(), 640000 + 1000 * bank + 350);
            EXPECT_TRUE(plane->IsStepping());
        }
    }
    // The mixed trick draws one of six.
    std::set<int32_t> mixed;
    // Sixty seeds give each of the six paths a chance to turn up. Comparing whole sets also
    // catches a path that does not belong.
    for (int32_t seed = 1; seed <= 60; ++seed) {
        std::unique_ptr<RecordingPlane> plane = MakePlane(0);
        plane->OnPlaneEvent(8, 8);
        RandomSeed(seed);
        plane->SetMotion(17);
        mixed.insert(Queued(*plane)[0].first);
    }
    EXPECT_EQ(mixed, (std::set<int32_t>{690031, 690032, 690030, 690050, 690008, 690007}));
}

TEST_F(PlaneAnimationTest, SpritesLoadBeforeTheMoveAndSoundsWaitTheirTurn) {
    // The segment sets no position, so the plane moves on from its home place and the first move
    // can be measured against it.
    PutPath(690099, {Segment([](PathSegment &s) {
                s.velocity = {XFixed(-4), kFixedZero, kFixedZero};
            })});
    std::unique_ptr<RecordingPlane> plane = MakePlane(2);
    plane->OnPlaneEvent(2, 1);
    plane->OnPlaneEvent(3, 11);
    EXPECT_EQ(plane->sounds, (std::vector<std::pair<int32_t, bool>>{{0, true}}));
    ASSERT_FALSE(plane->GetPreloadQueue().empty());
    EXPECT_EQ(plane->GetPreloadQueue().front(), 620180) << "bank 0 from the home heading";
    EXPECT_EQ(plane->GetPreloadQueue().back(), 620270);
    const XPoint home = plane->GetPlace();
    plane->Step();
    EXPECT_TRUE(plane->GetPreloadQueue().empty());
    EXPECT_EQ(plane->GetPlace(), home) << "a step that loads does not move";
    plane->Step();
    EXPECT_EQ(plane->GetPlace(), home + XPoint(-4, 0));

    // A trick's own sound plays first; the engine drone follows once no channel plays.
    plane->sounds.clear();
    plane->OnPlaneEvent(8, 5);
    plane->SetMotion(17);
    plane->Step(); // loads the trick's images
    EXPECT_TRUE(plane->sounds.empty());
    // Two steps, because the trick's sound 9 and the drone 2 do not start in the same one. Each
    // slot goes back to 0 once its sound has been played.
    plane->Step();
    plane->Step();
    EXPECT_EQ(plane->sounds, (std::vector<std::pair<int32_t, bool>>{{9, false}, {2, false}}));
    EXPECT_EQ(plane->GetSounds().GetSlot(0), 0);
    EXPECT_EQ(plane->GetSounds().GetSlot(1), 0);

    plane->sounds.clear();
    // Motion 1 ends the flight at once: the plane is back at its home place and stops stepping,
    // with no path to fly there.
    plane->SetMotion(1);
    EXPECT_EQ(plane->sounds, (std::vector<std::pair<int32_t, bool>>{{600162, false}}));
    EXPECT_EQ(plane->GetPlace(), home);
    EXPECT_FALSE(plane->IsStepping());
}

// An even plane parks by rolling left to its place, turning round to 0 and on to its home
// heading, then rolling up; with a home heading of 0 (plane 0's) there is no turn left to make,
// and the plane must still park and report code 14.
TEST_F(PlaneAnimationTest, AnEvenPlaneParksWhateverItsHomeHeading) {
    for (const int32_t homeHeading : {0, 20}) {
        SCOPED_TRACE(homeHeading);
        // The stepping loop below runs only while this list is empty; a code left from the first
        // heading would keep the second plane from moving at all.
        motions.clear();
        std::unique_ptr<RecordingPlane> plane = MakePlane(0, {200, 300}, 200, homeHeading);
        // A one-step segment, 180 to 190, that puts the plane 60 pixels right of its home and 20
        // below it, so that parking has some way to go.
        auto start = std::make_unique<FlightPath>(0, 1);
        start->Append(Segment([](PathSegment &s) {
            s.position = {260, 320, 200};
            s.heading = 180;
            s.headingRate = 1;
            s.targetHeading = 190;
        }));
        plane->QueuePath(std::move(start));
        plane->QueuePath(plane->MakeParkingPath());
        plane->SetMotion(19);
        plane->SetStepping(true);
        // The limit makes a plane that never reports fail the check below instead of hanging the
        // test.
        for (int32_t i = 0; i < 500 && motions.empty(); ++i) {
            plane->Step();
        }
        EXPECT_EQ(motions, (std::vector<std::pair<int32_t, int32_t>>{{14, 0}}));
        // Place and heading are checked one step after the code is reported.
        plane->Step();
        EXPECT_EQ(plane->GetPlace(), XPoint(200, 300));
        EXPECT_EQ(plane->GetHeading(), homeHeading);
    }
}

TEST_F(PlaneAnimationTest, APlaneDrawsAboveTheGroundLineAndADiveAboveTheHorizon) {
    // Bank 0 serves the plain flight and bank 6 the dive, which is trick 3 with its first draw at
    // 499 or less.
    PutPlaneSprites(kPlaneSpriteBase[0], {0, 6});
    // Looks for a seed whose first draw makes trick 3 a dive, so the test does not depend on what
    // a particular seed yields.
    int32_t diveSeed = 1;
    while (true) {
        RandomSeed(diveSeed);
        if (Random(1000) <= 499) {
            break;
        }
        ++diveSeed;
    }
    for (bool dive : {false, true}) {
        SCOPED_TRACE(dive ? "diving" : "flying");
        std::unique_ptr<RecordingPlane> plane = Flying({Segment([](PathSegment &s) {
            // At depth 200 the scale is 2.0, so the 16-pixel-high sprite covers about 294 to 326
            // around 310. The samples at 298 and 305 both fall on it.
            s.position = {320, 310, 200};
            s.heading = 0;
        })});
        if (dive) {
            plane->OnPlaneEvent(8, 3);
            RandomSeed(diveSeed);
            plane->SetMotion(17);
            ASSERT_TRUE(plane->IsDiving());
            plane->Step(); // loads
        }
        plane->Step();
        // The screen has to be redrawn before its pixels are read.
        pane_->FlushDamage();
        const uint8_t below = pixeltest::PixelAt(Screen(), 320, 330);
        const uint8_t under = pixeltest::PixelAt(Screen(), 320, 305);
        const uint8_t above = pixeltest::PixelAt(Screen(), 320, 298);
        EXPECT_EQ(below, 40) << "nothing below the ground line";
        EXPECT_NE(above, 40);
        // Colour 40 is the backdrop. At 305 the flying plane shows and the diving one is already
        // cut off, while at 298 both show, so the dive's limit lies between the two.
        EXPECT_EQ(under == 40, dive);
    }
}

} // namespace
