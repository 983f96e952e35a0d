/*
 * Turns the end, halt and marker notifications of an animation into media player events, and
 * combines record values with the host's overrides. The flags and placement are read first, the
 * host's values are laid over them, and Place applies the result to the animation.
 */
#include "game/TAnimMediaPlayer.h"

#include "framework/core/XInStream.h"
#include "framework/display/XAnimation.h"
#include "game/TMediaHost.h"

void TAnimMediaPlayer::OnAnimFinished() {
    // Only a play this player started ends in its completion.
    if (playing_ != 0) {
        Done();
    }
    HideIfWanted();
}

// A halted animation may be hidden, but no completion is reported.
void TAnimMediaPlayer::OnAnimHalted() {
    HideIfWanted();
}

void TAnimMediaPlayer::HideIfWanted() {
    if (XAnimation *animation = GetPlayedAnimation(); hideWhenDone_ != 0 && animation != nullptr) {
        animation->SetVisible(false);
    }
}

void TAnimMediaPlayer::OnAnimMarker(int32_t code) {
    // The markers passed while a stopped player's animation runs to its end are not news.
    if (halted_ == 0) {
        Event(code);
    }
}

void TAnimMediaPlayer::ReadFlags(XInStream &stream, int32_t &showFirst) {
    // The two flags are tested differently: a stored 2 gives 0 here but 1 for showFirst.
    hideWhenDone_ = stream.ReadShort() == 1 ? 1 : 0;
    showFirst = stream.ReadShort() > 0 ? 1 : 0;
}

TAnimMediaPlayer::SPlacement TAnimMediaPlayer::ReadPlacement(XInStream &stream) {
    SPlacement placement;
    // Read into locals because C++ leaves the evaluation order of function arguments open, and x
    // must leave the stream before y.
    const int16_t x = stream.ReadShort();
    const int16_t y = stream.ReadShort();
    placement.position = XPoint(x, y);
    placement.order = stream.ReadLong();
    placement.scale = ReadMediaScale(stream);
    placement.weight = stream.ReadULong();
    return placement;
}

void TAnimMediaPlayer::TakeHostFlags(const TMediaHost &host, int32_t &showFirst) {
    if (host.hideWhenDone != TMediaHost::kNoFlag) {
        hideWhenDone_ = host.hideWhenDone != 0 ? 1 : 0;
    }
    if (host.firstFrame != TMediaHost::kNoFlag) {
        showFirst = host.firstFrame != 0 ? 1 : 0;
    }
}

// A default point or a scale of 1 in the host counts as not given, so the record's value stays.
// With orderOnlyOverZero, a record order of 5 survives a host order of 9, while a record order of
// 0 becomes 9.
void TAnimMediaPlayer::TakeHostPlacement(const TMediaHost &host, bool orderOnlyOverZero,
                                         SPlacement &placement) {
    if (host.position != XPoint()) {
        placement.position = host.position;
    }
    if ((!orderOnlyOverZero || placement.order == 0) && host.order != TMediaHost::kNoOrder) {
        placement.order = host.order;
    }
    if (host.scale != XFixed(1)) {
        placement.scale = host.scale;
    }
}

void TAnimMediaPlayer::Place(const SPlacement &placement) {
    if (XAnimation *animation = GetPlayedAnimation()) {
        animation->MoveTo(placement.position);
        animation->SetOrder(placement.order);
        animation->SetScale(placement.scale, placement.scale);
    }
}
