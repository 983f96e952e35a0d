#pragma once
// RebusPane: the Rebus activity's one pane: the background, the buttons along the left edge and
// the bottom, the three mode buttons with the sign behind them, the rebus board, the guide's
// media sequences, the picture sets preloaded for each screen, and the reserve file.
//
// Three modes: edit (the child builds, saves and prints boards, paints stickers), play (rebus
// problems from the problem manager, with levels on the grow slide) and challenge (boards an
// adult put in the challenge folder). Each mode change builds a new board; the edit, play and
// challenge boards are kept as snapshots while another mode shows and come back with their mode
// (the challenge board only while its file exists; the edit board whole, saved or not). Every
// button posts its command here; the command table, the media-done table and the input flag (off
// while a sequence must not be interrupted, when presses and keys are swallowed) are the activity's
// state machine.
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
// The buttons themselves, with the mode buttons and the sign, are kept by RebusPaneButtons.
//
// The reserve file (RebusReserve) keeps disk space for the picture cells' cache files; without
// it the pane refuses edit and challenge mode. The fixed layout is in RebusPaneLayout.

#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/pane/RebusGame.h"
#include "activities/rebus/pane/RebusImageSets.h"
#include "activities/rebus/pane/RebusPaneButtons.h"
#include "activities/rebus/pane/RebusPaneLayout.h"
#include "activities/rebus/pane/RebusReserve.h"
#include "activities/services/slides/SlideHolder.h"
#include "framework/core/XFile.h"
#include "framework/core/XTimer.h"
#include "game/FWButton.h"
#include "game/FarwindPane.h"
#include "text/CTextAnimationLayer.h"

#include <array>
#include <cstdint>
#include <memory>

class CCursorRegionSet;
class RebusBoard;
class RebusProblemSource;
struct RebusBoardState;
class CToolTipManager;
class XAnimSet;
class XApplication;
class XBackgroundLayer;
class XDirSpec;
class XLayer;
class XSpriteAnimation;

class RebusPane : public FarwindPane, public XTimer, public MRebusPane, public RebusPaneLayout {
public:
    using Mode = RebusGame::Mode;
    using enum RebusGame::Mode;
    // The screens whose picture sets LoadImageSets preloads, beyond the three modes.
    enum Screen : int32_t {
        kGrowSlideScreen = 3,
        kFileDialogScreen = 4,
        kWordListScreen = 5,
        kSoundScreen = 6,
        kEaselScreen = 7,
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
    // The open dialog of the board's folder; true when a board was read. A board that cannot be
    // read is logged, and a challenge board goes back to what it was before the attempt.
    bool OpenPickedBoard();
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

    // ---- What the commands and done commands do (the tables in RebusPaneCommands.cpp) ----
    void DisarmIdlePrompt();
    void ShowHelp();
    void EndHelp();
    // Seams through which the pane reaches media and keys; tests stand in for them.
    virtual void PlaySequence(int32_t sequenceId, int32_t doneCommand, XAnimation *animation);
    virtual bool IsAltKeyDown() const;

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
    int32_t GetMode() const { return game_.GetMode(); }
    // The mode, the introductions due, the idle prompt, the snapshots.
    RebusGame &GetGame() { return game_; }
    RebusBoard *GetBoard() const { return board_.get(); }
    RebusProblemSource *GetProblemSource() const { return problemSource_.get(); }
    // The level picker while it is open.
    SlideHolder &GetSlideHolder() { return slideHolder_; }
    bool IsInputEnabled() const { return game_.IsInputEnabled(); }
    XSpriteAnimation *GetHelpPicture() const { return helpPicture_.get(); }
    CCursorRegionSet *GetCursorRegions() const { return cursorRegions_.get(); }
    // The button of a command (the mode buttons' too); null when it does not stand now.
    FWButton *GetButton(int32_t command) const;
    XSpriteAnimation *GetModeSign() const { return buttons_.GetModeSign(); }
    CToolTipManager *GetToolTips() const override { return toolTips_.get(); }
    XAnimationLayer *GetDialogLayer() const override { return GetTextAnimationLayer(); }
    CTextLayerPane *GetTextPane() override { return this; }
    bool IsReserveReady() const { return reserve_.IsReady(); }
    const XFile *GetReserveFile() const { return reserve_.GetFile(); }
    // The ids of the preloaded sets, 0 for an empty place.
    std::array<int32_t, 4> GetImageSetIds() const { return imageSets_.GetIds(); }
    // The way back to the island goes through the application; the module hands it over (a
    // tool's or a test's pane may have none).
    void SetApplication(XApplication *app) { app_ = app; }
    XApplication *Application() const { return app_; }

protected:
    // Keeps the animation layer and makes the cursor region set and the tool-tip manager.
    void MakeFurniture(XAnimationLayer *animation);
    // Whether there is a board and whether it has content; the print, save and new buttons
    // follow it.
    virtual bool HasBoard() const;
    virtual bool BoardHasContent() const;
    // The seams through which the pane reaches media, message boxes, keys and sounds; tests
    // stand in for them.
    virtual void ShowAlert(int32_t kind, int32_t flags, int32_t textId);
    virtual void PlaySound(int32_t soundId);

private:
    void RefuseMode(int32_t textId);

    XAnimationLayer *animationLayer_ = nullptr;
    RebusPaneButtons buttons_;
    std::unique_ptr<RebusBoard> board_;
    std::unique_ptr<RebusProblemSource> problemSource_;
    RebusGame game_;
    RebusReserve reserve_;
    std::unique_ptr<CToolTipManager> toolTips_;
    std::unique_ptr<XSpriteAnimation> helpPicture_;
    RebusImageSets imageSets_;
    std::unique_ptr<CCursorRegionSet> cursorRegions_;
    XApplication *app_ = nullptr;
    SlideHolder slideHolder_;
};
