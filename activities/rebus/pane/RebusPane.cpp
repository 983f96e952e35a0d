/*
 * Takes the activity from one mode to the next and keeps board, buttons and picture sets in step
 * with it. SetMode is the centre: it turns refused requests away, snapshots the old board, stores
 * the new mode in the RebusGame and then rebuilds what depends on it, ending with MakeBoard and,
 * where due, PlayIntro or NextBoard. The mode has to be stored before the buttons are made,
 * because the open button reads it from there. Whether the board has content and whether the
 * challenge folder holds boards decide which buttons are lit, and the update methods ask for both
 * afresh on each call.
 */
#include "activities/rebus/pane/RebusPane.h"

#include "activities/rebus/board/RebusBoard.h"
#include "activities/rebus/board/RebusBoardCheck.h"
#include "activities/rebus/board/RebusBoardFiles.h"
#include "activities/rebus/board/RebusBoardPrinter.h"
#include "activities/rebus/board/RebusBoardState.h"
#include "activities/rebus/pane/RebusReserve.h"
#include "activities/rebus/problems/RebusProblemSource.h"
#include "activities/services/problems/CProblemManager.h"
#include "activities/services/problems/CommandSteps.h"
#include "activities/services/slides/GrossSlide.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/FileNames.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/XApplication.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XEvent.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XStaticLayer.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ScreenFader.h"
#include "framework/sound/XChannelSound.h"
#include "game/FFarwindApp.h"
#include "game/FWSharedIds.h"
#include "game/FWToolTips.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Whether the button of the slot stands in the mode, given the adult options and the edition.
bool ButtonBelongs(size_t slot, int32_t mode) {
    // A pane that has no mode yet owns no buttons. Without this test such a value would fall
    // through to the challenge bit below.
    if (mode != RebusPane::kEdit && mode != RebusPane::kPlay && mode != RebusPane::kChallenge) {
        return false;
    }
    const uint32_t presence = RebusPane::LookOf(slot).presence;
    const uint32_t modeBit =
        mode == RebusPane::kEdit
            ? RebusPane::kInEdit
            : (mode == RebusPane::kPlay ? RebusPane::kInPlay : RebusPane::kInChallenge);
    if ((presence & modeBit) == 0) {
        return false;
    }
    if ((presence & RebusPane::kNeedsPrinting) != 0 && CAdultPrefs().GetEnablePrinting() == 0) {
        return false;
    }
    if ((presence & RebusPane::kNeedsSaving) != 0 && CAdultPrefs().GetAllowSaving() == 0) {
        return false;
    }
    if ((presence & RebusPane::kAmericanOnly) != 0 && gNonAmericanText != 0) {
        return false;
    }
    // The grow slide option belongs to the child's preferences, so it is read only when there is a
    // kid tracker; without one the button stays.
    if ((presence & RebusPane::kNeedsGrowSlides) != 0 && GetKidTracker() != nullptr &&
        CUserPrefs(&GetUserPrefs()).GetAllowGrowSlides() == 0) {
        return false;
    }
    return true;
}

// Shows the problem source's current rebus first and lays the play snapshot over it, so the
// child's own work has the last word. The snapshot serves once and is then dropped; the buttons
// are updated last, when the content is final.
void LoadCurrentBoard(RebusPane &pane) {
    pane.GetProblemSource()->ShowCurrent();
    pane.GetBoard()->GetFiles().RestoreSnapshot(pane.GetGame().PlaySnapshot().get());
    pane.GetGame().PlaySnapshot().reset();
    pane.UpdateBoardButtons();
}

} // namespace

// The open dialog of the board's folder; true when a board was read. A board that cannot be
// read is logged, and a challenge board goes back to what it was before the attempt.
bool RebusPane::OpenPickedBoard() {
    RebusBoard *board = GetBoard();
    // A challenge board comes from its file and the typed words over it, so the snapshot can
    // bring it back; an edit board has no file and keeps what was read.
    std::unique_ptr<RebusBoardState> before;
    // In the other modes this stays null, and the recovery at the end is skipped.
    if (GetMode() == RebusPane::kChallenge) {
        before = board->GetFiles().TakeSnapshot();
    }
    try {
        return board->GetFiles().Open(nullptr) != 0;
    } catch (const CException &error) {
        // A board that cannot be read leaves the activity usable; the board has given the
        // buttons back.
        platform::DebugLog(std::string("Rebus: the board was not opened: ") + error.what() + "\n");
    }
    // Reached only after an exception, since the try block returns both when a board was read and
    // when none was.
    if (before) {
        // The file is looked for again because the snapshot needs it on disk; a board that had no
        // file, or has lost it, is emptied instead.
        if (before->hasFile != 0 && XFileSpec::Exists(before->file)) {
            board->GetFiles().RestoreSnapshot(before.get());
        } else {
            board->Reset();
        }
        // The answer, check and hint buttons follow the board as it now stands: dimmed after a
        // reset that leaves no boxes.
        EnableChallengeButtons(board->HasBoxes());
    }
    return false;
}

// ---- Construction ----------------------------------------------------------------------------

RebusPane::RebusPane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()), XTimer(kIdleMs, 1), buttons_(this) {
    // Passing false only records whether there are boards: no board or button exists yet that
    // could be emptied or dimmed. SetMode relies on this flag, and on the reserve opened next,
    // when it decides on a refusal.
    CheckChallengeFolder(false);
    OpenCacheFile();
}

// The module forgets its layer pane before taking the screen down, so the board, boxes and
// cells deleted here find no current Rebus pane. Each field is still cleared as it goes
// (unique_ptr's reset empties the field before deleting): what reaches the pane some other way
// meanwhile finds no tip manager or button and does nothing.
RebusPane::~RebusPane() {
    // The timer stops first, so that Fire does not come while the fields are being taken down.
    Suspend();
    imageSets_.Release();
    helpPicture_.reset();
    // The tips point at the buttons: the manager goes first.
    toolTips_.reset();
    buttons_.SetToolTips(nullptr);
    game_.EditSnapshot().reset();
    game_.PlaySnapshot().reset();
    game_.ChallengeSnapshot().reset();
    buttons_.Release();
    // The problem source holds a plain pointer to the board, so it goes before the board does.
    problemSource_.reset();
    // The reserve goes before the board: the cells delete their cache files as the board goes,
    // and a closing pane takes back no space for them.
    DeleteCacheFile();
    board_.reset();
    cursorRegions_.reset();
}

void RebusPane::BuildPane(const XModuleLayers &layers) {
    InitLayers(layers.background, layers.staticLayer, layers.animation);
}

// Furniture comes before SetMode, which puts the buttons and the board on the layer kept there.
// Play is the mode to start with because SetMode refuses only edit and challenge. Its introduction
// is not started here: SetMode plays just the other two.
void RebusPane::InitLayers(XBackgroundLayer *background, XLayer *, XAnimationLayer *animation) {
    MakeFurniture(animation);
    BuildIslandAnimations(animation);
    if (background != nullptr) {
        background->SetPictureID(kBackground);
    }
    SetMode(kPlay);
    StartAmbientAnims(kAmbientAnims);
}

void RebusPane::MakeFurniture(XAnimationLayer *animation) {
    animationLayer_ = animation;
    buttons_.SetLayer(animation);
    cursorRegions_ = std::make_unique<CCursorRegionSet>(this);
    // With tips switched off the manager stays null, and that null is handed to the buttons as
    // well.
    if (CAdultPrefs().GetEnableToolTips() != 0) {
        toolTips_ = FWToolTips::MakeManager();
    }
    buttons_.SetToolTips(toolTips_.get());
}

// ---- Buttons -------------------------------------------------------------------------------

void RebusPane::MakeButtons(int32_t mode) {
    // The slots before kPrintSlot have fixed places. A button that belongs to both the old and the
    // new mode is kept, together with its state.
    for (size_t slot = kLeaveSlot; slot < kPrintSlot; ++slot) {
        if (!ButtonBelongs(slot, mode)) {
            buttons_.Delete(slot);
        } else if (!buttons_.Get(slot)) {
            buttons_.Make(slot, LookOf(slot).at);
        }
    }
    // The place moves on only past a button that stands; both continue statements skip the step.
    // If print is missing and new stands, new takes (254, 441) and the next standing button (324,
    // 441), leaving no gap.
    XPoint place = kBottomRowAt;
    for (size_t slot = kPrintSlot; slot < kSlotCount; ++slot) {
        if (!ButtonBelongs(slot, mode)) {
            buttons_.Delete(slot);
            continue;
        }
        if (!buttons_.Get(slot)) {
            buttons_.Make(slot, place);
            if (slot == kOpenSlot && mode == kEdit) {
                // Without saving, an edit board can only come from boards saved earlier.
                UpdateOpenButton();
                // Both conditions are needed: with saving allowed, a dimmed open button stays,
                // because a later save can light it through UpdateOpenButton.
                if (buttons_.Get(slot)->GetState() == FWButton::kDimmed &&
                    CAdultPrefs().GetAllowSaving() == 0) {
                    buttons_.Delete(slot);
                    continue;
                }
            }
        } else {
            // A kept button may still have to shift, as neighbours to its left come and go with
            // the mode.
            buttons_.Get(slot)->MoveTo(place);
        }
        place.x += kBottomRowStep;
    }
}

void RebusPane::MakeModeButtons(int32_t mode) {
    buttons_.MakeModeButtons(mode);
}

void RebusPane::ShowModeSign(int32_t mode) {
    buttons_.ShowModeSign(mode);
}

// The leave button is not in the list and keeps its state, and the answer, check and hint buttons
// are left to EnableChallengeButtons.
void RebusPane::EnableButtons(bool enabled) {
    for (size_t slot : {kHelpSlot, kPrintSlot, kSaveSlot, kOpenSlot, kNewSlot, kSampleSlot,
                        kEaselSlot, kWordListSlot, kGrowSlideSlot}) {
        buttons_.SetState(slot, enabled);
    }
    buttons_.EnableModeButtons(enabled, game_.GetMode());
    // The loop has just lit everything, so the open, print, save and new buttons are checked again
    // and dimmed where there is nothing to open or no content.
    if (enabled) {
        UpdateOpenButton();
        UpdateBoardButtons();
    }
}

void RebusPane::EnableChallengeButtons(bool enabled) {
    for (size_t slot : {kAnswerSlot, kCheckSlot, kHintSlot}) {
        buttons_.SetState(slot, enabled);
    }
}

// Without a board the buttons are left as they are, not dimmed.
void RebusPane::UpdateBoardButtons() {
    if (!HasBoard()) {
        return;
    }
    const bool content = BoardHasContent();
    for (size_t slot : {kPrintSlot, kSaveSlot, kNewSlot}) {
        buttons_.SetState(slot, content);
    }
}

// For challenge mode this uses the answer of the last CheckChallengeFolder, so that check must run
// first when files may have changed.
void RebusPane::UpdateOpenButton() {
    buttons_.UpdateOpen(game_.GetMode(), game_.AreChallengesPresent());
}

FWButton *RebusPane::GetButton(int32_t command) const {
    return buttons_.GetByCommand(command);
}

// ---- Tool tips -----------------------------------------------------------------------------

void RebusPane::SetToolTipsEnabled(bool enabled) {
    if (!toolTips_) {
        return;
    }
    if (enabled) {
        toolTips_->Enable();
    } else {
        toolTips_->Disable();
    }
}

// ---- Picture sets and the reserve file -------------------------------------------------------

void RebusPane::LoadImageSets(int32_t screen) {
    // Modes and screens share one numbering: 0 to 2 are the modes, and the Screen values go on
    // from 3. A caller that loads a dialog's set must load the mode's set again afterwards.
    imageSets_.Load(screen);
}

void RebusPane::OpenCacheFile() {
    reserve_.Open();
}

void RebusPane::DeleteCacheFile() {
    reserve_.Delete();
}

void RebusPane::AdjustCacheReserve(int32_t delta) {
    reserve_.Adjust(delta);
}

// ---- MRebusPane ------------------------------------------------------------------------------

bool RebusPane::HasBoard() const {
    return board_ != nullptr;
}

bool RebusPane::BoardHasContent() const {
    return board_ != nullptr && board_->HasContent();
}

void RebusPane::AddMediaPlayer(MediaPlayer *player) {
    if (board_) {
        board_->AddMediaPlayer(player);
    }
}

// No done command is given, so nothing in the state machine waits for a prompt to end.
void RebusPane::PlayPrompt(int32_t sequenceId) {
    PlaySequence(sequenceId, kNoDoneCommand, nullptr);
}

void RebusPane::PlayBoardSequence(int32_t sequenceId, int32_t doneCommand, XAnimation *animation) {
    PlaySequence(sequenceId, doneCommand, animation);
}

// The board takes the result first, because EnableButtons then asks whether the board has content.
// The picture set goes back from the easel's to the mode's before the buttons light up.
void RebusPane::CloseEasel(MediaPlayer *result) {
    if (board_) {
        board_->CloseEasel(result);
    }
    LoadImageSets(game_.GetMode());
    EnableButtons(true);
    ResumeAmbient();
}

void RebusPane::SetInputEnabled(bool enabled) {
    game_.SetInputEnabled(enabled);
}

// ---- Seams -----------------------------------------------------------------------------------

void RebusPane::PlaySequence(int32_t sequenceId, int32_t doneCommand, XAnimation *animation) {
    PlayMediaSequence(sequenceId, doneCommand, 0, animation, kUsualOrder);
}

void RebusPane::ShowAlert(int32_t kind, int32_t flags, int32_t textId) {
    ShowTextAlert(kind, flags, textId);
}

// Without a host the key counts as up.
bool RebusPane::IsAltKeyDown() const {
    const platform::Host *host = platform::GetHost();
    return host != nullptr && host->IsKeyDown(platform::VK_MENU);
}

void RebusPane::PlaySound(int32_t soundId) {
    PlayChannelSound(soundId);
}

// ---- Modes and boards ------------------------------------------------------------------------

void RebusPane::RefuseMode(int32_t textId) {
    ShowAlert(0, 1, textId);
    MakeModeButtons(game_.GetMode());
}

// A refused request is turned into the current mode, so the whole switch below is skipped. Asking
// for challenge (2) from play (1) with an empty folder makes wanted 1 again, and only the ambient
// animations pause and resume.
void RebusPane::SetMode(int32_t mode) {
    PauseAmbient();
    {
        XBusyCursor busy(fw::kWaitCursor);
        int32_t wanted = mode;
        // The boards are tested before the reserve, so a challenge that lacks both gives one
        // message, the one about boards.
        if (wanted == kChallenge && !game_.AreChallengesPresent()) {
            RefuseMode(kNoBoardsText);
            wanted = game_.GetMode();
        } else if ((wanted == kEdit || wanted == kChallenge) && !reserve_.IsReady()) {
            RefuseMode(kNoReserveText);
            wanted = game_.GetMode();
        }
        if (wanted != game_.GetMode()) {
            StopMedia(1);
            std::optional<ScreenFader> fader;
            // On the first entry there is no old screen to fade from and no idle prompt to disarm.
            if (game_.GetMode() != kNoMode) {
                DisarmIdlePrompt();
                fader.emplace(GetWindow(), kFadeMs);
            }
            // The snapshot has to be taken while the old board still stands, as MakeBoard deletes
            // it. Each mode has its own snapshot, so leaving one does not overwrite another's
            // work.
            if (game_.GetMode() == kPlay) {
                game_.PlaySnapshot() = board_ ? board_->GetFiles().TakeSnapshot() : nullptr;
                game_.EndIntro(kPlay);
            } else if (game_.GetMode() == kChallenge) {
                game_.ChallengeSnapshot() = board_ ? board_->GetFiles().TakeSnapshot() : nullptr;
                game_.EndIntro(kChallenge);
                // MakeButtons keeps a shared button as it is, so one dimmed by an empty challenge
                // would otherwise enter the next mode dimmed.
                EnableChallengeButtons(true);
            } else if (game_.GetMode() == kEdit) {
                // The rebus being made comes back with edit mode, saved or not.
                game_.EditSnapshot() = board_ ? board_->GetFiles().TakeSnapshot() : nullptr;
                game_.EndIntro(kEdit);
            }
            game_.SetMode(wanted);
            LoadImageSets(game_.GetMode());
            MakeButtons(game_.GetMode());
            ShowModeSign(game_.GetMode());
            MakeModeButtons(game_.GetMode());
            ShowSequenceAnimation(game_.GetMode() != kEdit);
            MakeBoard(game_.GetMode());
            // MakeBoard creates the problem source on its first run, so it exists by this point.
            problemSource_->SetMode(game_.GetMode());
            // The fader spans the whole rebuild; the pane is marked for redrawing before the fader
            // is let go.
            if (fader) {
                Invalidate(0);
                fader.reset();
            }
            // Play is left out on purpose of order: MakeBoard has hidden its board, which waits
            // for a separate PlayIntro call. For challenge the introduction comes before any
            // choice of board; without it NextBoard opens the dialog at once, unless a snapshot
            // came back.
            if ((game_.GetMode() == kEdit && game_.IsEditIntroDue()) ||
                (game_.GetMode() == kChallenge && game_.IsChallengeIntroDue())) {
                PlayIntro();
            } else if (game_.GetMode() == kChallenge && game_.IsChallengeToChoose()) {
                NextBoard();
            }
        }
    }
    ResumeAmbient();
}

void RebusPane::MakeBoard(int32_t mode) {
    // The old board goes before the new one is built, so the two do not share the layer. The
    // problem source still points at the old one until SetBoard, which must therefore come before
    // any use of the source.
    board_.reset();
    board_ = std::make_unique<RebusBoard>(animationLayer_, mode, this);
    if (problemSource_) {
        problemSource_->SetBoard(board_.get());
    } else {
        problemSource_ = std::make_unique<RebusProblemSource>(board_.get());
    }
    if (mode == kEdit) {
        board_->StartNewBoard();
        board_->GetFiles().RestoreSnapshot(game_.EditSnapshot().get());
        game_.EditSnapshot().reset();
        UpdateBoardButtons();
    } else if (mode == kPlay) {
        LoadCurrentBoard(*this);
        if (game_.IsPlayIntroDue()) {
            board_->Hide();
        }
    } else if (mode == kChallenge && !game_.IsChallengeIntroDue()) {
        if (game_.ChallengeSnapshot() && game_.ChallengeSnapshot()->hasFile != 0 &&
            XFileSpec::Exists(game_.ChallengeSnapshot()->file)) {
            board_->GetFiles().RestoreSnapshot(game_.ChallengeSnapshot().get());
            game_.SetChallengeToChoose(false);
        } else {
            game_.SetChallengeToChoose(true);
        }
        game_.ChallengeSnapshot().reset();
    }
}

// Edit leaves input on and chains nothing to its two sequences. Play and challenge switch input
// off first and name a done command, so the activity goes on from the end of the sequence.
void RebusPane::PlayIntro() {
    if (game_.GetMode() == kEdit && game_.IsEditIntroDue()) {
        PlaySequence(kEditIntro1, kNoDoneCommand, nullptr);
        PlaySequence(kEditIntro2, kNoDoneCommand, nullptr);
    } else if (game_.GetMode() == kPlay && game_.IsPlayIntroDue()) {
        SetInputEnabled(false);
        PlaySequence(kPlayIntro, kIntroDone, nullptr);
    } else if (game_.GetMode() == kChallenge && game_.IsChallengeIntroDue()) {
        SetInputEnabled(false);
        PlaySequence(kChallengeIntro, kNextBoardDone, nullptr);
    }
}

void RebusPane::NextBoard() {
    if (!board_) {
        return;
    }
    if (game_.GetMode() == kChallenge) {
        if (game_.AreChallengesPresent()) {
            PauseAmbient();
            LoadImageSets(kFileDialogScreen);
            PlaySound(kChallengeSound);
            OpenPickedBoard();
            LoadImageSets(game_.GetMode());
            ResumeAmbient();
        }
        UpdateBoardButtons();
        // The folder is looked at again after the dialog, since its boards may have gone
        // meanwhile; if none are left, this call empties the board.
        CheckChallengeFolder(true);
        UpdateOpenButton();
    } else if (problemSource_) {
        problemSource_->NextRebus();
    }
    // Needed a second time for challenge, because the folder check may have reset the board, and
    // once for the problem just loaded in the other modes.
    UpdateBoardButtons();
}

void RebusPane::CheckChallengeFolder(bool afterChallenge) {
    const XDirSpec folder = CAdultPrefs().GetChallengeFolder();
    // A folder that cannot be made is only logged, so the activity still opens.
    try {
        if (!XDirSpec::Exists(folder)) {
            XDirSpec::Create(folder);
        }
    } catch (const CException &error) {
        platform::DebugLog(std::string("Rebus: no challenge folder: ") + error.what() + "\n");
    }
    XString extension;
    // If the extension cannot be read it becomes empty, and the test below then reports no boards
    // without searching the folder.
    try {
        extension = CTextBuffer(kBoardExtensionText).ToXString();
    } catch (const CException &) {
        extension = XString();
    }
    game_.SetChallengesPresent(
        !extension.IsEmpty() &&
        FolderHasFileWithExtension(folder, kBoardCreator, kBoardFileType, extension) != 0);
    // The board is emptied, the buttons dimmed and the pane redrawn before the alert, so the
    // message does not stand over a board that is no longer there.
    if (!game_.AreChallengesPresent() && afterChallenge) {
        if (board_) {
            board_->Reset();
        }
        EnableChallengeButtons(false);
        UpdateOpenButton();
        Invalidate(0);
        Update();
        ShowAlert(0, 1, kNoBoardsText);
    }
}

// ---- The idle prompt -------------------------------------------------------------------------

void RebusPane::DisarmIdlePrompt() {
    game_.DisarmIdlePrompt();
    Suspend();
}

// Counting starts from now, so the time spent suspended is not taken as idle time. Once the prompt
// is disarmed this does nothing and the timer stays suspended.
void RebusPane::RestartIdleTimer() {
    if (!game_.IsIdlePromptArmed()) {
        return;
    }
    SetLastFiring(platform::TickCount());
    Resume();
}

// The prompt is disarmed before it plays, so it comes once, and the timer is suspended whether or
// not it was armed.
void RebusPane::Fire() {
    if (game_.IsIdlePromptArmed()) {
        game_.DisarmIdlePrompt();
        if (board_) {
            board_->GetCheck().IdlePrompt();
        }
    }
    Suspend();
}
