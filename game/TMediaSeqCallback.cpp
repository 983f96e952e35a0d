/*
 * Turns engine events into queued notices and later into calls on the client. A Post... operation
 * builds a ZSafeMedSeqCBCallback through PostNotice and does not call the client itself. When the
 * queue runs the notice, Execute picks the On... operation by its kind. The notice carries all the
 * arguments of that call, since the engine may have moved on by then.
 */
#include "game/TMediaSeqCallback.h"

#include "game/TMediaSequence.h"

// The default handlers do nothing, so a client overrides only those for the events it cares about.
void TMediaSeqCallback::OnPlayerDone(TMediaPlayer *) {}
void TMediaSeqCallback::OnPlayerEvent(TMediaPlayer *, int32_t) {}
void TMediaSeqCallback::OnGroupStart(TMediaGroup *) {}
void TMediaSeqCallback::OnGroupDone(TMediaGroup *) {}
void TMediaSeqCallback::OnSequenceStart(TMediaSequence *) {}
void TMediaSeqCallback::OnSequenceDone(TMediaSequence *) {}
void TMediaSeqCallback::OnSequenceStopped(TMediaSequence *) {}

namespace {

// The notice is allocated with new because it must outlive this call. After Post nothing here
// keeps or deletes it.
void PostNotice(TMediaSeqCallback *client, ZSafeMedSeqCBCallback::Kind kind,
                TMediaSequence *sequence, TMediaPlayer *player, TMediaGroup *group,
                int32_t marker) {
    (new ZSafeMedSeqCBCallback(client, kind, sequence, player, group, marker))->Post();
}

} // namespace

void TMediaSeqCallback::PostPlayerDone(TMediaSequence *sequence, TMediaPlayer *player) {
    PostNotice(this, ZSafeMedSeqCBCallback::kPlayerDone, sequence, player, nullptr, 0);
}

// The only notice with a meaningful marker; the others pass 0, and Execute does not read it for
// them.
void TMediaSeqCallback::PostPlayerEvent(TMediaSequence *sequence, TMediaPlayer *player,
                                        int32_t marker) {
    PostNotice(this, ZSafeMedSeqCBCallback::kPlayerEvent, sequence, player, nullptr, marker);
}

// Group notices leave the player null, just as player notices leave the group null. Execute reads
// only the field that belongs to the kind, so a new kind needs both a Post... operation that fills
// its field and a case there.
void TMediaSeqCallback::PostGroupStart(TMediaSequence *sequence, TMediaGroup *group) {
    PostNotice(this, ZSafeMedSeqCBCallback::kGroupStart, sequence, nullptr, group, 0);
}

void TMediaSeqCallback::PostGroupDone(TMediaSequence *sequence, TMediaGroup *group) {
    PostNotice(this, ZSafeMedSeqCBCallback::kGroupDone, sequence, nullptr, group, 0);
}

void TMediaSeqCallback::PostSequenceStart(TMediaSequence *sequence) {
    PostNotice(this, ZSafeMedSeqCBCallback::kSequenceStart, sequence, nullptr, nullptr, 0);
}

void TMediaSeqCallback::PostSequenceDone(TMediaSequence *sequence) {
    PostNotice(this, ZSafeMedSeqCBCallback::kSequenceDone, sequence, nullptr, nullptr, 0);
}

void TMediaSeqCallback::PostSequenceStopped(TMediaSequence *sequence) {
    PostNotice(this, ZSafeMedSeqCBCallback::kSequenceStopped, sequence, nullptr, nullptr, 0);
}

// The client is held through a safe pointer, because it may be deleted while the notice waits in
// the queue.
ZSafeMedSeqCBCallback::ZSafeMedSeqCBCallback(TMediaSeqCallback *client, Kind kind,
                                             TMediaSequence *sequence, TMediaPlayer *player,
                                             TMediaGroup *group, int32_t marker)
    : client_(client), kind_(kind), player_(player), group_(group), sequenceRef_(sequence),
      sequence_(sequence), marker_(marker) {}

void ZSafeMedSeqCBCallback::Execute() {
    // Fetched once and tested before the switch: a client that has gone by now makes the notice a
    // no-op.
    TMediaSeqCallback *client = client_.Get();
    if (client == nullptr) {
        return;
    }
    switch (kind_) {
    case kPlayerDone:
        client->OnPlayerDone(player_);
        break;
    case kPlayerEvent:
        client->OnPlayerEvent(player_, marker_);
        break;
    case kGroupStart:
        client->OnGroupStart(group_);
        break;
    case kGroupDone:
        client->OnGroupDone(group_);
        break;
    case kSequenceStart:
        // This is the plain pointer from the time of posting, passed on without a check that the
        // sequence still exists. A handler may compare it but must know for itself whether the
        // sequence is alive before using it.
        client->OnSequenceStart(sequence_);
        break;
    case kSequenceDone:
        client->OnSequenceDone(sequence_);
        break;
    case kSequenceStopped:
        client->OnSequenceStopped(sequence_);
        break;
    }
}
