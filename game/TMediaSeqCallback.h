#pragma once
// TMediaSeqCallback: what a client of a media sequence hears. The sequence only ever calls the
// Post... operations; each queues a ZSafeMedSeqCBCallback on the posted-callback queue, which
// later calls the matching On... operation, and only when the client is still alive then. So a
// client learns of events in the order the engine raised them, never from inside the engine's
// own call, and may delete the sequence from any On... operation.

#include "framework/core/MSafePtrTarget.h"
#include "framework/core/XPostedCallback.h"

#include <cstdint>

class TMediaGroup;
class TMediaPlayer;
class TMediaSequence;

class TMediaSeqCallback : public MSafePtrTarget {
public:
    TMediaSeqCallback() = default;
    ~TMediaSeqCallback() override = default;

    virtual void OnPlayerDone(TMediaPlayer *player);
    virtual void OnPlayerEvent(TMediaPlayer *player, int32_t marker);
    virtual void OnGroupStart(TMediaGroup *group);
    virtual void OnGroupDone(TMediaGroup *group);
    virtual void OnSequenceStart(TMediaSequence *sequence);
    virtual void OnSequenceDone(TMediaSequence *sequence);
    virtual void OnSequenceStopped(TMediaSequence *sequence);

    virtual void PostPlayerDone(TMediaSequence *sequence, TMediaPlayer *player);
    virtual void PostPlayerEvent(TMediaSequence *sequence, TMediaPlayer *player, int32_t marker);
    virtual void PostGroupStart(TMediaSequence *sequence, TMediaGroup *group);
    virtual void PostGroupDone(TMediaSequence *sequence, TMediaGroup *group);
    virtual void PostSequenceStart(TMediaSequence *sequence);
    virtual void PostSequenceDone(TMediaSequence *sequence);
    virtual void PostSequenceStopped(TMediaSequence *sequence);
};

// One queued notification. The player, group and plain sequence pointers are handed to the
// client as they were when posted; the client compares them with its own and must not use
// them once it has deleted the sequence.
class ZSafeMedSeqCBCallback : public XPostedCallback {
public:
    enum Kind : int16_t {
        kPlayerDone = 0,
        kPlayerEvent = 1,
        kGroupStart = 2,
        kGroupDone = 3,
        kSequenceStart = 4,
        kSequenceDone = 5,
        kSequenceStopped = 6,
    };

    ZSafeMedSeqCBCallback(TMediaSeqCallback *client, Kind kind, TMediaSequence *sequence,
                          TMediaPlayer *player, TMediaGroup *group, int32_t marker);
    void Execute() override;

    Kind GetKind() const { return kind_; }

private:
    XSafePtr<TMediaSeqCallback> client_;
    Kind kind_;
    TMediaPlayer *player_;
    TMediaGroup *group_;
    XSafePtr<TMediaSequence> sequenceRef_;
    TMediaSequence *sequence_;
    int32_t marker_;
};
