#pragma once
// CommandRunEngine: what a show command's run asks of the engine that plays it: the engine's
// state and tick period, its planes and task list, its owner's dialogs, settling the command,
// the spoken message and the engine's sounds. The engine's states, periods and sounds are
// named here, where the runs and the engine share them.

#include <cstdint>

class AGameCommand;
class APlaneState;
class ATaskList;
class MAirGameReports;
class XChannelSound;
class FlightRecord;

class CommandRunEngine {
public:
    static constexpr int32_t kPlaneCount = 6;

    enum EngineState : int32_t {
        kIdle = 0,
        kFlyingLive = 1,
        kReplaying = 2,
        kFillingQueue = 3,
        kPlayingShow = 4,
        kApplyingShow = 5,
    };
    enum Period : int32_t { kSlowPeriod = 1000, kCommandPeriod = 330, kQuickPeriod = 50 };
    enum Sound : int32_t {
        kCommandStartSound = 600189,
        kCommandFlownSound = 600190,
        kCommandFailedSound = 600191,
        kShowBackgroundSound = 600193,
    };

    virtual ~CommandRunEngine() = default;

    virtual int32_t GetState() const = 0;
    virtual void SetTickPeriod(int32_t periodMs) = 0;
    // Null outside 0-5.
    virtual APlaneState *GetPlane(int32_t plane) const = 0;
    virtual ATaskList *GetTaskList() const = 0;
    virtual MAirGameReports *GetOwner() const = 0;
    // Checks the command and settles it at once in the planes; false when refused.
    virtual bool Execute(AGameCommand &command, FlightRecord &record) = 0;
    // Speaks the waiting message, if any.
    virtual void ReportMessage() = 0;
    // The flight log's pointer one row on.
    virtual int32_t NextPointerRow() = 0;
    // Every sound of the engine goes through here.
    virtual void PlayEngineSound(XChannelSound &channel, int32_t id, uint32_t flags) = 0;
};
