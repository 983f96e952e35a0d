#pragma once
// RebusPane: the Rebus activity's one pane: the background, the buttons along the left edge and
// the bottom, the three mode buttons with the sign behind them, the rebus board, the guide's
// media sequences, the picture sets preloaded for each screen, and the reserve file.
//
// Three modes: edit (the child builds, saves and prints boards, paints stickers), play (rebus
// problems from the problem manager, with levels on the grow slide) and challenge (boards an
// adult put in the challenge folder). Each mode change builds a new board; the play and
// challenge boards are kept as snapshots while another mode shows and come back with their mode
// (the challenge board only while its file exists). Every button posts its command here; the
// command table, the media-done table and the input flag (off while a sequence must not be
// interrupted, when presses and keys are swallowed) are the activity's state machine.
//
// The idle timer (10 s, made suspended) plays one prompt when the child does nothing after the
// introduction; any command disarms it for good.
//
// Which buttons stand depends on the mode (edit, play, challenge) and on the adult options
// (printing, saving, grow slides) and the edition; each mode change makes the missing ones,
// deletes those that must go and packs the bottom row (print, new, sample, save, open) from
// (254, 441), 70 pixels apart. The Rebus classes register their tips through the pane, which
// holds the tool-tip manager only when the adult options enable tips.
//
// The reserve file keeps disk space for the picture cells' cache files: it is made 1091952 bytes
// long in the child's folder, and the cells take from it what their files take from the disk and
// give it back when they delete them, so the space the activity uses stays level. Its blocks are
// really taken on the disk, not merely promised by a length. Without it the pane refuses edit and
// challenge mode.

#include "activities/rebus/MRebusPane.h"
#include "framework/core/XFile.h"
#include "framework/core/XTimer.h"
#include "game/FWButton.h"
#include "game/FarwindPane.h"

#include <array>
#include <cstdint>
#include <memory>

class CCursorRegionSet;
class RebusBoard;
class RebusProblemSource;
struct RebusBoardState;
class CToolTipManager;
class FWRadioButton;
class FWRadioGroup;
class XAnimSet;
class XBackgroundLayer;
class XDirSpec;
class XLayer;
class XSpriteAnimation;

class RebusPane : public FarwindPane, public XTimer, public MRebusPane {
public:
    enum Mode : int32_t { kEdit = 0, kPlay = 1, kChallenge = 2, kNoMode = 8 };
    // The screens whose picture sets LoadImageSets preloads, beyond the three modes.
    enum Screen : int32_t {
        kGrowSlideScreen = 3,
        kFileDialogScreen = 4,
        kWordListScreen = 5,
        kSoundScreen = 6,
        kEaselScreen = 7,
    };
    enum Command : int32_t {
        kLeave = 500270,
        kCheck = 500312,
        kHint = 500315,
        kGrowSlide = 500198,
        kHelp = 500183,
        kPrint = 500186,
        kNew = 500195,
        kSample = 500208,
        kSave = 500189,
        kOpen = 500192,
        kEasel = 500211,
        kWordList = 500113,
        kAnswer = 500167,
        kEditMode = 500177,
        kPlayMode = 500180,
        kChallengeMode = 500174,
        kGrowSlideOk = 2828282,
        kGrowSlideCancel = 2929292,
        kWordListOk = 232323,
        kWordListCancel = 232324,
    };
    // The done commands of the pane's and the board's sequences.
    enum Done : int32_t {
        kSolveBoxFirst = 550001,
        kSolveBoxLast = 550008,
        kFinishCheck = 550010,
        kIntroDone = 507010,
        kBoardShown = 507011,
        kPromptsDone = 581006,
        kSolved = 581000,
        kNextBoardDone = 580201,
        kModeSequenceDone = 580202,
        kHelpSpoken = 580204,
        kHelpDone = 580205,
    };
    enum Sequence : int32_t {
        kEditIntro1 = 821003,
        kEditIntro2 = 520098,
        kPlayIntro = 520000,
        kChallengeIntro = 520099,
        kBoardShownSequence = 821001,
        kAfterIntro1 = 507010,
        kAfterIntro2 = 520004,
        kAfterIntro3 = 530011,
        kModeR = 520007,
        kModeS = 520006,
        kModeF = 520008,
        kHelpOpening = 821006,
        kEditHelp = 520830,
        kPlayHelp = 520800,
        kHelpClosing = 507015,
        kCompleteWordPrompt = 520101,
        kEmptyPrompt = 520072,
        kTypedPrompt = 520005,
        kChallengeSound = 520100,
    };

    static constexpr int32_t kIdleMs = 10000;
    static constexpr XPoint kBottomRowAt{254, 441};
    static constexpr int32_t kBottomRowStep = 70;
    static constexpr int32_t kEditSign = 500138;
    static constexpr int32_t kOtherSign = 500137;
    static constexpr XPoint kEditSignAt{0, 0};
    static constexpr XPoint kOtherSignAt{0, 155};
    static constexpr int32_t kSignOrder = -2147483647;
    static constexpr int32_t kReserveNameText = 580009;
    static constexpr int32_t kRebusFolderText = 580010;
    static constexpr int32_t kBoardExtensionText = 580014;
    static constexpr int64_t kReserveLength = 1091952;
    static constexpr int32_t kNoBoardsText = 580111;
    static constexpr int32_t kNoReserveText = 580105;
    static constexpr int32_t kBackground = 500000;
    static constexpr int32_t kEditHelpPicture = 500356;
    static constexpr int32_t kPlayHelpPicture = 500355;
    static constexpr int32_t kHelpOrder = 9999;
    static constexpr int32_t kFadeMs = 250;
    static constexpr uint32_t kWaitCursor = 32514;
    static constexpr std::array<int32_t, 5> kAmbientAnims{830009, 830014, 830015, 830017, 830042};

    explicit RebusPane(XPane *parent);
    ~RebusPane() override;
    RebusPane(const RebusPane &) = delete;
    RebusPane &operator=(const RebusPane &) = delete;

    // Keeps the animation layer, makes the cursor region set, the tool-tip manager (when the
    // adult options enable tips) and the island's animations, shows the background and enters
    // play mode.
    void BuildPane(const XModuleLayers &layers) override;
    void InitLayers(XBackgroundLayer *background, XLayer *staticLayer, XAnimationLayer *animation);

    // ---- Modes and boards ----
    // Edit (0), play (1) or challenge (2); challenge without boards in the challenge folder and
    // edit or challenge without the reserve are refused with a message, the old mode shown again.
    void SetMode(int32_t mode);
    void MakeBoard(int32_t mode);
    // The introduction of the mode, when it is due.
    void PlayIntro();
    // Challenge: the open dialog on the challenge folder; the other modes: the next problem.
    void NextBoard();
    // Whether the challenge folder holds boards; with `afterChallenge` an empty folder empties
    // the board, dims the challenge buttons and says so.
    void CheckChallengeFolder(bool afterChallenge);
    void SetInputEnabled(bool enabled) override;
    void RestartIdleTimer();

    // ---- Events ----
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int HandleMouseDown(const XEvent &event) override;
    int HandleKeyDown(XEvent *event) override;
    int WantsMouseMoved() override { return 1; }
    int HandleMouseMoved(const XEvent &event) override;
    void OnMediaDone(int32_t doneCommand) override;
    void OnMediaMarker(int32_t marker) override;
    void OnSequenceAnimClick() override;
    // The idle prompt.
    void Fire() override;

    // ---- Buttons ----
    // Makes the buttons the mode needs, deletes those it must not have and packs the bottom row.
    // The pane's mode is already the new one (the open button asks it).
    void MakeButtons(int32_t mode);
    void MakeModeButtons(int32_t mode);
    void ShowModeSign(int32_t mode);
    void EnableButtons(bool enabled) override;
    void EnableChallengeButtons(bool enabled) override;
    void UpdateBoardButtons() override;
    void UpdateOpenButton();

    // ---- Tool tips (nothing without a manager; the per-animation calls are MRebusPane's) ----
    void SetToolTipsEnabled(bool enabled);

    // ---- Picture sets and the reserve file ----
    void LoadImageSets(int32_t screen) override;
    void OpenCacheFile();
    void DeleteCacheFile();
    void AdjustCacheReserve(int32_t delta) override;

    // ---- MRebusPane ----
    void AddMediaPlayer(MediaPlayer *player) override;
    void PauseAmbient() override { FarwindPane::PauseAmbient(); }
    void ResumeAmbient() override { FarwindPane::ResumeAmbient(); }
    void PlayPrompt(int32_t sequenceId) override;
    void PlayBoardSequence(int32_t sequenceId, int32_t doneCommand, XAnimation *animation) override;
    void CloseEasel(MediaPlayer *result) override;

    // ---- State, for the module and the tests ----
    int32_t GetMode() const { return mode_; }
    RebusBoard *GetBoard() const { return board_.get(); }
    RebusProblemSource *GetProblemSource() const { return problemSource_.get(); }
    bool IsInputEnabled() const { return inputEnabled_ != 0; }
    bool IsIdlePromptArmed() const { return idleArmed_ != 0; }
    bool IsPlayIntroDue() const { return playIntroDue_ != 0; }
    bool IsEditIntroDue() const { return editIntroDue_ != 0; }
    bool IsChallengeIntroDue() const { return challengeIntroDue_ != 0; }
    bool IsChallengeToChoose() const { return challengeToChoose_ != 0; }
    const RebusBoardState *GetPlaySnapshot() const { return playSnapshot_.get(); }
    const RebusBoardState *GetChallengeSnapshot() const { return challengeSnapshot_.get(); }
    XSpriteAnimation *GetHelpPicture() const { return helpPicture_.get(); }
    CCursorRegionSet *GetCursorRegions() const { return cursorRegions_.get(); }
    // The button of a command (the mode buttons' too); null when it does not stand now.
    FWButton *GetButton(int32_t command) const;
    XSpriteAnimation *GetModeSign() const { return modeSign_.get(); }
    FWRadioGroup *GetModeGroup() const { return modeGroup_.get(); }
    CToolTipManager *GetToolTips() const override { return toolTips_.get(); }
    bool IsReserveReady() const { return reserveReady_ != 0; }
    const XFile *GetReserveFile() const { return reserveFile_.get(); }
    bool AreChallengesPresent() const { return challengesPresent_ != 0; }
    // The ids of the preloaded sets, 0 for an empty place.
    std::array<int32_t, 4> GetImageSetIds() const { return imageSetIds_; }

protected:
    // Keeps the animation layer and makes the cursor region set and the tool-tip manager.
    void MakeFurniture(XAnimationLayer *animation);
    void SetCurrentMode(int32_t mode) { mode_ = mode; }
    void SetChallengesPresent(bool present) { challengesPresent_ = present ? 1 : 0; }
    // Whether there is a board and whether it has content; the print, save and new buttons
    // follow it.
    virtual bool HasBoard() const;
    virtual bool BoardHasContent() const;
    // Whether the child's rebus folder holds a board file.
    virtual bool HasSavedBoards() const;
    // The seams through which the pane reaches media, message boxes, keys and sounds; tests
    // stand in for them.
    virtual void PlaySequence(int32_t sequenceId, int32_t doneCommand, XAnimation *animation);
    virtual void ShowAlert(int32_t kind, int32_t flags, int32_t textId);
    virtual bool IsAltKeyDown() const;
    virtual void PlaySound(int32_t soundId);

private:
    enum Slot : size_t {
        kLeaveSlot,
        kCheckSlot,
        kHintSlot,
        kGrowSlideSlot,
        kHelpSlot,
        kEaselSlot,
        kWordListSlot,
        kAnswerSlot,
        kPrintSlot,
        kNewSlot,
        kSampleSlot,
        kSaveSlot,
        kOpenSlot,
        kSlotCount
    };
    struct ButtonLook;
    static const ButtonLook &LookOf(size_t slot);
    bool ButtonBelongs(size_t slot, int32_t mode) const;
    void MakeButton(size_t slot, const XPoint &at);
    void DeleteButton(size_t slot);
    // The state (3 on, 1 dimmed) with the tip to match, for a button that stands.
    void SetButtonState(FWButton *button, bool on);
    void ReleaseImageSets();
    // The child's folder on the disk; false without a signed-in child or without the folder.
    static bool FindChildFolder(XDirSpec &folder);
    void MakeReserve();
    void AllocateReserve(int64_t length);
    void LoadCurrentBoard();
    void RefuseMode(int32_t textId);
    void DisarmIdlePrompt();
    void ShowHelp();
    void EndHelp();
    void OpenGrowSlide();
    void SaveOrOpen(bool save);
    // The open dialog of the board's folder; true when a board was read. A board that cannot be
    // read is logged, and a challenge board goes back to what it was before the attempt.
    bool OpenPickedBoard();
    void OpenEasel();
    void OpenWordList();
    void CloseWordList(bool ok);
    void AllowAdultSwitch(bool allowed);
    // Runs a board operation with the ambient animations paused.
    template <class Op> void WithAmbientPaused(Op op);

    XAnimationLayer *animationLayer_ = nullptr;
    std::array<std::unique_ptr<FWButton>, kSlotCount> buttons_;
    std::unique_ptr<XSpriteAnimation> modeSign_;
    std::unique_ptr<FWRadioGroup> modeGroup_;
    std::array<std::unique_ptr<FWRadioButton>, 3> modeButtons_;
    std::unique_ptr<RebusBoard> board_;
    std::unique_ptr<RebusProblemSource> problemSource_;
    int32_t mode_ = kNoMode;
    std::unique_ptr<XFile> reserveFile_;
    int32_t reserveReady_ = 0;
    int32_t challengesPresent_ = 0;
    int32_t playIntroDue_ = 1;
    int32_t editIntroDue_ = 1;
    int32_t challengeIntroDue_ = 1;
    int32_t inputEnabled_ = 1;
    int32_t idleArmed_ = 1;
    int32_t challengeToChoose_ = 0;
    std::unique_ptr<RebusBoardState> playSnapshot_;
    std::unique_ptr<RebusBoardState> challengeSnapshot_;
    std::unique_ptr<CToolTipManager> toolTips_;
    std::unique_ptr<XSpriteAnimation> helpPicture_;
    std::array<std::unique_ptr<XAnimSet>, 4> imageSets_;
    std::array<int32_t, 4> imageSetIds_{};
    std::unique_ptr<CCursorRegionSet> cursorRegions_;
};
