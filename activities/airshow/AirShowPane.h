#pragma once
// AirShowPane: the Air Show's one pane. It owns the flight engine and the pieces of the scene:
// its buttons, the six planes with their controls, the dialogs that slide or pop up over it
// (schedule, flight logs, simulator, hangar), the show files, the grow slide and the speech.
//
// Two modes: challenge (1), in which a problem manager of the Air Show's kind hands out
// problems whose tasks the child schedules and flies, and explore (4), in which the child
// commands the planes freely, replays the recorded show, and saves and opens shows. Mode 0 lasts
// from construction until the introduction ends or the child picks a mode. The mode and the
// problem's settings are the session's (AirShowSession).
//
// Every button posts its command here; the command table, the media-done table and the press rule
// (all in AirShowPaneCommands.cpp) together are the activity's state machine. The engine reports
// to an AirGameReports the pane holds, the scene's pieces to the pane through MAirShowPane. The
// module hands the pane its application, which the pane's steps and pieces reach through it.
//
// The pane's timer (50 ms) says the queued sentences one after another and steps the planes.

#include "activities/airshow/AirShowPaneLayout.h"
#include "activities/airshow/AirShowSession.h"
#include "activities/airshow/MAirShowPane.h"
#include "activities/airshow/dialogs/AirShowDialogs.h"
#include "activities/airshow/engine/AirGameReports.h"
#include "activities/airshow/files/AirShowFiles.h"
#include "activities/airshow/files/MShowFilesPane.h"
#include "activities/airshow/planes/AirFleet.h"
#include "activities/airshow/scene/AirGrowSlide.h"
#include "activities/airshow/scene/AirSceneButtons.h"
#include "activities/airshow/scene/AirShowSpeech.h"
#include "activities/airshow/scene/MGrowSlidePane.h"
#include "framework/core/XTimer.h"
#include "game/FarwindPane.h"

#include <cstdint>
#include <memory>

class AirGame;
class CProblem;
class CProblemManager;
class CToolTipManager;
class FWButton;
class XBackgroundLayer;
class XApplication;
class XBusyCursor;
class XLayer;

class AirShowPane : public FarwindPane,
                    public XTimer,
                    public MAirShowPane,
                    public MShowFilesPane,
                    public MGrowSlidePane {
public:
    static constexpr int32_t kTimerMs = airshowlayout::kStepMs;
    enum Mode : int32_t {
        kNoMode = AirShowSession::kNoMode,
        kChallenge = AirShowSession::kChallenge,
        kExplore = AirShowSession::kExplore,
    };
    using ProblemSettings = AirShowSession::ProblemSettings;

    enum Command : int32_t {
        kExit = airshowlayout::kExitCommand,
        kChallengeMode = airshowlayout::kChallengeCommand,
        kExploreMode = airshowlayout::kExploreCommand,
        kPlaneButton = airshowlayout::kPlaneCommand, // + plane
        kLevelButton = airshowlayout::kLevelCommand, // + level
        kTrickButton = airshowlayout::kTrickCommand, // + trick
        kRefuel = airshowlayout::kRefuelCommand,
        kNextProblem = 20511,
        kCloseSchedule = 20512,
        kShowOnScene = 20513,
        kEnterExplore = 20514,
        kOpenSchedule = 20521,
        kNext = airshowlayout::kNextCommand,
        kGrowSlide = airshowlayout::kGrowSlideCommand,
        kHelp = airshowlayout::kHelpCommand,
        kFlightLog = airshowlayout::kFlightLogCommand,
        kNewShow = airshowlayout::kNewShowCommand,
        kOpenShow = airshowlayout::kOpenShowCommand,
        kSaveShow = airshowlayout::kSaveShowCommand,
        kSampleShow = airshowlayout::kSampleShowCommand,
        kPlay = airshowlayout::kPlayCommand,
        kStop = airshowlayout::kStopCommand,
        kHangar = airshowlayout::kHangarCommand,
        kSimulatorIn = 23002,
        kFlightLogClosed = 23003,
        kHangarClosed = 23005,
        kFinishShow = 21212,
    };
    enum Done : int32_t {
        kModuleStart = 20509,
        kSolvedDone = airshowlayout::kSolvedDoneCommand,
        kFailedDone = airshowlayout::kFailedDoneCommand,
        kIntroDone = 20517,
        kInputReady = 20519,
        kWaitThenNext = 20520,
        kChallengeHelpDone = 20522,
        kExploreHelpDone = 20523,
        kAfterFirstIntro = 20524,
        kAfterHint = 20525,
    };
    enum Media : int32_t {
        kFirstVisitIntro = 690000, // also the first of the three later-visit sounds
        kLaterVisitCount = 3,
        kHintIntro = 690003,
        kFuelIntro = 690009,
        kInTheAirNote = 690010,
        kKind2Intro = 690011,
        kReminderKind1 = 690012,
        kReminderKind2 = 690013,
        kShortFuelNote = 690021,
        kSolvedMedia = airshowlayout::kSolvedMedia,
        kFailedKind1 = airshowlayout::kFailedKind1Media,
        kFailedKind2 = airshowlayout::kFailedKind2Media,
        kScheduleFullMedia = airshowlayout::kScheduleFullMedia,
        kChallengeHelp = 690800,
        kExploreHelp = 690830,
        kFirstProblemIntro = 600501,
        kRetrySound = 600192,
    };

    explicit AirShowPane(XPane *parent);
    ~AirShowPane() override;
    AirShowPane(const AirShowPane &) = delete;
    AirShowPane &operator=(const AirShowPane &) = delete;

    // Builds the scene once the module's layers exist.
    void BuildPane(const XModuleLayers &layers) override;
    void Initialize(XBackgroundLayer *background, XLayer *staticLayer, XAnimationLayer *animation);

    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int HandleMouseDown(const XEvent &event) override;
    void OnMediaDone(int32_t doneCommand) override;
    // The speech step, then the planes' motion step.
    void Fire() override;
    // With no sentence waiting and no plane stepping, a firing has nothing to do: the loop need
    // not wake for it until a sentence is queued or a plane starts, which an event does.
    uint32_t GetMsUntilDue(uint32_t now) override;

    // ---- The scene's operations ----
    void StopAll() override;
    void Pause() override;
    // Also the pane's timer's own resume: the scene's clock and its planes go on together.
    void Resume() override;
    void BeginBusy();
    void EndBusy();
    // Nothing without a problem.
    void SetUpProblem(CProblem *problem);
    // The challenge's problem manager; none in explore.
    void SetProblemManager(std::unique_ptr<CProblemManager> manager);
    // The schedule's background without the lighthouse, or the scene's with it.
    void SetScheduleView(bool on);
    // The game is about to replace its task list: the board and the schedules let go of it.
    void ForgetTaskList();
    // Empties the speech queue; a non-zero flag stops every channel too.
    void StopSpeech(int32_t flag) { speech_.Stop(flag); }

    // What the engine reports, carried out on the scene.
    MAirGameReports &GetGameReports() { return reports_; }
    // The recording indicator shows whether the schedule is full (AirGameReports).
    void SetScheduleFull(int32_t full) override { reports_.SetScheduleFull(full); }

    // ---- What the scene's pieces ask ----
    FarwindPane &GetScenePane() override { return *this; }
    XAnimationLayer *GetSceneLayer() const override { return animationLayer_; }
    AirShowSession &GetSession() override { return session_; }
    AirGame *GetGame() const override { return game_.get(); }
    AirShowSpeech &GetSpeech() override { return speech_; }
    CToolTipManager *GetToolTips() override { return toolTips_.get(); }
    CProblemManager *GetProblemManager() const override { return problemManager_.get(); }
    void OnLevelChanged() override;
    // The application the module runs in; null until the module hands it over.
    XApplication *GetApplication() const override { return app_; }
    void SetApplication(XApplication *app) { app_ = app; }

    // ---- State, for the module and the tests ----
    AirFleet &GetFleet() { return fleet_; }
    AirSceneButtons &GetSceneButtons() { return buttons_; }
    AirShowDialogs &GetDialogs() { return dialogs_; }
    AirShowFiles &GetShowFiles() { return files_; }
    AirGrowSlide &GetGrowSlide() { return growSlide_; }
    // The button of a scene command (exit, modes, help, grow slide, hangar, play, stop, next,
    // flight log, new, open, save, sample, refuel); null when it does not exist now.
    FWButton *GetButton(int32_t command) const;
    bool HasBusyCursor() const { return busyCursor_ != nullptr; }

    // The seams through which the pane and its steps reach media, waits and the visit count;
    // tests stand in for them.
    void PlayMedia(int32_t id, int32_t doneCommand) override;
    // The later visits' short introduction ('IMA '), with its done command.
    virtual void PlayIntroSound(int32_t id, int32_t doneCommand);
    virtual bool HasIntroSound(int32_t id) const;
    void Delay(int32_t ms) override;
    // The application's count of Air Show modules made.
    virtual int32_t GetVisitCount() const;

protected:
    // The seams to the keys and the file dialogs, which the show files use.
    bool IsAltKeyDown() const override;
    std::unique_ptr<XOutFileStream> RunSave(std::unique_ptr<XPixelMap> thumbnail) override;
    std::unique_ptr<XInFileStream> RunOpen() override;
    void ShowFileFailure(int32_t textId) override;

private:
    XApplication *app_ = nullptr;
    XBackgroundLayer *backgroundLayer_ = nullptr;
    XAnimationLayer *animationLayer_ = nullptr;
    std::unique_ptr<AirGame> game_;
    AirShowSession session_;
    AirFleet fleet_{*this};
    AirSceneButtons buttons_{*this};
    AirShowSpeech speech_;
    AirShowDialogs dialogs_{*this, buttons_};
    AirShowFiles files_{*this, *this, buttons_, fleet_};
    AirGrowSlide growSlide_{*this, *this};
    AirGameReports reports_{*this, fleet_, buttons_, dialogs_, files_};
    std::unique_ptr<CProblemManager> problemManager_;
    std::unique_ptr<CToolTipManager> toolTips_;
    std::unique_ptr<XBusyCursor> busyCursor_;
};

// The pane's command table, media-done table and press rule, with the steps they run
// (AirShowPaneCommands.cpp).
namespace airshowsteps {

// Runs the step of the pane's command table for the command; false when it has none.
bool RunCommand(AirShowPane &pane, int32_t command);
// Runs the step of the media-done table for the done command; false when it has none.
bool RunDone(AirShowPane &pane, int32_t doneCommand);
// The press rule: what a press on the pane does; non-zero when it was handled.
int RunPress(AirShowPane &pane, const XEvent &event);
// The grow slide left on another level: the scene clears and the next problem comes.
void ChangeLevel(AirShowPane &pane);

} // namespace airshowsteps
