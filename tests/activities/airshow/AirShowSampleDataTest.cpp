// The sample archive holds everything the Air Show reads, each resource of the type asked for and
// readable by the game's own readers; its flight paths fly the plane state machine's roads to
// rest with the real engine, and every challenge can be won within its show.

#include "activities/airshow/dialogs/AHangarDialog.h"
#include "activities/airshow/dialogs/AHangarPlane.h"
#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/engine/APlaneState.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/files/ShowFile.h"
#include "activities/airshow/planes/FlightPath.h"
#include "activities/airshow/problems/AirShowProblem.h"
#include "activities/airshow/problems/AirShowProblemTable.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/airshow/schedule/TaskWords.h"
#include "framework/core/Random.h"
#include "framework/core/XLockable.h"
#include "framework/display/XSequenceAnimation.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "framework/sound/CSoundData.h"
#include "game/TMediaHost.h"
#include "game/TMediaSequence.h"
#include "tests/activities/airshow/AirGameTestSupport.h"
#include "tests/activities/airshow/PlaneScene.h"
#include "tests/framework/media/SampleArchiveTest.h"
#include "tests/support/IconContrast.h"
#include "tests/support/TestClock.h"
#include "text/CTextBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace planetest;

constexpr uint32_t kPcx = MakeFourCharCode("PCX ");
constexpr uint32_t kMsr = MakeFourCharCode("MSR ");
constexpr uint32_t kPal = MakeFourCharCode("PAL ");
constexpr uint32_t kShow = MakeFourCharCode("ASS ");
constexpr uint32_t kAltitude = AGameCommand::CmdAltitude;
constexpr uint32_t kRefuel = AGameCommand::CmdRefuel;
constexpr uint32_t kTrick = AGameCommand::CmdTrick;

std::vector<int32_t> Range(int32_t first, int32_t last, int32_t step = 1) {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; id += step) {
        ids.push_back(id);
    }
    return ids;
}

void Append(std::vector<int32_t> &to, const std::vector<int32_t> &more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The pictures the Air Show's pane, dialogs, planes and hangar name.
std::vector<int32_t> AirShowPictures() {
    std::vector<int32_t> ids = {600000, 600125, 600130, 600150, 600200, 600360, 600112, 690112,
                                690212, 600016, 600322, 690404,
                                // the challenge sign, which is the clue counter's face
                                600009, 600123, 600124, 688888};
    Append(ids, Range(600001, 600008));
    for (int32_t id :
         {600012, 600013, 600014, 600015, 600019, 600020, 600039, 600040, 600069, 600070,
          600076, 600077, 600078, 600079, 600080, 600081, 600083, 600084, 600085, 600086,
          600311, 600312, 600325, 600326, 600335, 600336, 600337, 600338, 600339, 600340,
          600341, 600343, 600344, 600345, 600353, 600361, 600362, 600363}) {
        ids.push_back(id);
    }
    Append(ids, Range(600021, 600038));
    Append(ids, Range(600041, 600067));
    Append(ids, Range(600115, 600122));
    Append(ids, Range(600132, 600135));
    Append(ids, Range(600151, 600159));
    // the flight log's header, trays, buttons and tiles (600239, 600240 and 600247-600249 are
    // named by nothing)
    Append(ids, Range(600201, 600238));
    Append(ids, Range(600241, 600246));
    Append(ids, Range(600250, 600294));
    Append(ids, Range(600300, 600309));
    Append(ids, Range(600347, 600352));
    Append(ids, Range(690399, 690403));
    Append(ids, Range(690500, 690509));
    Append(ids, Range(691000, 691010));
    // Every plane at every image bank a path or trick uses, and the hangar's turning sets.
    for (int32_t base : {640000, 610000, 620000, 650000, 630000, 660000}) {
        for (int32_t bank = 0; bank <= 8; ++bank) {
            Append(ids, Range(base + 1000 * bank, base + 1000 * bank + 350, 10));
        }
        Append(ids, Range(base + 9000, base + 9350, 10));
    }
    return ids;
}

// The sounds the pane, the dialogs, the planes and the speech queue play.
std::vector<int32_t> AirShowSounds() {
    std::vector<int32_t> ids = {600010, 600011, 600014, 600015, 600300};
    Append(ids, Range(600059, 600154)); // the planes' own sounds
    Append(ids, Range(600160, 600165));
    Append(ids, Range(600176, 600180));
    Append(ids, Range(600189, 600193));
    Append(ids, Range(600203, 600208));
    Append(ids, Range(690034, 690040));
    Append(ids, Range(690044, 690062));
    Append(ids, Range(690088, 690099));
    Append(ids, {690150, 690151});
    Append(ids, Range(699056, 699058));
    Append(ids, Range(870000, 870005));
    return ids;
}

const std::vector<int32_t> kMediaSequences = {690000, 690003, 690009, 690010, 690011,
                                              690012, 690013, 690021, 690030, 690072,
                                              690073, 690079, 690800, 690830, 600501};

// The flight paths, with the motion codes each reports when flown once on its own.
const std::map<int32_t, std::vector<int32_t>> &PathCodes() {
    static const std::map<int32_t, std::vector<int32_t>> codes = [] {
        std::map<int32_t, std::vector<int32_t>> c;
        for (int32_t id : {690098, 690099, 690102, 690830, 690200, 690201, 690202, 690801, 690802,
                           690803, 690811, 690812, 690821, 690822, 690823}) {
            c[id] = {};
        }
        c[690101] = {3};
        c[690200] = {16, 12};
        c[690850] = {7};
        c[690503] = {16};
        for (int32_t id : {690800, 690810, 690820}) {
            c[id] = {13};
        }
        for (int32_t level = 0; level < 3; ++level) {
            for (int32_t slot = 0; slot < 2; ++slot) {
                const int32_t base = 690500 + 100 * level + 10 * slot;
                c[base] = {};
                c[base + 1] = {};
                c[base + 2] = {1};
            }
        }
        for (int32_t id : {690007, 690008, 690050}) {
            c[id] = {7};
        }
        for (int32_t id : Range(690011, 690032)) {
            c[id] = {7};
        }
        return c;
    }();
    return codes;
}

class AirShowSampleDataTest : public SampleArchiveTest {
protected:
    static std::string Text(int32_t id) { return CTextBuffer(id).ToXString().CStr(); }
};

TEST_F(AirShowSampleDataTest, EveryResourceTheAirShowNamesIsThereWithItsType) {
    std::vector<std::string> missing;
    const auto need = [&](uint32_t type, int32_t id) { Need(missing, type, id); };
    need(kPal, 600000);
    for (int32_t id : AirShowPictures()) {
        need(kPcx, id);
    }
    for (int32_t id : AirShowSounds()) {
        need(kWaveSoundType, id);
    }
    for (int32_t id : Range(690000, 690002)) {
        need(kImaSoundType, id);
    }
    for (int32_t id : kMediaSequences) {
        need(kMsr, id);
    }
    for (const auto &[id, codes] : PathCodes()) {
        need(FlightPath::kResourceType, id);
    }
    need(FlightPath::kResourceType, 690100);
    for (int32_t id : Range(691000, 691004)) {
        need(kShow, id);
    }
    for (int32_t id : {691234, 691235, 691236, 691237, 691238, 699998, 699999}) {
        need(kTextType, id);
    }
    for (int32_t id : Range(691502, 691526)) {
        need(kTextType, id);
    }
    need(kTextType, 891000);
    need(kTextType, 891001);
    for (int32_t id : Range(692000, 692005)) {
        need(kTextType, id);
        need(kTextType, id + 10);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(AirShowSampleDataTest, PicturesSoundsAndMediaReadWithTheGamesReaders) {
    for (int32_t id : AirShowPictures()) {
        XSprite sprite(id);
        sprite.Preload();
        ASSERT_GT(sprite.GetSize().width, 0) << id;
    }
    for (int32_t id : {600000, 600125, 600360}) {
        EXPECT_EQ(XSprite(id).GetSize(), XSize(640, 480)) << id;
    }
    EXPECT_EQ(XSprite(600200).GetSize(), XSize(239, 365));
    EXPECT_EQ(XSprite(600150).GetSize(), XSize(96, 476));
    for (int32_t id : AirShowSounds()) {
        CSoundData sound(id);
        ASSERT_GT(sound.GetSize(), 44) << id;
    }
    for (int32_t id : kMediaSequences) {
        auto host = std::make_unique<XSequenceAnimation>(nullptr, 4);
        TMediaHost media(host.get(), 0);
        std::unique_ptr<TMediaSequence> sequence;
        ASSERT_NO_THROW(sequence = ReadMediaSequence(id, 0, &media)) << id;
        EXPECT_GT(sequence->GetGroupCount(), 0) << id;
    }
}

// The box around a picture's opaque pixels; empty when it has none.
XRect InkBounds(int32_t id) {
    XPixelMap map(id);
    XLocker lock(map);
    XRect ink(map.GetWidth(), map.GetHeight(), 0, 0);
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        const uint8_t *row = map.GetPixelAddress(0, y);
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            if (row[x] != 0) {
                ink = XRect(std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                            std::max(ink.bottom, y + 1));
            }
        }
    }
    return ink.left < ink.right ? ink : XRect();
}

// Every plane shows at every heading and bank, nose on and tail on too, whole: no ink on a
// sprite's edge, where the plane would go on and be cut off flat (a dive's raised tail fin);
// the hangar's turning frames, placed where the grown plane rests, lie whole inside the
// viewing window.
TEST_F(AirShowSampleDataTest, EveryPlaneSpriteShowsThePlaneAndTheHangarsTurnsInItsWindow) {
    std::vector<int32_t> blank;
    std::vector<int32_t> cut;
    int32_t sprites = 0;
    XRect window = AHangarPlane::kWindow;
    window.Offset(XPoint(-AHangarDialog::kRestingPlace.x, -AHangarDialog::kRestingPlace.y));
    for (int32_t base : {640000, 610000, 620000, 650000, 630000, 660000}) {
        for (int32_t bank = 0; bank <= 9; ++bank) {
            for (int32_t heading = 0; heading < 360; heading += 10) {
                const int32_t id = base + 1000 * bank + heading;
                const XRect ink = InkBounds(id);
                ++sprites;
                // No sprite may be blank; a plane that shows only a line or a dot is as good as
                // gone when the scene scales it down.
                if (ink.IsEmpty() || ink.Width() < 4 || ink.Height() < 4) {
                    blank.push_back(id);
                }
                if (bank == 9) {
                    EXPECT_EQ(ink.Intersect(window), ink) << id << " leaves the hangar's window";
                } else if (XRect inside(XPoint(0, 0), XSprite(id).GetSize());
                           ink.Intersect(inside.Inset(1, 1)) != ink) {
                    cut.push_back(id);
                }
            }
        }
    }
    EXPECT_EQ(sprites, 6 * 10 * 36);
    EXPECT_TRUE(blank.empty()) << blank.size() << " blank: " << ::testing::PrintToString(blank);
    EXPECT_TRUE(cut.empty()) << cut.size() << " cut by an edge: " << ::testing::PrintToString(cut);
}

TEST_F(AirShowSampleDataTest, TextsHoldTheWordsCaptionsAndNamesTheGameUses) {
    const TaskWords words;
    for (int32_t role = 0; role < TaskWords::kWordCount; ++role) {
        EXPECT_FALSE(words.Get(role).IsEmpty()) << "role " << role;
    }
    EXPECT_EQ(words.Get(TaskWords::kTrick0 + 6), XString("loop"));
    EXPECT_NE(Text(691236).find("%  "), std::string::npos) << "room for the points";
    EXPECT_EQ(Text(691236).find('%'), Text(691236).rfind('%'));
    // The saved shows' folder and extension are used as they are: one plain word each.
    for (int32_t id : {691237, 691238}) {
        const std::string text = Text(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(text.find_first_of("\r\n\t/\\.:"), std::string::npos) << id << ": " << text;
    }
}

// Plane 0-5's parking places, depths and headings, as the pane makes the planes.
struct Home {
    XPoint place;
    int32_t depth;
    int32_t heading;
};
constexpr std::array<Home, 6> kHomes{{{{400, 284}, 325, 0},
                                      {{431, 274}, 326, 10},
                                      {{456, 288}, 325, 10},
                                      {{483, 274}, 326, 10},
                                      {{512, 282}, 325, 20},
                                      {{540, 274}, 326, 20}}};

// The engine's owner, which hands the plane events on to the planes as the pane does.
// The grow slide's button shows its picture clear of its face, at rest and pressed (dimmed, it
// is meant to fade): the picture's edge stands at least 3:1 from the face round it.
TEST_F(AirShowSampleDataTest, TheLevelsButtonsPictureStandsOutFromItsFace) {
    for (const int32_t picture : {600016, 600322}) {
        EXPECT_GE(
            testsupport::IconEdgeContrast(picture, 600000, XRect(2, 2, 23, 25), XPoint(2, 12)), 3.0)
            << picture;
    }
}

class WiredOwner : public airtest::FakeOwner {
public:
    void OnPlaneEvent(int32_t event, int32_t plane, int32_t value, int32_t extra) override {
        if (event == 7) {
            FakeOwner::OnPlaneEvent(event, plane, value, extra);
        }
        if (plane >= 0 && plane < 6 && planes[static_cast<size_t>(plane)] != nullptr) {
            planes[static_cast<size_t>(plane)]->OnPlaneEvent(event, value);
        }
    }
    void OnEngineSignal(int32_t, int32_t) override {}
    std::array<PlaneAnimation *, 6> planes{};
};

// A command of a problem's solution or a scripted flight.
struct Order {
    std::vector<int32_t> planes;
    uint32_t kind;
    uint16_t arg;
};

AGameCommand ToCommand(const Order &order) {
    return airtest::Command(order.planes, order.kind, order.arg);
}

// The six planes of the sample archive flying with the real engine: the engine's plane events
// drive the animations, and the animations' motion codes go back to the engine.
class AirShowSampleFlightTest : public PlaneScene {
protected:
    void SetUp() override {
        PlaneScene::SetUp();
        for (int32_t p = 0; p < 6; ++p) {
            const Home &home = kHomes[static_cast<size_t>(p)];
            planes_[static_cast<size_t>(p)] = MakePlane(p, home.place, home.depth, home.heading);
            owner_.planes[static_cast<size_t>(p)] = planes_[static_cast<size_t>(p)].get();
        }
    }
    void TearDown() override {
        for (auto &plane : planes_) {
            plane.reset();
        }
        PlaneScene::TearDown();
    }
    void OnMotionDone(int32_t code, int32_t plane) override {
        PlaneScene::OnMotionDone(code, plane);
        game_.MotionDone(code, plane);
    }

    void Start(const airtest::Start &start) {
        airtest::StartAt(game_, owner_, start);
        slots_.Clear();
    }
    bool Queue(const Order &order) {
        for (int32_t plane : order.planes) {
            game_.AddPlaneToPending(plane);
        }
        return game_.AddCommand(order.kind, order.arg);
    }
    bool AtRest() {
        if (game_.GetQueue().PeekNext() != nullptr || !game_.GetInFlight().empty()) {
            return false;
        }
        for (int32_t p = 0; p < 6; ++p) {
            if (game_.GetPlane(p)->IsBusy()) {
                return false;
            }
        }
        return true;
    }
    // Ticks the engine and steps the planes until every command is flown and every plane is at
    // rest; false when that does not happen within the limit. Every sprite a plane shows must be
    // in the archive.
    bool FlyToRest(int32_t limit = 20000) {
        for (int32_t i = 0; i < limit; ++i) {
            game_.Fire();
            for (auto &plane : planes_) {
                plane->Step();
                const int32_t sprite = plane->GetSpriteID();
                if (sprite != 0 && FindResourceInChain(kPcx, sprite) == 0) {
                    missingSprites_.insert(sprite);
                }
            }
            if (AtRest()) {
                return true;
            }
        }
        return false;
    }
    // Where each plane's state machine and animation are, for messages.
    std::string Where() const {
        std::string text;
        for (int32_t p = 0; p < 6; ++p) {
            const PlaneAnimation &plane = *planes_[static_cast<size_t>(p)];
            text += "plane " + std::to_string(p) + ": state " +
                    std::to_string(game_.GetPlane(p)->GetState()) + ", level " +
                    std::to_string(game_.GetPlane(p)->GetLevel()) + ", motion " +
                    std::to_string(plane.GetMotion()) + ", at (" +
                    std::to_string(plane.GetPlace().x) + ", " + std::to_string(plane.GetPlace().y) +
                    "), path " +
                    std::to_string(plane.GetPaths().GetCurrent() != nullptr
                                       ? plane.GetPaths().GetCurrent()->GetId()
                                       : -1) +
                    "\n";
        }
        return text;
    }
    // A plane back on the ground rests in its parking place; one in the air circles in a slot.
    void ExpectRestingWhereTheEngineSays() {
        for (int32_t p = 0; p < 6; ++p) {
            SCOPED_TRACE(testing::Message() << "plane " << p);
            const PlaneAnimation &plane = *planes_[static_cast<size_t>(p)];
            const int32_t level = game_.GetPlane(p)->GetLevel();
            EXPECT_EQ(plane.GetLevel(), level);
            if (level == 0) {
                EXPECT_EQ(plane.GetPlace(), kHomes[static_cast<size_t>(p)].place);
                EXPECT_EQ(plane.GetPaths().GetCurrent(), nullptr);
            } else {
                const FlightPath *path = plane.GetPaths().GetCurrent();
                ASSERT_NE(path, nullptr);
                EXPECT_EQ(path->GetId() / 100, 6905 + level - 1) << path->GetId();
            }
        }
    }

    testsupport::TestClock clock_{1000};
    WiredOwner owner_;
    AirGame game_{&owner_};
    std::array<std::unique_ptr<RecordingPlane>, 6> planes_;
    std::set<int32_t> missingSprites_;
};

// Every path, flown once on its own from where the roads leave a plane, comes to its end and
// reports the codes the state machine expects of it; the run-up waits until it is let go.
TEST_F(AirShowSampleFlightTest, EveryPathEndsWithTheCodesItsRoadExpects) {
    for (const auto &[id, codes] : PathCodes()) {
        SCOPED_TRACE(id);
        motions.clear();
        std::unique_ptr<RecordingPlane> plane = MakePlane(1, {150, 262}, 330, 180);
        plane->SetMotion(15);
        plane->SetStepping(true);
        plane->QueuePath(id, 1);
        int32_t steps = 0;
        for (; steps < 3000 && (plane->GetPaths().GetCurrent() != nullptr ||
                                plane->GetPaths().GetQueuedCount() > 0 || plane->IsMoving());
             ++steps) {
            plane->Step();
        }
        EXPECT_LT(steps, 3000) << "the path never ends";
        std::vector<int32_t> reported;
        for (const auto &[code, who] : motions) {
            reported.push_back(code);
        }
        EXPECT_EQ(reported, codes);
    }
    std::unique_ptr<RecordingPlane> waiting = MakePlane(1, {150, 262}, 330, 180);
    waiting->SetMotion(15);
    waiting->SetStepping(true);
    waiting->QueuePath(690100, FlightPath::kForever);
    for (int32_t i = 0; i < 500; ++i) {
        waiting->Step();
    }
    ASSERT_NE(waiting->GetPaths().GetCurrent(), nullptr);
    EXPECT_EQ(waiting->GetPlace(), XPoint(150, 262)) << "the run-up stands still";
    EXPECT_TRUE(std::none_of(debugLog.begin(), debugLog.end(), [](const std::string &line) {
        return line.find("not read") != std::string::npos;
    })) << ::testing::PrintToString(debugLog);
}

// The roads of the plane state machine, flown with the real engine: take-offs to every level,
// climbs and descents in the air, every trick, landings and a refuel; each plane ends at rest,
// parked at home or circling in its level.
TEST_F(AirShowSampleFlightTest, EveryRoadFliesToRest) {
    Start(airtest::Start{{}, {}, false, {}});
    // Each batch is checked against where the planes are when it is queued, so a command that
    // needs the one before it waits for the next batch. An air level holds two planes, and no
    // plane may pass a full one.
    const std::vector<std::vector<Order>> batches = {
        {{{0, 1}, kAltitude, 1}, {{2, 3}, kAltitude, 2}, {{4}, kAltitude, 3}},
        {{{0}, kTrick, 0}, {{1}, kTrick, 1}, {{2}, kTrick, 2}, {{3}, kTrick, 3}, {{4}, kTrick, 4}},
        {{{0}, kTrick, 5}, {{1}, kTrick, 6}, {{2}, kTrick, 7}, {{3}, kTrick, 8}},
        {{{1}, kAltitude, 0}},    // land from level 1 (an odd plane)
        {{{2}, kAltitude, 1}},    // down one level
        {{{4}, kAltitude, 2}},    // down one level
        {{{3}, kAltitude, 3}},    // up one level
        {{{0}, kAltitude, 3}},    // up two levels
        {{{4}, kAltitude, 0}},    // land from level 2 (an even plane)
        {{{2}, kAltitude, 0}},    // land from level 1 (an even plane)
        {{{3}, kAltitude, 0}},    // land from level 3 (an odd plane)
        {{{0}, kAltitude, 0}},    // land from level 3 (plane 0)
        {{{5}, kRefuel, 0}},      //
        {{{1, 5}, kAltitude, 2}}, // a pair takes off together
        {{{1, 5}, kAltitude, 0}}, // and lands
    };
    for (size_t b = 0; b < batches.size(); ++b) {
        SCOPED_TRACE(testing::Message() << "batch " << b);
        RandomSeed(static_cast<int32_t>(7 + b));
        for (const Order &order : batches[b]) {
            ASSERT_TRUE(Queue(order)) << "command refused";
        }
        ASSERT_TRUE(FlyToRest()) << Where();
        ExpectRestingWhereTheEngineSays();
    }
    EXPECT_TRUE(missingSprites_.empty()) << ::testing::PrintToString(missingSprites_);
}

// With fuel counting, a trick that empties the tank ends in a forced landing, which the landing
// road brings home.
TEST_F(AirShowSampleFlightTest, AForcedLandingComesHome) {
    airtest::Start start;
    start.fuel = {10, 10, 10, 10, 10, 3};
    Start(start);
    ASSERT_TRUE(Queue({{5}, kAltitude, 1}));
    ASSERT_TRUE(FlyToRest()) << Where();
    ASSERT_TRUE(Queue({{5}, kTrick, 1}));
    ASSERT_TRUE(FlyToRest()) << Where();
    EXPECT_EQ(game_.GetPlane(5)->GetLevel(), 0);
    EXPECT_EQ(owner_.Named("plane"), (std::vector<airtest::Call>{{"plane", 7, 5, 0, 0}}))
        << "grounded for lack of fuel";
    ExpectRestingWhereTheEngineSays();
}

// Planes that start a challenge aloft join their slots and circle.
TEST_F(AirShowSampleFlightTest, PlanesStartingAloftCircleInTheirSlots) {
    airtest::Start start;
    start.levels = {1, 1, 2, 3, 0, 0};
    Start(start);
    for (int32_t i = 0; i < 400; ++i) {
        for (auto &plane : planes_) {
            plane->Step();
        }
    }
    ExpectRestingWhereTheEngineSays();
}

// The winning show of each challenge, by its text id.
const std::map<int32_t, std::vector<Order>> &Solutions() {
    static const std::map<int32_t, std::vector<Order>> solutions = {
        {695000, {{{0}, kAltitude, 1}}},
        {695001, {{{0}, kTrick, 0}}},
        {695002, {{{1}, kAltitude, 2}, {{2}, kAltitude, 1}}},
        {695003, {{{0}, kAltitude, 3}, {{2}, kAltitude, 1}}},
        {695005, {{{0}, kAltitude, 1}, {{0}, kTrick, 1}}},
        {695006, {{{2}, kRefuel, 0}, {{2}, kAltitude, 3}}},
        {695007, {{{3}, kTrick, 2}, {{5}, kTrick, 2}}},
        {695008, {{{0}, kTrick, 0}, {{1}, kTrick, 7}}},
        {695010, {{{0, 3}, kAltitude, 2}, {{4}, kAltitude, 1}, {{4}, kTrick, 5}}},
        {695011, {{{0, 1}, kAltitude, 2}, {{2}, kAltitude, 1}, {{2}, kTrick, 4}}},
        {695012, {{{5}, kAltitude, 1}, {{4}, kAltitude, 3}, {{4}, kTrick, 0}}},
        {695013, {{{2}, kTrick, 3}, {{5}, kAltitude, 1}, {{5}, kTrick, 8}}},
        {695015, {{{1}, kAltitude, 0}, {{1}, kRefuel, 0}, {{1}, kAltitude, 1}, {{1}, kTrick, 6}}},
        {695016,
         {{{0, 1}, kRefuel, 0}, {{0, 1}, kAltitude, 1}, {{0}, kTrick, 0}, {{1}, kTrick, 6}}},
        {695017,
         {{{2, 3}, kAltitude, 3},
          {{0, 1}, kAltitude, 2},
          {{4, 5}, kAltitude, 1},
          {{0}, kTrick, 8}}},
        {695018,
         {{{3}, kAltitude, 0},
          {{3}, kRefuel, 0},
          {{3}, kAltitude, 3},
          {{3}, kTrick, 5},
          {{4}, kTrick, 1}}},
    };
    return solutions;
}

class AirShowSampleProblemTest : public AirShowSampleDataTest {
protected:
    void SetUp() override {
        AirShowSampleDataTest::SetUp();
        platform::SetDebugLogSink([](std::string_view) {});
    }
    void TearDown() override {
        platform::SetDebugLogSink(nullptr);
        AirShowSampleDataTest::TearDown();
    }
    // The problem of the text, started on a fresh engine.
    void StartProblem(AirShowProblem &problem, int32_t id) {
        problem.Parse(CTextBuffer(id));
        owner_.mode = problem.IsScored() ? 2 : ATaskList::kEveryTask;
        game_ = std::make_unique<AirGame>(&owner_);
        game_->StartProblem(problem);
        owner_.calls.clear();
    }
    // Applies the commands at once, as a loaded show is; true when the challenge is won.
    bool Solves(const std::vector<AGameCommand> &commands) {
        game_->SetState(AirGame::kFillingQueue);
        for (const AGameCommand &command : commands) {
            game_->GetQueue().Append(command);
        }
        game_->SetState(AirGame::kApplyingShow);
        const std::vector<airtest::Call> ended = owner_.Named("ended");
        return ended.size() == 1 && ended[0].a == 1;
    }
    std::vector<int32_t> Refused() const {
        std::vector<int32_t> rows;
        const std::vector<AGameCommand> commands = game_->GetQueue().GetCommands();
        for (size_t i = 0; i < commands.size(); ++i) {
            if (commands[i].IsFailed()) {
                rows.push_back(static_cast<int32_t>(i));
            }
        }
        return rows;
    }

    testsupport::TestClock clock_{1000};
    airtest::FakeOwner owner_;
    std::unique_ptr<AirGame> game_;
};

// The level table: twenty rows, review rows (-1 first) at rows 4, 9, 14 and 19 with enough
// candidates for the picks (three, fifteen on the last), and every id a problem text.
TEST_F(AirShowSampleProblemTest, TheLevelTableListsEveryProblemWithReviewsInPlace) {
    AirShowProblemTable table(699998, '\t');
    std::set<int32_t> listed;
    for (int32_t row = 0; row < 20; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        table.SelectRow(row);
        const std::vector<int32_t> ids(table.GetIds(), table.GetIds() + table.GetIdCount());
        ASSERT_FALSE(ids.empty());
        const bool review = row % 5 == 4;
        EXPECT_EQ(ids[0] == -1, review);
        if (review) {
            EXPECT_GE(ids.size() - 1, row == 19 ? 15u : 3u);
        }
        for (size_t i = review ? 1 : 0; i < ids.size(); ++i) {
            EXPECT_TRUE(Has(kTextType, ids[i])) << ids[i];
            if (!review) {
                listed.insert(ids[i]);
            }
        }
    }
    std::set<int32_t> solved;
    for (const auto &[id, orders] : Solutions()) {
        solved.insert(id);
    }
    EXPECT_EQ(listed, solved) << "every problem of a level has its solution below";
    // The review index maps each problem's number to its text.
    const std::string index = Text(699999);
    for (int32_t id : listed) {
        EXPECT_NE(index.find("\t" + std::to_string(id) + "\r\n"), std::string::npos) << id;
    }
}

// Each challenge parses, can be won within its show length, and its ready-made show loads and
// is accepted from the challenge's start.
TEST_F(AirShowSampleProblemTest, EveryChallengeIsWonWithinItsShow) {
    std::set<bool> fuel;
    std::set<bool> scored;
    bool aloft = false;
    for (const auto &[id, orders] : Solutions()) {
        SCOPED_TRACE(id);
        AirShowProblem problem;
        StartProblem(problem, id);
        ASSERT_GT(problem.GetTaskCount(), 0);
        ASSERT_GT(problem.GetShowLength(), 0);
        EXPECT_GT(problem.GetGoalCount(), 0);
        fuel.insert(problem.UsesFuel());
        scored.insert(problem.IsScored());
        for (int32_t p = 0; p < 6; ++p) {
            aloft = aloft || problem.GetLevel(p) > 0;
        }
        EXPECT_LE(orders.size(), problem.GetShowLength());
        std::vector<AGameCommand> commands;
        for (const Order &order : orders) {
            commands.push_back(ToCommand(order));
        }
        EXPECT_TRUE(Solves(commands)) << "refused rows " << ::testing::PrintToString(Refused());
        EXPECT_TRUE(Refused().empty()) << ::testing::PrintToString(Refused());

        if (problem.GetShowId() != 0) {
            ASSERT_TRUE(Has(kShow, problem.GetShowId()));
            StartProblem(problem, id);
            AGameCommandList show;
            ReadGameResource(show, problem.GetShowId());
            ASSERT_GT(show.GetCount(), 0);
            EXPECT_LE(show.GetCount(), problem.GetShowLength());
            Solves(show.GetCommands());
            EXPECT_TRUE(Refused().empty()) << "ready-made show " << problem.GetShowId();
        }
    }
    EXPECT_EQ(fuel, (std::set<bool>{false, true}));
    EXPECT_EQ(scored, (std::set<bool>{false, true}));
    EXPECT_TRUE(aloft);
}

// The challenges grow: from level to level the winning show never gets shorter, and the last
// level's takes more than twice the commands of the first's.
TEST_F(AirShowSampleProblemTest, ChallengesGrowFromLevelToLevel) {
    AirShowProblemTable table(699998, '\t');
    std::vector<size_t> lengths;
    for (int32_t row = 0; row < 20; ++row) {
        table.SelectRow(row);
        ASSERT_GT(table.GetIdCount(), 0) << "row " << row;
        if (table.GetIds()[0] == -1) {
            continue;
        }
        size_t shortest = SIZE_MAX;
        for (int32_t i = 0; i < table.GetIdCount(); ++i) {
            const auto solution = Solutions().find(table.GetIds()[i]);
            ASSERT_NE(solution, Solutions().end()) << table.GetIds()[i];
            shortest = std::min(shortest, solution->second.size());
        }
        if (!lengths.empty()) {
            EXPECT_GE(shortest, lengths.back()) << "row " << row;
        }
        lengths.push_back(shortest);
    }
    ASSERT_FALSE(lengths.empty());
    EXPECT_GT(lengths.back(), 2 * lengths.front()) << ::testing::PrintToString(lengths);
}

// The sample show flies from the explore start (every plane home, fuel full) without a refusal.
TEST_F(AirShowSampleProblemTest, TheSampleShowIsFlownWithoutARefusal) {
    game_ = std::make_unique<AirGame>(&owner_);
    game_->NewGame();
    AGameCommandList show;
    ReadGameResource(show, 691000);
    ASSERT_GE(show.GetCount(), 8);
    Solves(show.GetCommands());
    EXPECT_TRUE(Refused().empty()) << ::testing::PrintToString(Refused());
}

} // namespace
