/*
 * Drives a sound clue as a state machine in which the playing sequence's reports do much of the
 * stepping. Open and the two buttons start or stop sequences through Play and StopWithNotice. The
 * reports return through OnSequenceDone or OnSequenceStopped, which drop those not about the
 * current sequence, and SequenceEnded then picks the next step from state_. The callers set state_
 * after Play returns, so the code depends on reports being queued and not delivered inside Play.
 * Close cuts through all of this from whatever state the clue is in.
 */
#include "activities/cluecentral/clues/CCSoundClue.h"

#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/CluePaneIds.h"
#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/clues/MClueBoard.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XSequence.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "game/FWLatchButton.h"
#include "game/TMediaGroup.h"
#include "game/TMediaSequence.h"
#include "game/TSeqAnimMediaPlayer.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"

#include <string>

using namespace cluecentral;

namespace {

constexpr int32_t kTrackCount = 2;
const XPoint kTranscriptPlace(95, 96);
constexpr int16_t kTranscriptWidth = 182;
const FWButtonImages kTextButtonImages{700042, 700044, 0, 0, 700043};
const FWButtonImages kPlayButtonImages{700045, 700047, 0, 0, 700046};

} // namespace

CCSoundClue::CCSoundClue(uint32_t resourceId, XAnimationLayer *layer, const XPoint &position,
                         bool hidden, MClueBoard *board)
    : Clue(kSound, resourceId, layer, position, hidden, board),
      picture_(std::make_unique<XSpriteAnimation>(layer)) {}

CCSoundClue::~CCSoundClue() {
    if (sequence_) {
        // Stops without notice, since no report may reach a clue that is being destroyed.
        sequence_->Stop(false);
    }
}

std::unique_ptr<TMediaSequence> CCSoundClue::MakeSequence(int32_t animId) {
    auto player = std::make_unique<TSeqAnimMediaPlayer>(layer_, kTrackCount, false, 0);
    // Without the resource the player is left empty but the sequence is still built, so Play has
    // something to start and the states still advance.
    if (FindResourceInChain(kSequenceType, animId) != 0) {
        player->AddSequenceId(animId);
    }
    auto group = std::make_unique<TMediaGroup>();
    // Ownership moves inward to outward: the group takes the player here, and the sequence takes
    // the group below.
    group->AppendPlayer(player.release());
    auto sequence = std::make_unique<TMediaSequence>(0);
    sequence->AddGroup(group.release());
    return sequence;
}

void CCSoundClue::Play(int32_t animId) {
    // Assigning here destroys a sequence that is still held, for example one stopped by the text
    // button whose report has not arrived yet. That late report then no longer matches sequence_.
    sequence_ = MakeSequence(animId);
    sequence_->AddCallback(this);
    try {
        sequence_->Start();
    } catch (const CException &error) {
        // A damaged sequence plays nothing: its stop reports, and the clue moves on as if it
        // had ended.
        platform::DebugLog("Sound clue " + std::to_string(resourceId_) + ": sequence " +
                           std::to_string(animId) + " not played: " + error.what() + "\n");
        StopWithNotice();
    }
}

void CCSoundClue::Open() {
    if (board_ != nullptr) {
        board_->HidePicture();
    }
    // BecomeOpenClue answers true only when the button was not latched yet; a click has latched it
    // before Open runs.
    if (BecomeOpenClue()) {
        openedByProgram_ = 1;
    }
    // Clue::HandleCommand sets this preference only after Open returns, so the very first click
    // still reads 0 here and arms the message to the pane.
    if (GetUserPrefs().GetBoolPref(kSelectionSection, kFirstClueClickedKey, 0) == 0) {
        tellPane_ = 1;
    }
    // Opening a clue that is already past the closed state leaves its sequence and buttons as they
    // are.
    if (state_ == kClosed) {
        Play(kIntroAnim);
        state_ = kIntroPlaying;
    }
}

void CCSoundClue::Close() {
    if (sequence_) {
        // No notice is wanted: the clue goes straight to kClosed below, and a report would have
        // nothing left to move on.
        sequence_->Stop(false);
        sequence_.reset();
    }
    playButton_.reset();
    textButton_.reset();
    transcript_.reset();
    picture_->SetSpriteID(0);
    state_ = kClosed;
    // IsOpen is true only with a board, so board_ needs no test of its own. If another clue holds
    // the place, it is left alone.
    if (IsOpen()) {
        board_->SetOpenClue(nullptr);
    }
    button_->SetState(FWButton::kNormal, true);
}

void CCSoundClue::OnSequenceDone(TMediaSequence *sequence) {
    // A report of a sequence deleted without notice may still be queued; the one playing now
    // is still running, so it cannot be mistaken for it.
    if (sequence != nullptr && sequence == sequence_.get() && !sequence_->IsRunning()) {
        SequenceEnded();
    }
}

void CCSoundClue::OnSequenceStopped(TMediaSequence *sequence) {
    // The null test matters because sequence_ may be empty, and a null argument would then compare
    // equal to it.
    if (sequence != nullptr && sequence == sequence_.get() && sequence_->IsStopped()) {
        SequenceEnded();
    }
}

void CCSoundClue::SequenceEnded() {
    // The finished sequence must go first: IntroEnded may start the clue's own sound, and a reset
    // after the switch would destroy that new sequence.
    sequence_.reset();
    switch (state_) {
    case kIntroPlaying:
        IntroEnded();
        break;
    case kSoundPlaying:
        state_ = kIdle;
        TellPaneOnce();
        if (playButton_) {
            playButton_->SetState(FWButton::kNormal, true);
        }
        break;
    // Reached when the text button stopped the sound: ShowTranscript had already set this state,
    // so the transcript stays up while the play button is released.
    case kTranscriptShown:
        TellPaneOnce();
        if (playButton_) {
            playButton_->SetState(FWButton::kNormal, true);
        }
        break;
    default:
        break;
    }
    // Cleared only after IntroEnded has read it, so a later press on play takes the sound branch.
    openedByProgram_ = 0;
}

// Follows the introduction, and also serves as the replay path for the play button. On a replay
// openedByProgram_ is already 0, so the sound starts, and the existing buttons are kept.
void CCSoundClue::IntroEnded() {
    if (openedByProgram_ != 0) {
        state_ = kIdle;
    } else {
        Play(static_cast<int32_t>(resourceId_));
        state_ = kSoundPlaying;
    }
    picture_->SetSpriteIDAndMoveTo(kPictureSprite, kPicturePlace);
    if (!textButton_) {
        textButton_ = std::make_unique<FWLatchButton>(kShowText, this, layer_, kTextButtonPlace,
                                                      kTextButtonImages, nullptr);
    }
    if (!playButton_) {
        playButton_ = std::make_unique<FWLatchButton>(kPlay, this, layer_, kPlayButtonPlace,
                                                      kPlayButtonImages, nullptr);
        // A new button starts unlatched, so it is latched here to match the sound just started;
        // SequenceEnded releases it.
        if (openedByProgram_ == 0) {
            playButton_->SetState(FWButton::kLatched, true);
        }
    }
}

void CCSoundClue::StopWithNotice() {
    if (sequence_) {
        sequence_->Stop(true);
    }
}

void CCSoundClue::TellPaneOnce() {
    if (tellPane_ != 0) {
        MCluePane *pane = Pane();
        PostCommand(pane != nullptr ? pane->GetCommandTarget() : nullptr, CluePaneIds::kFoundClue);
        // Disarmed after one message, so replaying the sound does not post the command again.
        tellPane_ = 0;
    }
}

void CCSoundClue::ShowTranscript() {
    // Set before the text is looked up, so a missing or damaged transcript still counts as shown
    // and the next press on the text button leads back to idle.
    state_ = kTranscriptShown;
    const auto id = static_cast<int32_t>(resourceId_);
    if (FindResourceInChain(kTextType, id) == 0) {
        return;
    }
    try {
        transcript_ = std::make_unique<CTextBox>(kTranscriptPlace, kTranscriptWidth,
                                                 CTextBuffer(id), kTranscriptStyle, 0, XRect());
        transcript_->SetLayer(layer_, true);
    } catch (const CException &error) {
        platform::DebugLog("Sound clue " + std::to_string(resourceId_) +
                           ": transcript not shown: " + error.what() + "\n");
        transcript_.reset();
    }
}

void CCSoundClue::HideTranscript() {
    transcript_.reset();
    // When the play button hides the transcript, the text button is still latched and has to be
    // released from here.
    if (textButton_) {
        textButton_->SetState(FWButton::kNormal, true);
    }
}

int CCSoundClue::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kPlay) {
        switch (state_) {
        case kSoundPlaying:
            // Its stop report brings the idle state.
            StopWithNotice();
            break;
        case kTranscriptShown:
            HideTranscript();
            // A passing value only: IntroEnded replaces it with kSoundPlaying once the sequence
            // has been started.
            state_ = kIntroPlaying;
            IntroEnded();
            break;
        case kIdle:
            state_ = kIntroPlaying;
            IntroEnded();
            break;
        default:
            break;
        }
        return 1;
    }
    if (command == kShowText) {
        switch (state_) {
        case kSoundPlaying:
            // The stop report is handled after ShowTranscript has changed the state, so
            // SequenceEnded takes the transcript branch and not the one that goes idle.
            StopWithNotice();
            ShowTranscript();
            break;
        case kTranscriptShown:
            HideTranscript();
            state_ = kIdle;
            break;
        case kIdle:
            ShowTranscript();
            break;
        default:
            break;
        }
        return 1;
    }
    return Clue::HandleCommand(command, sender);
}

bool IsSoundCluePlaying(const MClueBoard *board) {
    const MClue *open = board != nullptr ? board->GetOpenClue() : nullptr;
    return open != nullptr && open->IsPlaying();
}

void CloseOpenSoundClue(const MClueBoard *board) {
    // The cast gives null both for no open clue and for a clue of another kind, so neither is
    // closed.
    if (auto *clue =
            dynamic_cast<CCSoundClue *>(board != nullptr ? board->GetOpenClue() : nullptr)) {
        clue->Close();
    }
}
