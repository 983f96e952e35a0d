#pragma once
// AirShowPane: the Air Show's one pane. It owns the flight engine, the six planes of the scene
// with their buttons and fuel gauges, the scene's controls, the lighthouse, and the dialogs that
// slide or pop up over the scene (schedule, flight logs, simulator, hangar, grow slide).
//
// Two modes: challenge (1), in which a problem manager of the Air Show's kind hands out
// problems whose tasks the child schedules and flies, and explore (4), in which the child
// commands the planes freely, replays the recorded show, and saves and opens shows. Mode 0 lasts
// from construction until the introduction ends or the child picks a mode.
//
// Every button posts its command here; the command handler, the media-done handler and the
// press rule together are the activity's state machine. The engine, the planes and the dialogs
// report back through the three owner interfaces.
//
// The pane's timer (50 ms) says the queued sentences one after another and steps the planes.

#include "activities/airshow/AirGameOwner.h"
#include "activities/airshow/AirShowDialogHost.h"
#include "activities/airshow/LevelSlots.h"
#include "activities/airshow/PlaneAnimationOwner.h"
#include "activities/airshow/PlaneButton.h"
#include "activities/services/SaveDialogMediaIds.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XTimer.h"
#include "framework/sound/XChannelSound.h"
#include "game/FWRadioGroup.h"
#include "game/FarwindPane.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class AExploreFlightLog;
class AFlightLog;
class AHangarDialog;
class ALighthouse;
class ARecordingIndicator;
class AScheduleBoard;
class AScheduleDialog;
class ASimulator;
class AirButton;
class AirGame;
class AirShowProblem;
class CProblem;
class CProblemManager;
class CToolTipManager;
class FWButton;
class FWRadioButton;
class FuelGauge;
class PlaneAnimation;
class XBackgroundLayer;
class XBusyCursor;
class XLayer;
class XPixelMap;
class XSpriteAnimation;

class AirShowPane : public FarwindPane,
                    public XTimer,
                    public AirGameOwner,
                    public PlaneAnimationOwner,
                    public AirShowDialogHost {
public:
    static constexpr int32_t kTimerMs = 50;
    enum Mode : int32_t { kNoMode = 0, kChallenge = 1, kExplore = 4 };

    enum Command : int32_t {
        kExit = 20000,
        kChallengeMode = 20010,
        kExploreMode = 20011,
        kPlaneButton = 20100, // + plane
        kLevelButton = 20200, // + level
        kTrickButton = 20300, // + trick
        kRefuel = 20400,
        kNextProblem = 20511,
        kCloseSchedule = 20512,
        kShowOnScene = 20513,
        kEnterExplore = 20514,
        kOpenSchedule = 20521,
        kNext = 20540,
        kGrowSlide = 20550,
        kHelp = 20560,
        kFlightLog = 20570,
        kNewShow = 20590,
        kOpenShow = 20591,
        kSaveShow = 20592,
        kSampleShow = 20593,
        kPlay = 20594,
        kStop = 20595,
        kHangar = 20600,
        kSimulatorIn = 23002,
        kFlightLogClosed = 23003,
        kHangarClosed = 23005,
        kFinishShow = 21212,
    };
    enum Done : int32_t {
        kModuleStart = 20509,
        kSolvedDone = 20515,
        kFailedDone = 20516,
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
        kSolvedMedia = 690030,
        kFailedKind1 = 690072,
        kFailedKind2 = 690073,
        kScheduleFullMedia = 690079,
        kChallengeHelp = 690800,
        kExploreHelp = 690830,
        kFirstProblemIntro = 600501,
        kRetrySound = 600192,
    };
    // Spoken sentences.
    static constexpr int32_t kRanDry = 690053;
    static constexpr int32_t kPlaneName = 690034;   // + plane
    static constexpr int32_t kEngineSound = 699055; // + n
    static constexpr int32_t kBackground = 600000;
    static constexpr int32_t kScheduleBackground = 600125;
    static constexpr int32_t kPalette = 600000;
    static constexpr int32_t kTipDelay = 100;
    static constexpr int32_t kButtonOrder = 5000;
    static constexpr int32_t kGaugeOrder = 5000;
    static constexpr int32_t kLighthouseOrder = 1172;
    static constexpr int32_t kExploreOrder = 3;
    static constexpr int32_t kFadeMs = 500;
    static constexpr int32_t kNextDelayMs = 1000;
    static constexpr int32_t kReplayEndDelayMs = 500;
    static constexpr int32_t kWaitCursor = 32514;
    static constexpr int32_t kArrowCursor = 32512;
    static constexpr int32_t kShowFolderText = 691237;
    static constexpr int32_t kShowExtensionText = 691238;
    static constexpr int32_t kFirstSample = 691000;
    static constexpr int32_t kLastSample = 691004;
    static constexpr int32_t kExploreLogRows = 15;
    static constexpr int32_t kThumbnailSize = 64;

    // The seven problem settings, reset for each problem and when explore starts.
    struct ProblemSettings {
        int32_t kind = 0;
        int32_t fuelLimited = 0;
        int32_t someShortOfFuel = 0;
        int32_t someInTheAir = 0;
        int32_t solved = 0;
        int32_t hintUsed = 0;
        int32_t showId = 0;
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
    void StopAll();
    void ForgetTaskList();
    // Deletes the animations of the scene's layer that `which` picks.
    void DeleteDialogsInLayer(const std::function<bool(XAnimation *)> &which);
    void Pause();
    // Also the pane's timer's own resume: the scene's clock and its planes go on together.
    void Resume() override;
    void BeginBusy();
    void EndBusy();
    void SetScheduleView(bool on);
    void ShowHelpButtons(bool show) override;
    void EnableHangarButton(bool on);
    void SetPlaybackButtons(int32_t kind);
    void ShowPlaneButtons(bool show) override;
    void ShowRefuelButton(bool show);
    void ShowActionButtons(bool show);
    void ShowFuelGauges(bool show);
    void HideControls();
    void ResetControls(bool planesOn);
    bool AnyPlaneSelected() const;
    template <class Op> void ForEachSelectedPlane(Op op) const;
    void BuildPlanes();
    void DeletePlanes();
    void BuildExploreButtons();
    // Shows the explore buttons and the recording indicator as the scene has them, or hides
    // them while the explore log covers their place.
    void ShowExploreButtons(bool show);
    void DeleteExploreButtons();
    void BuildChallengeScene();
    void DeleteNextButton();
    // Nothing without a problem.
    void SetUpProblem(CProblem *problem);
    void NextProblem();
    void StartPlayback();
    void StopPlayback();
    void EnterChallengeMode();
    void EnterExploreMode();
    void UpdateSaveButton();
    void UpdateOpenButton();
    void SaveShow();
    // A show that cannot be read says so once and leaves the scene as it was.
    void OpenShow();

    // ---- What the engine, the planes and the dialogs call ----
    void OnPlaneEvent(int32_t event, int32_t plane, int32_t value, int32_t extra) override;
    void OnEngineSignal(int32_t kind, int32_t value) override;
    void SayEvent(int32_t event, int32_t plane, int32_t value) override;
    void HoldPlaneButton(int32_t plane) override;
    void PressCommandButton(uint32_t kind, int32_t value) override;
    void HidePlaneButton(int32_t plane) override;
    void HideCommandButton(uint32_t kind, int32_t value) override;
    void RefreshSchedule() override;
    void SetScheduleFull(int32_t full) override;
    void OnFlightEnded(bool solved) override;
    void OnPlaybackEnded() override;
    bool IsSpeaking() const override;
    bool IsExploreMode() const override { return mode_ == kExplore; }
    int32_t GetTaskListMode() const override { return settings_.kind; }
    AirGameFlightLog *GetFlightLog() override;
    AirGameSchedule *GetScheduleDialog() override;
    AirGameSimulator *GetSimulator() override;
    void OnMotionDone(int32_t code, int32_t plane) override;
    void PlayEngineSound(int32_t n) override;
    void StopEngineSound();
    LevelSlots &GetLevelSlots() override { return levelSlots_; }
    int32_t GetStepPeriod() const override { return kTimerMs; }
    CToolTipManager *GetToolTips() override { return toolTips_.get(); }
    void ShowNextHint() override;
    void ClearScheduleHighlights() override;
    // Empties the speech queue; a non-zero flag stops every channel too.
    void StopSpeech(int32_t flag);

    // ---- State, for the module and the tests ----
    int32_t GetMode() const { return mode_; }
    const ProblemSettings &GetSettings() const { return settings_; }
    AirGame *GetGame() const { return game_.get(); }
    CProblemManager *GetProblemManager() const { return problemManager_.get(); }
    AScheduleDialog *GetSchedule() const { return scheduleDialog_; }
    AFlightLog *GetOpenFlightLog() const { return flightLog_; }
    ASimulator *GetOpenSimulator() const { return simulator_; }
    AHangarDialog *GetHangar() const { return hangar_; }
    AScheduleBoard *GetScheduleBoard() const { return scheduleBoard_.get(); }
    PlaneAnimation *GetPlane(int32_t plane) const;
    PlaneButton *GetPlaneButton(int32_t plane) const;
    AirButton *GetLevelButton(int32_t level) const;
    AirButton *GetTrickButton(int32_t trick) const;
    AirButton *GetRefuelButton() const { return refuelButton_.get(); }
    FuelGauge *GetFuelGauge(int32_t plane) const;
    // The button of a scene command (exit, modes, help, grow slide, hangar, play, stop, next,
    // flight log, new, open, save, sample); null when it does not exist now.
    FWButton *GetButton(int32_t command) const;
    XSpriteAnimation *GetChallengeSign() const { return challengeSign_.get(); }
    ALighthouse *GetLighthouse() const { return lighthouse_.get(); }
    ARecordingIndicator *GetRecordingIndicator() const { return recordingIndicator_.get(); }
    int32_t GetSampleShow() const { return sampleShow_; }
    bool IsHelpPlaying() const { return helpPlaying_ != 0; }
    bool IsLeaving() const { return leaving_ != 0; }
    bool IsIntroInterrupted() const { return introInterrupted_ != 0; }
    bool IsGrowSlideOpen() const { return growSlideOpen_ != 0; }
    bool IsFirstProblemIntroPending() const { return firstProblemIntroPending_ != 0; }
    bool HasBusyCursor() const { return busyCursor_ != nullptr; }
    // The ids of the sounds waiting to be said, in order.
    const std::deque<int32_t> &GetSpeechQueue() const { return speechQueue_; }
    const XDirSpec &GetShowFolder() const { return showFolder_; }
    const XString &GetShowExtension() const { return showExtension_; }

protected:
    // The seams through which the pane reaches media, waits, keys and the file dialogs; tests
    // stand in for them.
    virtual void PlayMedia(int32_t id, int32_t doneCommand);
    // The later visits' short introduction ('IMA '), with its done command.
    virtual void PlayIntroSound(int32_t id, int32_t doneCommand);
    virtual bool HasIntroSound(int32_t id) const;
    virtual void Delay(int32_t ms);
    virtual bool IsAltKeyDown() const;
    virtual std::unique_ptr<XOutFileStream> RunSave(std::unique_ptr<XPixelMap> thumbnail);
    virtual std::unique_ptr<XInFileStream> RunOpen();
    // Shows a file dialog's text for a failure to save or open.
    virtual void ShowFileFailure(int32_t textId);
    // The application's count of Air Show modules made.
    virtual int32_t GetVisitCount() const;

private:
    void MakeToolTips();
    void MakeShowNames();
    void AddTip(XAnimation *animation, int32_t textId);
    void RemoveTip(XAnimation *animation);
    void SetTipEnabled(XAnimation *animation, bool enabled);
    void SetButton(FWButton *button, int32_t state, bool withTip);
    bool GrowSlidesAllowed() const;
    bool SavingAllowed() const;
    void ResetSettings() { settings_ = ProblemSettings(); }
    // The score a finished problem counts with.
    int32_t Score() const { return settings_.hintUsed == 0 ? 1 : 0; }
    void CountSolvedProblem();
    void FadeScreen();
    void PreloadDialogSounds();
    void CloseSchedule();
    void ShowOnScene();
    void OpenSchedule();
    void OpenExploreLog();
    void ClearScene();
    void OnSimulatorIn();
    // The level picker over the paused scene; false when it cannot open (a picture missing).
    bool OpenGrowSlide();
    void StartHelp();
    void EndHelp(bool stopPlayback);
    void Exit();
    void StepSample();
    void AfterFirstIntro();
    void AfterHint();
    AirButton *CommandButton(uint32_t kind, int32_t value) const;
    void SpeakNext();

    XBackgroundLayer *backgroundLayer_ = nullptr;
    XLayer *staticLayer_ = nullptr;
    XAnimationLayer *animationLayer_ = nullptr;
    std::unique_ptr<AirGame> game_;
    LevelSlots levelSlots_;
    std::array<std::unique_ptr<PlaneAnimation>, 6> planes_;
    std::unique_ptr<FWButton> exitButton_;
    FWRadioGroup modeGroup_;
    std::unique_ptr<FWRadioButton> challengeButton_;
    std::unique_ptr<FWRadioButton> exploreButton_;
    std::unique_ptr<FWButton> helpButton_;
    std::array<std::unique_ptr<PlaneButton>, 6> planeButtons_;
    std::array<std::unique_ptr<AirButton>, 4> levelButtons_;
    std::array<std::unique_ptr<AirButton>, 9> trickButtons_;
    std::unique_ptr<AirButton> refuelButton_;
    std::array<std::unique_ptr<FuelGauge>, 6> fuelGauges_;
    std::unique_ptr<FWButton> nextButton_;
    std::unique_ptr<AScheduleBoard> scheduleBoard_;
    std::unique_ptr<XSpriteAnimation> challengeSign_;
    std::unique_ptr<ALighthouse> lighthouse_;
    std::unique_ptr<FWButton> hangarButton_;
    std::unique_ptr<FWButton> growSlideButton_;
    std::unique_ptr<FWButton> flightLogButton_;
    FWRadioGroup playbackGroup_;
    std::unique_ptr<FWRadioButton> playButton_;
    std::unique_ptr<FWRadioButton> stopButton_;
    std::unique_ptr<FWButton> newButton_;
    std::unique_ptr<FWButton> openButton_;
    std::unique_ptr<FWButton> saveButton_;
    std::unique_ptr<FWButton> sampleButton_;
    std::unique_ptr<ARecordingIndicator> recordingIndicator_;
    int32_t mode_ = kNoMode;
    ProblemSettings settings_;
    int32_t hintIntroSaid_ = 0;
    int32_t fuelIntroSaid_ = 0;
    int32_t kind2IntroSaid_ = 0;
    int32_t firstProblemIntroPending_ = 1;
    int32_t introInterrupted_ = 0;
    int32_t helpPlaying_ = 0;
    int32_t leaving_ = 0;
    int32_t growSlideOpen_ = 0;
    int16_t levelBeforeSlide_ = 0;
    // The ids of the sounds waiting to be said; a missing one is skipped quietly when its turn
    // comes.
    std::deque<int32_t> speechQueue_;
    XChannelSound speechChannel_;
    XChannelSound engineChannel_;
    int32_t engineSoundEnabled_ = 1;
    // The dialogs delete themselves when closed; the pane forgets them as it closes them.
    AScheduleDialog *scheduleDialog_ = nullptr;
    AFlightLog *flightLog_ = nullptr;
    ASimulator *simulator_ = nullptr;
    AHangarDialog *hangar_ = nullptr;
    std::unique_ptr<CProblemManager> problemManager_;
    int32_t sampleShow_ = kFirstSample;
    std::unique_ptr<CToolTipManager> toolTips_;
    std::unique_ptr<XBusyCursor> busyCursor_;
    XDirSpec showFolder_;
    XString showBaseName_;
    XString showExtension_;
};

template <class Op> void AirShowPane::ForEachSelectedPlane(Op op) const {
    for (int32_t plane = 0; plane < 6; ++plane) {
        const PlaneButton *button = GetPlaneButton(plane);
        if (button != nullptr && button->IsLatched() && button->IsEnabled()) {
            op(plane);
        }
    }
}
