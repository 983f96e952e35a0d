#pragma once
// MultiZoneAnimTracker: follows a press over a sprite animation divided into rectangular zones.
// The animation shows the picture of the zone under the pointer (the rest picture in no zone),
// each change of picture plays that zone's sound, and the release sends the command of the
// zone under the pointer to the target. The press holds its picture 66 ms through the host's
// busy wait, so even a quick click shows it. The zones are fixed when the press is made.

#include "framework/core/XRect.h"
#include "framework/display/XTracker.h"

#include <cstdint>
#include <vector>

class XCmdTarget;
class XSpriteAnimation;

struct AnimZone {
    XRect bounds;
    int32_t spriteId = 0;
    int32_t command = 0; // 0: none
    int32_t sound = 0;   // 0: none
};

class MultiZoneAnimTracker : public XTracker {
public:
    static constexpr uint32_t kPressedLookMs = 66;

    MultiZoneAnimTracker(XSpriteAnimation *animation, XCmdTarget *target, int32_t restSpriteId,
                         int32_t restSound);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

    void AddZone(const XRect &bounds, int32_t spriteId, int32_t command, int32_t sound);
    // The first zone added that holds the point; else the rest zone (empty, rest picture and
    // sound, no command).
    AnimZone ZoneAt(const XPoint &point) const;

private:
    void Show(const AnimZone &zone);

    XSpriteAnimation *animation_;
    int32_t restSpriteId_;
    int32_t restSound_;
    XCmdTarget *target_;
    std::vector<AnimZone> zones_;
};
