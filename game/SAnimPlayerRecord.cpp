/*
 * Reads the shared parts of an animation player's record and applies them to an animation. The
 * flags and the placement are read in stream order, then the host's values replace the record's,
 * and only then should the result be placed. A host field holding its "not given" value leaves the
 * record's value alone.
 */
#include "game/SAnimPlayerRecord.h"

#include "framework/core/XInStream.h"
#include "framework/display/XAnimation.h"
#include "game/TMediaHost.h"
#include "game/TMediaPlayer.h"

void SAnimPlayerRecord::ReadFlags(XInStream &stream, int32_t &hideWhenDone, int32_t &showFirst) {
    // Only exactly 1 hides, whereas any positive value shows the first frame: a stored 2 gives 0
    // here but 1 below.
    hideWhenDone = stream.ReadShort() == 1 ? 1 : 0;
    showFirst = stream.ReadShort() > 0 ? 1 : 0;
}

void SAnimPlayerRecord::TakeHostFlags(const TMediaHost &host, int32_t &hideWhenDone,
                                      int32_t &showFirst) {
    if (host.hideWhenDone != TMediaHost::kNoFlag) {
        hideWhenDone = host.hideWhenDone != 0 ? 1 : 0;
    }
    if (host.firstFrame != TMediaHost::kNoFlag) {
        showFirst = host.firstFrame != 0 ? 1 : 0;
    }
}

void SAnimPlayerRecord::HideWhenDone(int32_t hideWhenDone, XAnimation *animation) {
    if (hideWhenDone != 0 && animation != nullptr) {
        animation->SetVisible(false);
    }
}

void SAnimPlayerRecord::ReadPlacement(XInStream &stream) {
    // Separate statements fix the order of the reads; as constructor arguments, y could be read
    // before x.
    const int16_t x = stream.ReadShort();
    const int16_t y = stream.ReadShort();
    position = XPoint(x, y);
    order = stream.ReadLong();
    scale = ReadMediaScale(stream);
    weight = stream.ReadULong();
}

void SAnimPlayerRecord::TakeHostPlacement(const TMediaHost &host, bool orderOnlyOverZero) {
    // A default point counts as not given, so a host cannot use it to override the record.
    if (host.position != XPoint()) {
        position = host.position;
    }
    // With orderOnlyOverZero, a record order of 5 stays 5, while 0 takes the host's order.
    if ((!orderOnlyOverZero || order == 0) && host.order != TMediaHost::kNoOrder) {
        order = host.order;
    }
    if (host.scale != XFixed(1)) {
        scale = host.scale;
    }
}

void SAnimPlayerRecord::Place(XAnimation *animation) const {
    if (animation != nullptr) {
        animation->MoveTo(position);
        animation->SetOrder(order);
        animation->SetScale(scale, scale);
    }
}
