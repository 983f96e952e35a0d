#pragma once
// Checks where an activity's controls lie on the 640 x 480 screen: a control the screen's edge
// cuts, and two controls drawn over each other, are faults, except the pairs the screen's own
// layout places so, which a test names with the reason.

#include "framework/core/XLockable.h"
#include "framework/core/XRect.h"
#include "framework/display/XAnimation.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/media/XPixelMap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct PlacedControl {
    std::string name;
    XRect bounds;
};

// Two controls that may overlap: a name that starts with `first` and one that starts with
// `second` (either way round), and why the layout places them so.
struct AllowedOverlap {
    std::string first;
    std::string second;
    std::string reason;
};

// The visible animations of the layer wider and higher than `least` pixels, each under the
// name `name` gives it; an empty name leaves the animation out (decorations, the tip box).
template <typename Namer>
std::vector<PlacedControl> PlacedControls(const XAnimationLayer &layer, int32_t least, Namer name) {
    std::vector<PlacedControl> controls;
    for (int32_t i = 0; i < layer.GetAnimationCount(); ++i) {
        XAnimation *animation = layer.GetAnimationByIndex(i);
        const XRect r = animation->GetBoundsRect();
        if (!animation->IsVisible() || r.right - r.left <= least || r.bottom - r.top <= least) {
            continue;
        }
        std::string called = name(animation);
        if (!called.empty()) {
            controls.push_back({std::move(called), r});
        }
    }
    return controls;
}

inline std::string Describe(const PlacedControl &control) {
    const XRect &r = control.bounds;
    return control.name + " (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// One line for each control the screen cuts and each overlapping pair that is not allowed.
inline std::vector<std::string> LayoutFaults(const std::vector<PlacedControl> &controls,
                                             const std::vector<AllowedOverlap> &allowed) {
    const auto starts = [](const std::string &name, const std::string &prefix) {
        return name.rfind(prefix, 0) == 0;
    };
    std::vector<std::string> faults;
    for (size_t a = 0; a < controls.size(); ++a) {
        const XRect &r = controls[a].bounds;
        if (r.left < 0 || r.top < 0 || r.right > 640 || r.bottom > 480) {
            faults.push_back(Describe(controls[a]) + " is cut by the screen's edge");
        }
        for (size_t b = a + 1; b < controls.size(); ++b) {
            const XRect &s = controls[b].bounds;
            if (r.left >= s.right || s.left >= r.right || r.top >= s.bottom || s.top >= r.bottom) {
                continue;
            }
            const std::string &x = controls[a].name;
            const std::string &y = controls[b].name;
            bool placed = false;
            for (const AllowedOverlap &pair : allowed) {
                placed = placed || (starts(x, pair.first) && starts(y, pair.second)) ||
                         (starts(x, pair.second) && starts(y, pair.first));
            }
            if (!placed) {
                faults.push_back(Describe(controls[a]) + " overlaps " + Describe(controls[b]));
            }
        }
    }
    return faults;
}

// A button picture along the screen's bottom edge, its top at `top`: it ends on the screen, its
// words leave a row of the face clear above the bottom frame, and that frame is whole. The faults
// found, one line each (none: the picture is clear).
inline std::vector<std::string> BottomButtonFaults(int32_t picture, int32_t top) {
    std::vector<std::string> faults;
    XPixelMap map(picture);
    XLocker lock(map);
    const int32_t w = map.GetWidth();
    const int32_t h = map.GetHeight();
    const std::string name = std::to_string(picture);
    if (top + h > 480) {
        faults.push_back(name + " ends below the screen, at " + std::to_string(top + h));
    }
    const uint8_t face = *map.GetPixelAddress(1, h - 2);
    const uint8_t frame = *map.GetPixelAddress(0, h - 1);
    for (int32_t x = 1; x < w - 1; ++x) {
        if (*map.GetPixelAddress(x, h - 2) != face) {
            faults.push_back("the words of " + name + " run into its frame at x " +
                             std::to_string(x));
        }
        if (*map.GetPixelAddress(x, h - 1) != frame) {
            faults.push_back("the bottom frame of " + name + " breaks at x " + std::to_string(x));
        }
    }
    return faults;
}

// A framed button picture (a frame `frame` pixels wide round a face of one colour): its words or
// picture leave the ring of the face along the frame clear, so nothing stands on the frame. ""
// when clear, else where they touch it.
inline std::string FramedFaceFault(int32_t picture, int32_t frame) {
    XPixelMap map(picture);
    XLocker lock(map);
    const int32_t w = map.GetWidth();
    const int32_t h = map.GetHeight();
    const uint8_t face = *map.GetPixelAddress(frame, frame);
    int32_t touching = 0;
    std::string first;
    const auto check = [&](int32_t x, int32_t y) {
        if (*map.GetPixelAddress(x, y) != face && touching++ == 0) {
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    };
    for (int32_t x = frame; x < w - frame; ++x) {
        check(x, frame);
        check(x, h - frame - 1);
    }
    for (int32_t y = frame + 1; y < h - frame - 1; ++y) {
        check(frame, y);
        check(w - frame - 1, y);
    }
    return touching == 0 ? std::string()
                         : "the words of " + std::to_string(picture) + " touch its frame at " +
                               std::to_string(touching) + " pixels, first " + first;
}

} // namespace testsupport
