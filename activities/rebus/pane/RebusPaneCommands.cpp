// The Rebus pane's state machine: its command table and its media-done table, each a row per id
// naming the step that carries it out, with the steps they share (the grow slide, saving and
// opening, the easel and the word list, help), and the presses and keys, which restart the idle
// prompt and are swallowed while input is off.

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
#include "framework/core/FourCharCode.h"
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
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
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

constexpr uint32_t kTabKey = 9;

} // namespace

// ---- Commands --------------------------------------------------------------------------------

namespace {

// Runs a board operation with the ambient animations paused.
template <class Op> void WithAmbientPaused(RebusPane &pane, Op op) {
    // The pause and the resume stand outside the board test, so they stay paired when there is no
    // board. The buttons are refreshed after the operation because it may change what they depend
    // on.
    pane.PauseAmbient();
    if (RebusBoard *board = pane.GetBoard()) {
        op(*board);
    }
    pane.UpdateBoardButtons();
    pane.ResumeAmbient();
}

// Turned off by OpenWordList and on again by CloseWordList, so the switch stays barred while the
// list is up. Does nothing when there is no Farwind application object.
void AllowAdultSwitch(bool allowed) {
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(allowed ? 1 : 0);
    }
}

// Both early returns come before PauseAmbient: the matching resume is in CloseGrowSlide, which
// would not run for a slide that was never opened. The holder passed to the new slide is the one
// tested here, which keeps a second command from opening another slide over the first.
void OpenGrowSlide(RebusPane &pane) {
    if (pane.GetSlideHolder().IsOpen()) {
        return;
    }
    CProblemManager *manager =
        pane.GetProblemSource() ? pane.GetProblemSource()->GetManager() : nullptr;
    if (manager == nullptr) {
        return; // the fixed boards of the non-American edition have no levels
    }
    pane.PauseAmbient();
    pane.LoadImageSets(RebusPane::kGrowSlideScreen);
    // The slide lives on the animation layer and deletes itself when it closes.
    new GrossSlide(pane.GetTextAnimationLayer(), RebusPane::kGrowSlideLayout,
                   static_cast<int16_t>(manager->GetLevelCount()), manager, 1, 0,
                   &pane.GetSlideHolder());
}

// Saving and opening run to their end inside this call, so whatever is switched off or swapped at
// the top is put back at the bottom. Tips go off first and come back last, covering the whole time
// the dialog's images are loaded.
void SaveOrOpen(RebusPane &pane, bool save) {
    RebusBoard *board = pane.GetBoard();
    pane.SetToolTipsEnabled(false);
    pane.PauseAmbient();
    pane.LoadImageSets(RebusPane::kFileDialogScreen);
    if (board) {
        if (save) {
            board->GetFiles().Save();
        } else if (pane.OpenPickedBoard()) {
            pane.UpdateBoardButtons();
        }
    }
    pane.LoadImageSets(pane.GetMode());
    // The folder check comes before UpdateOpenButton because the open button's state in challenge
    // mode depends on whether boards are there. In edit mode the button must be looked at again
    // too: a first save turns it from dimmed to on.
    pane.CheckChallengeFolder(pane.GetMode() == RebusPane::kChallenge);
    pane.UpdateOpenButton();
    pane.ResumeAmbient();
    pane.SetToolTipsEnabled(true);
}

// Unlike SaveOrOpen, this returns while the easel is still up, with the ambient animations paused,
// the easel's images loaded and the buttons off.
void OpenEasel(RebusPane &pane) {
    pane.PauseAmbient();
    pane.LoadImageSets(RebusPane::kEaselScreen);
    if (RebusBoard *board = pane.GetBoard()) {
        board->OpenEasel();
    }
    pane.EnableButtons(false);
}

// Leaves the ambient animations paused and the adult switch barred on return. CloseWordList undoes
// both, whether the child ends the list with OK or Cancel.
void OpenWordList(RebusPane &pane) {
    AllowAdultSwitch(false);
    pane.PauseAmbient();
    pane.LoadImageSets(RebusPane::kWordListScreen);
    if (RebusBoard *board = pane.GetBoard()) {
        board->OpenWordList();
    }
}

// The board hears of the close first, with `ok` telling it which button ended the list. Then the
// mode's own images replace the list's before the ambient animations run again.
void CloseWordList(RebusPane &pane, bool ok) {
    if (RebusBoard *board = pane.GetBoard()) {
        board->CloseWordList(ok);
    }
    pane.LoadImageSets(pane.GetMode());
    pane.ResumeAmbient();
    AllowAdultSwitch(true);
}

// What a command of the pane's buttons, the grow slide or the word list does.
using Step = CommandStep<RebusPane>;

// Runs an operation of the board's check when there is a board.
template <void (RebusBoardCheck::*kOperation)()> void OnCheck(RebusPane &pane) {
    if (RebusBoard *board = pane.GetBoard()) {
        (board->GetCheck().*kOperation)();
    }
}

// The mode is a template argument, so each instance is a plain function taking just the pane, as a
// table row needs. OnCheck does the same with a member function pointer.
template <int32_t kMode> void ToMode(RebusPane &pane) {
    pane.SetMode(kMode);
}

void Leave(RebusPane &pane) {
    if (XApplication *app = pane.Application()) {
        app->GoToModule(FFarwindApp::kIslandModule);
    }
}

// The mode's images come back and the ambient animations resume for either answer. Only OK moves
// the source to another rebus, and that happens before the buttons are refreshed so that they are
// set for the new problem.
void CloseGrowSlide(RebusPane &pane, bool ok) {
    pane.LoadImageSets(pane.GetMode());
    if (ok) {
        if (RebusProblemSource *source = pane.GetProblemSource()) {
            source->NextRebus();
        }
        pane.UpdateBoardButtons();
    }
    pane.ResumeAmbient();
}

// The picture doubles as the flag that help is showing. A second help command while it stands is
// ignored, since it would replace the picture and start the spoken sequences again; EndHelp clears
// it.
void Help(RebusPane &pane) {
    if (!pane.GetHelpPicture()) {
        pane.ShowHelp();
    }
}

// A CException from the printer is caught and logged here, so a failed print still reaches
// ResumeAmbient and does not leave the ambient animations paused.
void Print(RebusPane &pane) {
    pane.PauseAmbient();
    if (RebusBoard *board = pane.GetBoard()) {
        try {
            RebusBoardPrinter(board->GetBoxes()).Print();
        } catch (const CException &error) {
            // The board has let go of its page; the activity goes on.
            platform::DebugLog(std::string("Rebus: the board was not printed: ") + error.what() +
                               "\n");
        }
    }
    pane.ResumeAmbient();
}

// HandleCommand searches these rows, and a command without one goes on to the base pane. Steps
// that need more than the pane, such as SaveOrOpen with its `save` flag, are wrapped in lambdas
// that fix the extra argument.
const Step kCommandSteps[] = {
    {RebusPane::kLeave, Leave},
    {RebusPane::kCheck, OnCheck<&RebusBoardCheck::CheckAnswer>},
    {RebusPane::kHint, OnCheck<&RebusBoardCheck::Hint>},
    {RebusPane::kAnswer, OnCheck<&RebusBoardCheck::ShowAnswer>},
    {RebusPane::kEditMode, ToMode<RebusPane::kEdit>},
    {RebusPane::kPlayMode, ToMode<RebusPane::kPlay>},
    {RebusPane::kChallengeMode, ToMode<RebusPane::kChallenge>},
    {RebusPane::kGrowSlide, [](RebusPane &pane) { OpenGrowSlide(pane); }},
    {RebusPane::kGrowSlideOk, [](RebusPane &pane) { CloseGrowSlide(pane, true); }},
    {RebusPane::kGrowSlideCancel, [](RebusPane &pane) { CloseGrowSlide(pane, false); }},
    {RebusPane::kHelp, Help},
    {RebusPane::kPrint, Print},
    {RebusPane::kNew,
     [](RebusPane &pane) {
         WithAmbientPaused(pane, [](RebusBoard &board) { board.StartNewBoard(); });
     }},
    {RebusPane::kSample,
     [](RebusPane &pane) {
         WithAmbientPaused(pane,
                           [&pane](RebusBoard &board) { board.StepSample(pane.IsAltKeyDown()); });
     }},
    {RebusPane::kSave, [](RebusPane &pane) { SaveOrOpen(pane, true); }},
    {RebusPane::kOpen, [](RebusPane &pane) { SaveOrOpen(pane, false); }},
    {RebusPane::kEasel, [](RebusPane &pane) { OpenEasel(pane); }},
    {RebusPane::kWordList, [](RebusPane &pane) { OpenWordList(pane); }},
    {RebusPane::kWordListOk, [](RebusPane &pane) { CloseWordList(pane, true); }},
    {RebusPane::kWordListCancel, [](RebusPane &pane) { CloseWordList(pane, false); }},
};

} // namespace

// The idle prompt is disarmed before the lookup, so a command that is passed on to the base class
// disarms it too. Returns 1 when a row was run, otherwise the base class's answer.
int RebusPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (game_.IsIdlePromptArmed()) {
        DisarmIdlePrompt();
    }
    if (RunCommandStep(kCommandSteps, command, *this)) {
        return 1;
    }
    return FarwindPane::HandleCommand(command, sender);
}

// ---- Help ------------------------------------------------------------------------------------

void RebusPane::ShowHelp() {
    {
        // The inner scope destroys the fader before FlushInput runs, so the flush comes after the
        // picture is in place and the fade is over.
        ScreenFader fader(GetWindow(), kFadeMs);
        helpPicture_ = std::make_unique<XSpriteAnimation>(animationLayer_);
        helpPicture_->SetOrder(kHelpOrder);
        if (game_.GetMode() == kEdit) {
            helpPicture_->SetSpriteIDAndMoveTo(kEditHelpPicture, XPoint(0, 0));
            // The opening carries no done command; only the spoken help after it does. From there
            // the chain is kHelpSpoken, which plays the closing, then kHelpDone, which calls
            // EndHelp.
            PlaySequence(kHelpOpening, kNoDoneCommand, nullptr);
            ShowSequenceAnimation(true);
            PlaySequence(kEditHelp, kHelpSpoken, nullptr);
        } else {
            helpPicture_->SetSpriteIDAndMoveTo(kPlayHelpPicture, XPoint(0, 0));
            PlaySequence(kHelpOpening, kNoDoneCommand, nullptr);
            PlaySequence(kPlayHelp, kHelpSpoken, nullptr);
        }
        Invalidate(0);
    }
    FlushInput(0);
}

// The sequence animation is hidden under the same edit mode test that showed it in ShowHelp.
// Resetting the picture takes it down and lets the help command work again.
void RebusPane::EndHelp() {
    if (game_.GetMode() == kEdit) {
        ShowSequenceAnimation(false);
    }
    helpPicture_.reset();
    {
        ScreenFader fader(GetWindow(), kFadeMs);
        FlushInput(0);
        Invalidate(0);
    }
}

// ---- Media -----------------------------------------------------------------------------------

namespace {

// First link of the opening chain: the done commands lead from here to BoardShown and then to
// PromptsDone. Block fades are on just for this Show and go off again at once, so later drawing
// does not inherit them.
void IntroDone(RebusPane &pane) {
    if (RebusBoard *board = pane.GetBoard()) {
        board->SetBlockFades(true);
        board->Show();
        board->SetBlockFades(false);
    }
    pane.PlaySequence(RebusPane::kBoardShownSequence, RebusPane::kBoardShown, nullptr);
}

// Input comes on before the three prompts, so the child need not wait for them. Only the last
// prompt names a done command, so PromptsDone is asked for once, not after each.
void BoardShown(RebusPane &pane) {
    pane.SetInputEnabled(true);
    pane.PlaySequence(RebusPane::kAfterIntro1, kNoDoneCommand, nullptr);
    pane.PlaySequence(RebusPane::kAfterIntro2, kNoDoneCommand, nullptr);
    pane.PlaySequence(RebusPane::kAfterIntro3, RebusPane::kPromptsDone, nullptr);
}

void PromptsDone(RebusPane &pane) {
    pane.ResumeAmbient();
    pane.RestartIdleTimer();
}

// In play mode the next board waits: kNextBoardDone is handed to the clue award, and its row in
// the table below brings the board. In the other modes there is no award, so the board is reset
// and replaced at once.
void Solved(RebusPane &pane) {
    if (pane.GetMode() == RebusPane::kPlay) {
        pane.MaybeAwardClue(RebusPane::kNextBoardDone, 0);
    } else {
        pane.SetInputEnabled(true);
        if (RebusBoard *board = pane.GetBoard()) {
            board->Reset();
        }
        pane.NextBoard();
    }
}

// The sequence that names the kind of the next problem ('r', 's' or 'f').
int32_t ProblemModeSequence(int32_t problemMode) {
    switch (problemMode) {
    case 'r':
        return RebusPane::kModeR;
    case 's':
        return RebusPane::kModeS;
    case 'f':
        return RebusPane::kModeF;
    // Zero stands for no sequence, and NextBoardDone then plays nothing.
    default:
        return 0;
    }
}

// The source's mode is the kind of problem, not the pane's mode, and is read after NextBoard so
// that the sequence names the new problem. Outside play mode, or without a source, the work ends
// with the new board.
void NextBoardDone(RebusPane &pane) {
    pane.SetInputEnabled(true);
    pane.NextBoard();
    RebusProblemSource *source = pane.GetProblemSource();
    if (pane.GetMode() == RebusPane::kPlay && source) {
        if (const int32_t sequence = ProblemModeSequence(source->GetMode()); sequence != 0) {
            pane.PlaySequence(sequence, RebusPane::kModeSequenceDone, nullptr);
        }
    }
}

const Step kDoneSteps[] = {
    {RebusPane::kFinishCheck, OnCheck<&RebusBoardCheck::FinishCheck>},
    {RebusPane::kIntroDone, IntroDone},
    {RebusPane::kBoardShown, BoardShown},
    {RebusPane::kPromptsDone, PromptsDone},
    {RebusPane::kSolved, Solved},
    {RebusPane::kNextBoardDone, NextBoardDone},
    {RebusPane::kModeSequenceDone, [](RebusPane &pane) { pane.SetInputEnabled(true); }},
    {RebusPane::kHelpSpoken,
     [](RebusPane &pane) {
         pane.PlaySequence(RebusPane::kHelpClosing, RebusPane::kHelpDone, nullptr);
     }},
    {RebusPane::kHelpDone, [](RebusPane &pane) { pane.EndHelp(); }},
};

} // namespace

// The solve-box commands are a range, bounds included, and the board's check works out what each
// one means, so they are taken out before the table. They return even without a board. Other ids
// with no row are ignored.
void RebusPane::OnMediaDone(int32_t doneCommand) {
    if (doneCommand >= kSolveBoxFirst && doneCommand <= kSolveBoxLast) {
        if (board_) {
            board_->GetCheck().SolveBoxForCommand(doneCommand);
        }
        return;
    }
    RunCommandStep(kDoneSteps, doneCommand, *this);
}

void RebusPane::OnMediaMarker(int32_t marker) {
    if (board_) {
        board_->GetCheck().OnMediaMarker(marker);
    }
}

// In play mode the click always answers with a prompt. In challenge mode it prompts only when the
// board has boxes; an empty board gets the next one instead. The idle prompt is disarmed after
// either, but left alone in edit mode or without a board.
void RebusPane::OnSequenceAnimClick() {
    if (game_.GetMode() == kEdit || !board_) {
        return;
    }
    if (game_.GetMode() == kPlay) {
        PlaySequence(board_->HasCompleteWord() ? kCompleteWordPrompt : kEmptyPrompt, kNoDoneCommand,
                     nullptr);
    } else if (board_->HasBoxes()) {
        PlaySequence(board_->HasCompleteWord() ? kTypedPrompt : kEmptyPrompt, kNoDoneCommand,
                     nullptr);
    } else {
        NextBoard();
    }
    DisarmIdlePrompt();
}

// ---- Input -----------------------------------------------------------------------------------

int RebusPane::HandleMouseDown(const XEvent &event) {
    RestartIdleTimer();
    StopMedia(1);
    if (!slideHolder_.IsOpen() && board_) {
        board_->StopActivity();
    }
    if (!game_.IsInputEnabled()) {
        return 1;
    }
    if (toolTips_) {
        toolTips_->OnMouseDown(event.GetWhere());
    }
    return XLayerPane::HandleMouseDown(event);
}

int RebusPane::HandleKeyDown(XEvent *event) {
    RestartIdleTimer();
    StopMedia(1);
    if (!slideHolder_.IsOpen() && board_) {
        board_->StopActivity();
    }
    if (!game_.IsInputEnabled()) {
        return 1;
    }
    // Block fades must be on before the base class handles the Tab key. A null event skips this
    // test but is still passed on.
    if (event != nullptr && event->wParam == kTabKey && board_) {
        board_->SetBlockFades(true);
    }
    return CTextLayerPane::HandleKeyDown(event);
}

// Returns 0 in each case and leaves the idle timer alone, so merely moving the mouse does not put
// off the prompt.
int RebusPane::HandleMouseMoved(const XEvent &event) {
    if (cursorRegions_) {
        cursorRegions_->UpdateCursorAt(event, 0);
    }
    return 0;
}
