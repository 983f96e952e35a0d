/*
 * Flies one plane of the scene. While sprites wait to be loaded, Step spends its ticks on them;
 * after that it turns, moves and projects the plane and takes the next path segment when a target
 * is reached. Events set a level, a trick or a motion, and SetMotion answers a motion by queueing
 * paths, sprites and sounds. Segment codes go to the owner through Report, while the shared slots
 * call back EnterSlot and LeaveSlot to queue circling paths or the way out. Step does nothing
 * until stepping_ is set, and Reset clears it.
 */
#include "activities/airshow/planes/PlaneAnimation.h"

#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/planes/LevelSlots.h"
#include "activities/airshow/planes/MAirFleet.h"
#include "framework/core/Random.h"
#include "framework/core/XStopWatch.h"
#include "framework/media/XSprite.h"
#include "framework/sound/XSound.h"

#include <algorithm>

namespace {

// Taxiing out and taking off; 690100 is the run-up, looped until the clearance comes.
constexpr int32_t kTaxiOddPath = 690098;
constexpr int32_t kTaxiEvenPath = 690099;
constexpr int32_t kRunUpPath = 690100;
constexpr int32_t kLineUpPath = 690101;
constexpr int32_t kTakeOffPath = 690102;
// Landing and rolling out.
constexpr int32_t kApproachPath = 690200;
constexpr int32_t kRollOutPath = 690201;
constexpr int32_t kEvenRollOutPath = 690202;
// Circling slots: + 100 x level index + 10 x slot; the leave path is the same for every slot.
constexpr int32_t kSlotJoinPath = 690500;
constexpr int32_t kSlotCirclePath = 690501;
constexpr int32_t kSlotEntryPath = 690502;
constexpr int32_t kSlotLeavePath = 690503;
// Level changes.
constexpr int32_t kLeaveLevelPath = 690800; // + 10 x (level - 1); the ground's is 690830
constexpr int32_t kLeaveGroundPath = 690830;
constexpr int32_t kClimbFromGroundPath = 690800; // + level
constexpr int32_t kClimbPath = 690810;           // + levels climbed
constexpr int32_t kDescendPath = 690820;         // + levels descended
constexpr int32_t kArrivePath = 690850;

constexpr int32_t kHomeSound = 600160;   // + plane
constexpr int32_t kRejoinSound = 600203; // + plane
constexpr int32_t kLastRelativeSound = 600000;

// The scale of z 0 and the ceiling of every scale.
constexpr XFixed kMaxScale{5};
constexpr XFixed kDepthScale{282.843};
// The even planes roll forward into their parking places.
constexpr XFixed kParkingRollDepthSpeed{1.4};

// What FlyTrick needs for one trick: the sprite bank to load, the sound to queue, the engine sound
// that JoinLevel plays later and the path to fly.
struct TrickMotion {
    int16_t bank;
    int16_t sound;
    int16_t engineSound;
    int32_t path;
};

// The mixed trick (8): six variants, one drawn at random.
constexpr std::array<TrickMotion, 6> kMixedTricks{{{6, 12, 2, 690031},
                                                   {7, 12, 2, 690032},
                                                   {8, 13, 3, 690030},
                                                   {1, 14, 3, 690050},
                                                   {7, 15, 3, 690008},
                                                   {8, 8, 3, 690007}}};

// Keeps the low 16 bits, so 40000 becomes -25536.
int16_t Wrap16(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

} // namespace

PlaneAnimation::PlaneAnimation(MAirFleet *owner, XAnimationLayer *layer, int32_t plane,
                               const XPoint &home, int32_t homeDepth, int32_t homeHeading)
    : XSpriteAnimation(layer), owner_(owner), plane_(std::clamp(plane, 0, kAirShowPlaneCount - 1)),
      home_(home), homeDepth_(Wrap16(homeDepth)), homeHeading_(Wrap16(homeHeading)) {
    // Reset comes first and the home place is stored after it. The heading is written directly,
    // not through SetHeading, so no sprite is chosen here.
    Reset(true);
    movement_.heading = homeHeading_;
    movement_.x = Wrap16(home_.x);
    movement_.y = Wrap16(home_.y);
    movement_.z = homeDepth_;
}

PlaneAnimation::~PlaneAnimation() {
    sounds_.Stop();
    paths_.Clear();
    preload_.clear();
    if (owner_ != nullptr) {
        // The slots hold a plain pointer to this plane, which would dangle if it stayed. No leave
        // path is asked for, as a dying plane must not queue one.
        owner_->GetLevelSlots().ReleaseSlot(this, false);
    }
}

// ---- Drawing ----

void PlaneAnimation::Draw(XDrawer &drawer, const XRect &clip) {
    // dive_ is set by one variant of trick 3 and widens or moves the drawing limit to the dive
    // area until JoinLevel or Reset clears it.
    const XRect &limit = dive_ ? kAirShowDiveRect : kAirShowSceneRect;
    const XRect drawn = clip.Intersect(limit);
    if (!drawn.IsEmpty()) {
        XSpriteAnimation::Draw(drawer, drawn);
    }
}

int32_t PlaneAnimation::SpriteForHeading(int32_t heading) const {
    // The integer division rounds down to one of 36 images, 10 degrees apart: heading 95 in bank 1
    // gives 95 x 36 / 360 = 9, so the base + 1000 + 90. The heading must be 0-359.
    return kPlaneSpriteBase[static_cast<size_t>(plane_)] + 1000 * imageBank_ +
           10 * (heading * 36 / 360);
}

XFixed PlaneAnimation::ScaleForDepth(int32_t z) {
    // The scale is the square of kDepthScale / z: about 2 at z 200 (1.414 squared), while z 100
    // gives 2.83 squared, about 8, and is held to 5. Depth 0 is handled apart, as it cannot be
    // divided by.
    if (z == 0) {
        return kMaxScale;
    }
    const XFixed ratio = kDepthScale / XFixed(static_cast<int16_t>(z));
    // Above 3 the square passes 5 anyway, and squaring it could leave 16.16.
    if (FixedAbs(ratio) > XFixed(3)) {
        return kMaxScale;
    }
    return std::clamp(ratio * ratio, kFixedZero, kMaxScale);
}

void PlaneAnimation::ChooseSprite() {
    if (!headingSet_) {
        return;
    }
    const int32_t id = SpriteForHeading(movement_.heading);
    // The sprite is set only when the id changes. Project follows because the plane is centred by
    // its frame size, which can differ between images.
    if (id != GetSpriteID()) {
        SetSpriteID(id);
        Project();
    }
}

void PlaneAnimation::SetHeading(int32_t heading) {
    // The second modulo brings negative headings into range: -10 becomes 350, and 360 becomes 0.
    // SpriteForHeading relies on this range.
    movement_.heading = static_cast<int16_t>(((heading % 360) + 360) % 360);
    headingSet_ = true;
    ChooseSprite();
}

void PlaneAnimation::Project() {
    const XFixed scale = ScaleForDepth(movement_.z);
    if (scale != scale_) {
        scale_ = scale;
        SetScale(scale_, scale_);
    }
    const XSize size = GetFrameSize();
    // The movement holds the plane's centre, so half the frame is taken off to get the top left
    // corner.
    MoveTo(XPoint(movement_.x - size.width / 2, movement_.y - size.height / 2));
    // A smaller z means a nearer, larger plane and gives a higher order: z 200 gives 1300, z 500
    // gives 1000.
    SetOrder(1500 - movement_.z);
}

// ---- Stepping ----

void PlaneAnimation::Step() {
    if (!stepping_) {
        return;
    }
    // Motion, waiting sounds and segments all hold still until the list is empty, so a plane does
    // not set off with its queued images half loaded.
    if (!preload_.empty()) {
        PreloadSome();
        return;
    }
    PlayWaitingSounds();
    // With no segment in progress the queue is asked again on each step, so a path queued while
    // the plane is idle starts here and moves in the same step.
    if (!moving_) {
        NextSegment();
    }
    bool ended = TurnStep();
    const bool reached = movement_.Move();
    Project();
    // Either a reached heading or a reached position ends the segment. Both the turn and the move
    // are carried out before the result is used.
    ended = reached || ended;
    if (ended) {
        NextSegment();
    }
}

void PlaneAnimation::PreloadSome() {
    // The waiting sounds are loaded once per batch of sprites; the flag is cleared again when the
    // batch is done.
    if (!soundsPreloaded_) {
        sounds_.PreloadWaiting();
        soundsPreloaded_ = true;
    }
    // The budget is two timer periods, or 100 ms without an owner. It is checked between sprites,
    // so one slow load can overrun it.
    const int32_t slice = 2 * (owner_ != nullptr ? owner_->GetStepPeriod() : 50);
    XStopWatch watch;
    while (!preload_.empty() && watch.GetElapsed() < slice) {
        PreloadSprite(preload_.front());
        preload_.pop_front();
    }
    if (preload_.empty()) {
        soundsPreloaded_ = false;
    }
}

bool PlaneAnimation::TurnStep() {
    bool reached = false;
    if (const std::optional<int32_t> next = movement_.NextHeading(reached)) {
        SetHeading(*next);
    }
    return reached;
}

// ---- Segments ----

void PlaneAnimation::Report(int32_t code) {
    if (code != 0 && owner_ != nullptr) {
        owner_->OnMotionDone(code, plane_);
    }
}

void PlaneAnimation::NextSegment() {
    // The old end code is saved and cleared first, because ApplySegment stores the next segment's
    // code in the same field. It is reported only after the next segment has been applied.
    const int32_t endCode = endCode_;
    endCode_ = 0;
    const std::optional<PathSegment> segment = paths_.NextSegment();
    if (segment) {
        ApplySegment(*segment);
    }
    Report(endCode);
    // motion_ is read after the report: if the report sends the plane home (motion 1), moving_
    // ends false even though a segment was taken.
    moving_ = segment.has_value() && motion_ != 1;
}

void PlaneAnimation::ApplySegment(const PathSegment &segment) {
    // The start code goes out before the segment changes anything on the plane.
    Report(segment.startCode);
    if (segment.imageBank != PathSegment::kNoBank) {
        imageBank_ = segment.imageBank;
    }
    movement_.Apply(segment);
    // This comes after the image bank and so wins over it when a segment sets both: pitch 10
    // selects bank 2.
    if (segment.pitch != PathSegment::kNoPitch) {
        if (segment.pitch == 0 || segment.pitch == 10 || segment.pitch == 20) {
            imageBank_ = static_cast<int16_t>(1 + segment.pitch / 10);
        }
    }
    endCode_ = segment.endCode;
    if (segment.heading != PathSegment::kNoHeading) {
        SetHeading(segment.heading);
    } else {
        // The bank may have changed without a heading, so the sprite still has to be chosen again.
        ChooseSprite();
    }
    // ChooseSprite projects only when the sprite changes, but the segment may also have moved the
    // plane.
    Project();
}

void PlaneAnimation::QueuePath(int32_t id, int32_t plays) {
    QueuePath(std::make_unique<FlightPath>(id, plays));
}

void PlaneAnimation::QueuePath(std::unique_ptr<FlightPath> path) {
    paths_.QueuePath(std::move(path));
}

void PlaneAnimation::BreakLoop(bool goOn) {
    // Only the repeats are dropped; segments left in the current play still run. With goOn the
    // present segment is also cut short, and its end code is reported now.
    paths_.BreakLoop();
    if (goOn) {
        NextSegment();
    }
}

void PlaneAnimation::PreloadImages(int32_t bank, int32_t from, int32_t to) {
    const int32_t base = kPlaneSpriteBase[static_cast<size_t>(plane_)] + 1000 * bank;
    // Both ends are included: 180 to 270 queues ten sprites. The start should be a multiple of 10
    // to match the ids of SpriteForHeading. Nothing is loaded here; Step does that.
    for (int32_t v = from; v <= to; v += 10) {
        preload_.push_back(base + v);
    }
}

// ---- Sounds ----

int32_t PlaneAnimation::PlaneSound(int32_t n) const {
    return PlaneSoundBase(plane_) + n;
}

void PlaneAnimation::PlayPlaneSound(int32_t id, bool loop) {
    // Ids up to 600000 count from the plane's own sound base, so 2 means its second sound; larger
    // ones, such as 600203, are used as they are.
    if (id <= kLastRelativeSound) {
        id = PlaneSound(id);
    }
    sounds_.Play(id, loop);
}

void PlaneAnimation::PlayWaitingSounds() {
    if (const std::optional<PlaneSounds::Due> due = sounds_.TakeDue()) {
        PlayPlaneSound(due->id, due->loop);
    }
}

// ---- Places and slots ----

void PlaneAnimation::Reset(bool stopSounds) {
    // motion_, imageBank_ and the circling slot are not touched. A caller that takes the plane off
    // its level must see to the slot itself.
    movement_.Halt();
    scale_ = kFixedOne;
    SetScale(kFixedOne, kFixedOne);
    paths_.Clear();
    preload_.clear();
    level_ = 0;
    pendingLevel_ = kNone;
    trick_ = kNone;
    endCode_ = 0;
    stepping_ = false;
    forced_ = false;
    dive_ = false;
    engineSound_ = 0;
    sounds_.Forget();
    soundsPreloaded_ = false;
    moving_ = false;
    if (stopSounds) {
        sounds_.Stop();
    }
}

void PlaneAnimation::PlaceAtHome(bool stopSounds) {
    Reset(stopSounds);
    // The bank is set before SetHeading, which picks the sprite from both.
    imageBank_ = 0;
    movement_.x = Wrap16(home_.x);
    movement_.y = Wrap16(home_.y);
    movement_.z = homeDepth_;
    SetHeading(homeHeading_);
    Project();
}

void PlaneAnimation::EnterSlot(int32_t levelIndex, int32_t slot, bool withEntryPath) {
    // Level index 2 and slot 1 give 210, so the circling path is 690501 + 210 = 690711.
    const int32_t offset = 100 * levelIndex + 10 * slot;
    if (withEntryPath) {
        PreloadImages(1, 180, 270);
        QueuePath(kSlotEntryPath + offset, 1);
    }
    QueuePath(kSlotJoinPath + offset, 1);
    // This path repeats for ever, so whatever is queued behind it waits until the loop is broken
    // or the paths are cleared.
    QueuePath(kSlotCirclePath + offset, FlightPath::kForever);
}

void PlaneAnimation::LeaveSlot() {
    PreloadImages(1, 90, 200);
    // The circling path would never end by itself, so it is dropped; otherwise the leave path
    // would not get its turn.
    ClearPaths();
    QueuePath(kSlotLeavePath, 1);
}

// ---- Events and motions ----

void PlaneAnimation::OnPlaneEvent(int32_t event, int32_t value) {
    switch (event) {
    case 2:
        // This only records the order, with 0 for the ground. PlanLevelChange or ApproachRunway
        // carries it out when the matching motion comes.
        pendingLevel_ = value >= 0 && value <= 3 ? value : kNone;
        break;
    case 3:
        SetMotion(value >= 1 && value <= 20 ? value : 0);
        break;
    case 7:
        forced_ = true;
        break;
    case 8:
        trick_ = value >= 0 && value <= 8 ? value : kNone;
        break;
    case 10:
        if (value <= 0 || value > 3) {
            PlaceAtHome(motion_ != 1);
            break;
        }
        // A plane already circling on that level is left alone, so a repeated event does not make
        // it jump back to the entry point.
        if (motion_ == 15 && level_ == value) {
            break;
        }
        // Reset zeroes level_ and clears stepping_, so the level is set after it. With stepping_
        // off, motion 15 plays no rejoin sound for a plane that is simply placed.
        Reset(true);
        level_ = value;
        SetMotion(15);
        movement_.x = kLevelEntryX;
        movement_.y = static_cast<int16_t>(kLevelHeight[static_cast<size_t>(value)]);
        movement_.z = kLevelEntryDepth;
        Project();
        if (owner_ != nullptr) {
            // Without the entry path the plane starts on the join path, and a slot it held before
            // is given up without queueing the way out.
            owner_->GetLevelSlots().TakeSlot(this, LevelIndex(), false);
        }
        stepping_ = true;
        break;
    default:
        break;
    }
}

void PlaneAnimation::SetMotion(int32_t state) {
    motion_ = state;
    switch (state) {
    case 1:
        PlaceAtHome(false);
        PlayPlaneSound(kHomeSound + plane_, false);
        break;
    case 4:
        PlayPlaneSound(2, true);
        break;
    case 5:
        SetSoundSlot(0, false, 1);
        SetSoundSlot(2, true, 0);
        break;
    case 11:
        TakeOff();
        break;
    case 12:
        PlayPlaneSound(1, false);
        // Cuts into the endless run-up that PlanLevelChange queued, so that the take-off path
        // behind it can follow.
        BreakLoop(true);
        break;
    case 13:
        PreloadImages(1, 90, 90);
        PreloadImages(2, 0, 350);
        if (forced_) {
            PlayPlaneSound(0, true);
        }
        PlanLevelChange();
        break;
    case 14:
        JoinLevel();
        break;
    case 15:
        if (stepping_) {
            PlayPlaneSound(kRejoinSound + plane_, false);
        }
        break;
    case 16:
        SetSoundSlot(2, true, 0);
        if (owner_ != nullptr) {
            // A plane that holds no slot gets no leave path, as ReleaseSlot returns early.
            owner_->GetLevelSlots().ReleaseSlot(this, true);
        }
        break;
    case 17:
        FlyTrick();
        break;
    case 18:
        ApproachRunway();
        break;
    case 19:
        PlayPlaneSound(0, true);
        break;
    case 20:
        RollOutAndPark();
        break;
    default:
        break;
    }
}

void PlaneAnimation::TakeOff() {
    stepping_ = true;
    // Queues from the home heading up to 270: 19 images for a home heading of 90, none for one
    // above 270.
    PreloadImages(0, homeHeading_, 270);
    PlayPlaneSound(0, true);
    PlanLevelChange();
}

void PlaneAnimation::JoinLevel() {
    // A trick can end anywhere, so the plane is put back at the level's entry point before its
    // entry path begins.
    if (trick_ != kNone) {
        movement_.x = kLevelEntryX;
        if (level_ >= 1 && level_ <= 3) {
            movement_.y = static_cast<int16_t>(kLevelHeight[static_cast<size_t>(level_)]);
        }
        movement_.z = kLevelEntryDepth;
        dive_ = false;
        Project();
    }
    if (owner_ != nullptr) {
        // If both slots of the level are taken, no path is queued. A slot still held is left
        // first, by way of the leave path.
        owner_->GetLevelSlots().TakeSlot(this, LevelIndex(), true);
        if (engineSound_ != 0) {
            // The sound owed by FlyTrick is cleared once handed over, so a later join without a
            // new trick does not repeat it.
            owner_->PlayEngineSound(engineSound_);
            engineSound_ = 0;
        }
    }
}

void PlaneAnimation::ApproachRunway() {
    QueuePath(kApproachPath, 1);
    // The run-up is queued for one play here, unlike at take-off, where it loops.
    QueuePath(kRunUpPath, 1);
    PreloadImages(0, 0, 350);
    SetSoundSlot(3, false, 0);
    // A forced landing orders no level: the plane lands all the same.
    level_ = pendingLevel_ == kNone ? 0 : pendingLevel_;
    pendingLevel_ = kNone;
}

void PlaneAnimation::RollOutAndPark() {
    // Queued before BreakLoop, which takes the next segment at once and needs the roll-out path
    // there in case the current path is finished.
    QueuePath(kRollOutPath, 1);
    BreakLoop(true);
    if (plane_ % 2 == 0) {
        QueuePath(kEvenRollOutPath, 1);
    }
    QueuePath(MakeParkingPath());
}

void PlaneAnimation::PlanLevelChange() {
    if (pendingLevel_ == kNone || pendingLevel_ == level_) {
        return;
    }
    if (level_ > 0) {
        if (owner_ != nullptr) {
            // This must come before the paths below are queued, because LeaveSlot clears the
            // queue. If motion 16 has already emptied the slot, nothing happens and the leave path
            // is not queued twice.
            owner_->GetLevelSlots().ReleaseSlot(this, true);
        }
        PreloadImages(2, 0, 350);
        QueuePath(kLeaveLevelPath + 10 * (level_ - 1), 1);
    } else {
        QueuePath(plane_ % 2 == 1 ? kTaxiOddPath : kTaxiEvenPath, 1);
        QueuePath(kLineUpPath, 1);
        QueuePath(kRunUpPath, FlightPath::kForever);
        QueuePath(kTakeOffPath, 1);
        QueuePath(kLeaveGroundPath, 1);
    }
    // From level 3 to 1 the paths are 690820, 690822 and 690850; from 1 to 3 they are 690800,
    // 690812 and 690850. From the ground to level 2, 690802 follows the take-off paths.
    if (pendingLevel_ < level_) {
        QueuePath(kDescendPath + (level_ - pendingLevel_), 1);
    } else if (level_ > 0) {
        QueuePath(kClimbPath + (pendingLevel_ - level_), 1);
    } else {
        QueuePath(kClimbFromGroundPath + pendingLevel_, 1);
    }
    QueuePath(kArrivePath, 1);
    // level_ changes when the paths are planned, not on arrival, so during the flight it already
    // names the destination.
    level_ = pendingLevel_;
    pendingLevel_ = kNone;
}

void PlaneAnimation::FlyTrick() {
    stepping_ = false;
    const int32_t r = Random(1000);
    // Picks one of two variants of a trick, and the bank and path move together: trick 0 uses bank
    // 6 with 690019, or bank 7 with 690020.
    const int16_t o = r > 499 ? 1 : 0;
    TrickMotion motion{};
    switch (trick_) {
    case 0:
        motion = {static_cast<int16_t>(6 + o), 4, 1, 690019 + o};
        break;
    case 1:
        // The second draw picks a pair of paths and o one of the pair, so there are four: 690015
        // to 690018.
        motion = {static_cast<int16_t>(4 + o), 5, 1, (Random(1000) < 500 ? 690015 : 690017) + o};
        break;
    case 2:
        motion = {static_cast<int16_t>(6 + o), 6, 1, 690028 + o};
        break;
    case 3:
        motion = {static_cast<int16_t>(6 + o), 7, 2, 690023 + o};
        dive_ = o == 0;
        break;
    case 4:
        // Of the draws 0-111, the 11 multiples of 11 pick 690027, about one in ten; the rest share
        // 690025 and 690026.
        motion = {8, 8, 2, Random(112) % 11 == 0 ? 690027 : 690025 + o};
        break;
    case 5:
        motion = {static_cast<int16_t>(4 + o), 9, 2, 690013 + o};
        break;
    case 6:
        motion = {static_cast<int16_t>(6 + o), 10, 3, 690011 + o};
        break;
    case 7:
        motion = {static_cast<int16_t>(4 + o), 11, 2, 690021 + o};
        break;
    case 8:
        motion = kMixedTricks[static_cast<size_t>(Random(6))];
        break;
    default:
        // No trick in hand: nothing to fly.
        stepping_ = true;
        return;
    }
    PreloadImages(motion.bank, 0, 350);
    SetSoundSlot(motion.sound, false, 0);
    engineSound_ = motion.engineSound;
    // The path waits behind the current one, so the endless circling path must already be gone, as
    // motion 16 sees to, or the trick would not start.
    QueuePath(motion.path, 1);
    SetSoundSlot(2, false, 1);
    stepping_ = true;
}

// Builds the last stretch to the parking place: taxi to the home x, turn, roll to the home y, then
// stop. Odd planes come in with rising x and turn one way; even planes come in with falling x and
// turn the other way, through 360.
std::unique_ptr<FlightPath> PlaneAnimation::MakeParkingPath() const {
    auto path = std::make_unique<FlightPath>(0, 1);
    const bool odd = plane_ % 2 == 1;
    const XFixed still = kFixedZero;
    auto velocity = [](PathSegment &segment, XFixed x, XFixed y, XFixed z) {
        segment.velocity = {x, y, z};
    };
    PathSegment taxi;
    // The rate is set to 0 because the default is a sentinel that would keep a turn left over from
    // the path before. The speeds are given on all three axes for the same reason.
    taxi.headingRate = 0;
    velocity(taxi, odd ? XFixed(3) : XFixed(-4), still, still);
    taxi.target[0] = static_cast<int16_t>(home_.x);
    path->Append(taxi);
    if (odd) {
        PathSegment turn;
        velocity(turn, still, still, still);
        turn.headingRate = -1;
        turn.targetHeading = homeHeading_;
        path->Append(turn);
        PathSegment roll;
        velocity(roll, still, XFixed(1), -kFixedQuarter);
        roll.headingRate = 0;
        roll.target[1] = static_cast<int16_t>(home_.y);
        // Since NextSegment reports an end code after applying the next segment, 14 goes out once
        // the park segment below has stopped the plane.
        roll.endCode = 14;
        path->Append(roll);
    } else {
        PathSegment turnAround;
        velocity(turnAround, still, still, still);
        turnAround.headingRate = 1;
        turnAround.targetHeading = 360;
        path->Append(turnAround);
        // The turn-around ends facing 0; a turn to a home heading of 0 could never end, as a
        // target heading is reached only by passing it.
        if (homeHeading_ % 360 != 0) {
            PathSegment turnHome;
            velocity(turnHome, still, still, still);
            turnHome.headingRate = 1;
            turnHome.targetHeading = homeHeading_;
            path->Append(turnHome);
        }
        PathSegment roll;
        velocity(roll, still, XFixed(-1), kParkingRollDepthSpeed);
        roll.headingRate = 0;
        roll.animate = true;
        roll.target[1] = static_cast<int16_t>(home_.y);
        roll.endCode = 14;
        path->Append(roll);
    }
    PathSegment park;
    velocity(park, still, still, still);
    // The roll ends on y alone, so its depth may be a little off; this sets y and z exactly and
    // leaves x where the taxi brought it.
    park.position = {PathSegment::kNoPosition, static_cast<int16_t>(home_.y), homeDepth_};
    path->Append(park);
    return path;
}
