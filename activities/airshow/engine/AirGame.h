#pragma once
// AirGame: the air show engine. It owns the six planes' state machines, the four altitude levels
// (the ground and three air levels, two planes each), the flight clearance and the queue of
// game commands, and it is a timer: every firing is one tick.
//
// Live flight (states 0-2): the child picks planes and a command on the pane; the engine checks
// it on trial copies of the planes, queues it and flies it through the state machines and the
// planes' animations, one command at a time.
// Show flight (states 3-5): the flight log fills the queue (3), the engine plays it one command
// per run of five ticks with the simulator and the flight log showing it (4), or applies a loaded
// show at once, silently (5).
//
// User-interface thread only; state 5 runs its ticks inside SetState.

#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/engine/APlaneEngine.h"
#include "activities/airshow/engine/CommandRunEngine.h"
#include "activities/airshow/engine/FlightRecord.h"
#include "activities/airshow/engine/ShowSetup.h"
#include "framework/core/XTimer.h"
#include "framework/sound/XChannelSound.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>

class AGameCommand;
class APlaneState;
class ATaskList;
class MAirGameReports;
class AirShowProblem;
class CommandRun;
class FlightClearance;
class Level;
class TaskWords;
class XOutStream;
struct EngineMessage;

class AirGame : public XTimer, public APlaneEngine, public CommandRunEngine {
public:
    static constexpr int32_t kLevelCount = 4;
    // More queued commands than this fill the schedule.
    static constexpr int32_t kQueueLimit = 14;

    static constexpr uint8_t kBackgroundLevel = 20;
    enum Message : int32_t {
        kCannotAffordClimb = 690054,
        kTrickOnGround = 690055,
        kCannotAffordTrick = 690057,
        kRefuelInAir = 690058,
        kLevelBetweenFull = 690059,
        kLevelFull = 690060,
        kAlreadyThere = 690062,
        kNoPlane = 690150,
        kBlankCommand = 690151,
    };

    explicit AirGame(MAirGameReports *owner);
    ~AirGame() override;

    // One tick.
    void Fire() override;
    // Idle with no command to take and no plane busy, a tick changes nothing: the loop need not
    // wake for it until a command is queued, which an event does.
    uint32_t GetMsUntilDue(uint32_t now) override;

    // The live command being put together.
    void AddPlaneToPending(int32_t plane);
    // Completes, checks and queues the pending command; true when it was accepted.
    bool AddCommand(uint32_t kind, uint16_t arg);
    void NewGame();
    void StartProblem(AirShowProblem &problem);
    // Flies the queue again from its start.
    void Restart();
    // Applies the rest of the queue at once.
    void SkipToEnd(bool rewind);
    void SetState(int32_t state);
    // Reset, then the 'ASS ' show with the id into the queue. A show that cannot be read
    // leaves the queue empty or partial and the error goes to the caller; false when the
    // resource is not a show (its magic is wrong).
    bool LoadShow(int32_t id);
    // Reset, then the commands of a show read beforehand (ReadGameFile) into the queue, applied
    // at once (state 5). The file is read whole first so that a damaged one changes nothing.
    void ReadShow(const AGameCommandList &show);
    void WriteShow(XOutStream &out);
    // A free-play task list with one task per command of the queue.
    void RebuildTracker();
    bool IsQueueFull() const { return queue_.GetCount() > kQueueLimit; }
    // A plane's animation ended a motion with the code.
    void MotionDone(int32_t code, int32_t plane);

    AGameCommandList &GetQueue() { return queue_; }
    ATaskList *GetTaskList() const override { return taskList_.get(); }
    int32_t GetState() const override { return state_; }
    uint16_t GetTaken() const { return taken_; }
    uint16_t GetShowLength() const { return showLength_; }
    uint16_t GetScheduleRows() const { return scheduleRows_; }
    const ShowSetup &GetSetup() const { return *setup_; }
    // Null outside 0-5.
    APlaneState *GetPlane(int32_t plane) const override;
    const FlightClearance &GetClearance() const { return *clearance_; }
    // The live commands flying; for inspection.
    const std::list<FlightRecord> &GetInFlight() const { return inFlight_; }
    // The check message waiting to be spoken, if any.
    const EngineMessage *GetWaitingMessage() const { return message_.get(); }

    // For the planes and the clearance.
    // The level object, or null outside 0-3.
    Level *GetLevel(int32_t index) const;
    void PlaneDone(int32_t plane) override;
    void ReportPlaneEvent(int32_t event, int32_t plane, int32_t a, int32_t b) override;
    bool RequestClearance(int32_t kind, int32_t plane) override;
    bool IsFuelUnlimited() const override { return setup_->unlimitedFuel; }
    void MovePlaneBetweenLevels(APlaneState *plane, int32_t from, int32_t to) override;

    // For the show's command runs.
    MAirGameReports *GetOwner() const override { return owner_; }
    bool Execute(AGameCommand &command, FlightRecord &record) override;
    void ReportMessage() override;
    int32_t NextPointerRow() override { return ++pointerRow_; }
    void SetTickPeriod(int32_t periodMs) override { SetPeriod(periodMs); }
    void PlayEngineSound(XChannelSound &channel, int32_t id, uint32_t flags) override;
    virtual void StopEngineSound(XChannelSound &channel);

private:
    // The words of the tasks' names, read with the first task.
    const TaskWords &Words();
    bool Check(AGameCommand &command);
    bool CheckAltitude(AGameCommand &command);
    int32_t PathCheck(const std::array<std::unique_ptr<Level>, kLevelCount> &levels, int32_t from,
                      int32_t to, bool bottomUp) const;
    void SetMessage(int32_t id, int32_t plane, int32_t value);
    void Reset(bool clearQueue);
    void Apply(const ShowSetup &setup);
    void ResetShowViews(bool explore);
    void Tick();
    // False when the tick must stop before taking a command.
    bool LookAhead();
    void FlyLive(AGameCommand &command);
    void RunShowTicks();
    void StopEndSound();
    void NewTaskList(int32_t mode, uint16_t goal, int32_t value);
    bool AnyPlaneBusy() const;

    MAirGameReports *owner_;
    std::array<std::unique_ptr<APlaneState>, kPlaneCount> planes_;
    std::array<std::unique_ptr<Level>, kLevelCount> levels_;
    std::unique_ptr<FlightClearance> clearance_;
    std::unique_ptr<AGameCommand> pending_;
    std::list<FlightRecord> inFlight_;
    AGameCommandList queue_;
    int32_t state_ = kIdle;
    uint16_t taken_ = 0;
    uint16_t showLength_ = 0;
    uint16_t scheduleRows_ = 0;
    std::unique_ptr<ShowSetup> setup_;
    std::unique_ptr<TaskWords> taskWords_;
    std::unique_ptr<ATaskList> taskList_;
    std::unique_ptr<CommandRun> run_;
    bool mute_ = false;
    std::unique_ptr<EngineMessage> message_;
    std::optional<XChannelSound> endSound_;
    int32_t pointerRow_ = 0;
};
