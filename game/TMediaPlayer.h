#pragma once
// TMediaPlayer: one playable item of a media set. The set prepares it when it is chosen, starts
// it when the set's start condition is met and stops it when the sequence stops or chooses
// again. The player itself tells the set when it has finished (Done) and when it passes a
// marker (Event).
//
// Idle -> prepared (Prepare) -> playing (Start with a successful DoStart) -> idle again through
// Done (reported) or Stop (never reported). A player that was not prepared, or whose DoStart
// fails, reports completion from Start at once, so its set moves on.

#include "framework/core/XFixed.h"

#include <cstdint>

class TMediaHost;
class TMediaSet;
class XInStream;

class TMediaPlayer {
public:
    TMediaPlayer() = default;
    virtual ~TMediaPlayer() = default;
    TMediaPlayer(const TMediaPlayer &) = delete;
    TMediaPlayer &operator=(const TMediaPlayer &) = delete;

    virtual void Prepare();
    virtual void Start();
    // Never reports completion.
    virtual void Stop();
    virtual bool IsPlaying();
    // Reads the player's record of an 'MSR ' resource and answers its weight in the set.
    virtual uint32_t Read(XInStream &stream, TMediaHost *host);

    void SetSerial(int32_t serial) { serial_ = serial; }
    TMediaSet *GetSet() const { return set_; }
    void SetSet(TMediaSet *set) { set_ = set; }
    bool IsPrepared() const { return prepared_ != 0; }

protected:
    virtual int32_t DoPrepare();
    virtual void DoUnprepare();
    virtual int32_t DoStart() = 0;
    virtual int32_t DoStop() = 0;
    // Clears the flags and reports completion to the set.
    virtual void Done();
    virtual void Event(int32_t marker);

    int32_t serial_ = 0;
    int32_t playing_ = 0;
    int32_t prepared_ = 0;
    TMediaSet *set_ = nullptr;
};

// The scale of an animation player's record: a form word, then an 8-byte IEEE double stored
// little-endian (form 0; the order is the file's, not the stream's) or a 16-bit count of
// thousandths.
XFixed ReadMediaScale(XInStream &stream);
