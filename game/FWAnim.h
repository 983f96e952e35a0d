#pragma once
// FWAnim: one media request of a FarwindPane, the client of the sequence it plays: an 'MSR '
// sequence (the current request) or a sequence of one sound or one 'ANIM' (a side request, id
// -1). It owns its sequence. The sequence's end (or stop) reaches the pane's OnAnimFinished,
// which deletes the request; its markers reach the pane's OnMediaMarker.

#include "game/TMediaSeqCallback.h"

#include <cstdint>
#include <memory>

class FarwindPane;
class TMediaSequence;

class FWAnim : public TMediaSeqCallback {
public:
    FWAnim(FarwindPane *pane, int32_t sequenceId, int32_t doneCommand, int32_t quiet);
    ~FWAnim() override;

    // Takes the sequence, becomes its client and starts it.
    void Play(std::unique_ptr<TMediaSequence> sequence);
    // Stops the sequence with notice and deletes it; the notice arrives later through the
    // posted-callback queue and ends the request.
    void Stop();

    void OnPlayerEvent(TMediaPlayer *player, int32_t marker) override;
    void OnSequenceDone(TMediaSequence *sequence) override;
    void OnSequenceStopped(TMediaSequence *sequence) override;

    int32_t GetSequenceId() const { return sequenceId_; }
    int32_t IsQuiet() const { return quiet_; }
    TMediaSequence *GetSequence() const { return sequence_.get(); }

private:
    int32_t sequenceId_;
    FarwindPane *pane_;
    int32_t doneCommand_;
    std::unique_ptr<TMediaSequence> sequence_;
    int32_t quiet_;
};
