/*
 * Carries one sequence from start to finish and reports the outcome to the pane: 0 for played out,
 * 1 for stopped.
 */
#include "game/FWAnim.h"

#include "game/FarwindPane.h"
#include "game/TMediaSequence.h"

FWAnim::FWAnim(FarwindPane *pane, int32_t sequenceId, int32_t doneCommand, int32_t quiet)
    : sequenceId_(sequenceId), pane_(pane), doneCommand_(doneCommand), quiet_(quiet) {}

FWAnim::~FWAnim() = default;

void FWAnim::Play(std::unique_ptr<TMediaSequence> sequence) {
    sequence_ = std::move(sequence);
    sequence_->AddCallback(this);
    sequence_->Start();
}

void FWAnim::Stop() {
    if (sequence_) {
        sequence_->Stop(true);
        sequence_.reset();
    }
}

void FWAnim::OnPlayerEvent(TMediaPlayer *, int32_t marker) {
    pane_->OnMediaMarker(marker);
}

// Both end the request: the pane deletes this object, so nothing may follow the call.
void FWAnim::OnSequenceDone(TMediaSequence *sequence) {
    // After Stop, sequence_ is null, so a late done notice is dropped here.
    if (sequence == nullptr || sequence != sequence_.get()) {
        return;
    }
    sequence_.reset();
    pane_->OnAnimFinished(doneCommand_, this, 0);
}

// The sequence is not compared here: Stop has already reset sequence_, and a check would lose the
// notice.
void FWAnim::OnSequenceStopped(TMediaSequence *) {
    pane_->OnAnimFinished(doneCommand_, this, 1);
}
