/*
 * Keeps the prepared and playing flags of a player and leaves the real work to the Do...
 * operations of its subclasses. Completion and markers go up to the set, and a player without a
 * set drops them silently. The scale reader for animation records is here too.
 */
#include "game/TMediaPlayer.h"

#include "framework/core/XInStream.h"
#include "game/TMediaSet.h"

#include <cstring>

void TMediaPlayer::Prepare() {
    prepared_ = DoPrepare() != 0 ? 1 : 0;
}

void TMediaPlayer::Start() {
    if (prepared_ != 0 && DoStart() != 0) {
        playing_ = 1;
    } else {
        Done();
    }
}

void TMediaPlayer::Stop() {
    // A playing player gets DoStop, one that is only prepared gets DoUnprepare, and an idle one
    // gets neither. IsPlaying is virtual, so a subclass can decide which case applies.
    if (IsPlaying()) {
        DoStop();
    } else if (prepared_ != 0) {
        DoUnprepare();
    }
    playing_ = 0;
    prepared_ = 0;
}

bool TMediaPlayer::IsPlaying() {
    return playing_ != 0;
}

uint32_t TMediaPlayer::Read(XInStream &, TMediaHost *) {
    return 0;
}

int32_t TMediaPlayer::DoPrepare() {
    return 1;
}

void TMediaPlayer::DoUnprepare() {}

void TMediaPlayer::Done() {
    // The flags are cleared before the set is told, so whatever the set does in response meets an
    // idle player.
    playing_ = 0;
    prepared_ = 0;
    if (set_ != nullptr) {
        set_->PlayerDone(this);
    }
}

void TMediaPlayer::Event(int32_t marker) {
    if (set_ != nullptr) {
        set_->PlayerEvent(this, marker);
    }
}

// In the thousandths form a count of 1500 becomes 1500 * 65536 / 1000 = 98304, the raw 16.16 value
// of 1.5.
XFixed ReadMediaScale(XInStream &stream) {
    if (stream.ReadShort() == 0) {
        uint8_t bytes[8];
        stream.Read(bytes, 8);
        uint64_t bits = 0;
        // Going from the last byte down makes bytes[0] the lowest, whatever the machine's own byte
        // order. The bytes 00 00 00 00 00 00 F8 3F give 0x3FF8000000000000, which is 1.5.
        for (int i = 7; i >= 0; --i) {
            bits = bits << 8 | bytes[i];
        }
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return XFixed(value);
    }
    // The stream has already moved past the form; the thousandths follow.
    return XFixed::FromRaw(FixedMulDiv(stream.ReadShort(), 65536, 1000));
}
