/*
 * Keeps the mystery slide, its flags and the child's solved mysteries in step. The constructor
 * reads the state log into solvedMask_ once, and that mask then decides both which pictures the
 * flags show and whether the last level may be chosen. Level changes made through SetLevel are
 * limited there before the base slide gets them, and UpdateFlags then redraws from the mask and
 * the current level.
 */
#include "activities/cluecentral/clues/GrossClues.h"

#include "activities/cluecentral/clues/CFlagAnimation.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/media/XSprite.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <string>

namespace {

constexpr int16_t kLastMystery = GrossClues::kMysteries - 1;

int16_t StoredLevel() {
    return static_cast<int16_t>(CUserPrefs(&GetUserPrefs()).GetClueCentralLevel());
}

// The size of a flag's chosen picture; none when it is missing.
XPoint FlagSize(int32_t id) {
    try {
        const XSize size = XSprite(id).GetSize();
        return XPoint(size.width, size.height);
    } catch (const CException &) {
        // A flag of no size still gets its place on the slide, so one missing picture does not
        // stop the slide from opening.
        return XPoint(0, 0);
    }
}

} // namespace

GrossClues::GrossClues(XAnimationLayer *layer, const GrossSlideLayout &layout, int16_t levelCount,
                       SlideHolder *holder)
    : GrossSlide(layer, layout, levelCount, nullptr, 0, StoredLevel(), holder) {
    const std::string log = CCMystery::ReadStateLog();
    // Each 'C' sets the bit of its position: a log with 'C' at 0 and 2 only gives mask 5. A
    // shorter log leaves the remaining mysteries unsolved.
    for (size_t i = 0; i < std::min<size_t>(kMysteries, log.size()); ++i) {
        if (log[i] == 'C') {
            solvedMask_ |= 1u << i;
        }
    }
    for (int16_t i = 0; i < kMysteries; ++i) {
        auto *flag = new CFlagAnimation(FlagSize(FlagSprite(i)), i, this);
        AddControl(flag, kFlagPositions[static_cast<size_t>(i)]);
        flag->SetOrder(GetOrder() + 1);
        flags_[static_cast<size_t>(i)] = flag;
    }
    UpdateFlags();
}

GrossClues::~GrossClues() {
    if (IsAccepted() != 0) {
        CUserPrefs(&GetUserPrefs()).SetClueCentralLevel(GetLevel());
    }
}

CFlagAnimation *GrossClues::GetFlag(int32_t mystery) const {
    return mystery >= 0 && mystery < kMysteries ? flags_[static_cast<size_t>(mystery)] : nullptr;
}

void GrossClues::SetLevel(int16_t level, int32_t moveBar, int32_t moveTopics) {
    // A level of 20 is first cut to 13, then lowered to 12 while the last mystery is locked.
    level = std::clamp<int16_t>(level, 0, kLastMystery);
    if (level == kLastMystery && !LastMysteryOpen()) {
        level = kLastMystery - 1;
    }
    GrossSlide::SetLevel(level, moveBar, moveTopics);
    // Has to follow the base call, because the flags are chosen by GetLevel.
    UpdateFlags();
}

int GrossClues::HandleKeyDown(XEvent *event) {
    const int handled = GrossSlide::HandleKeyDown(event);
    // The slide's own keys can leave it on the last level (or on a stored level beyond it)
    // without asking this slide.
    if (GetLevel() >= kLastMystery) {
        SetLevel(GetLevel(), 1, 0);
    }
    return handled;
}

bool GrossClues::LastMysteryOpen() const {
    // Mysteries 0 to 12 solved, whether or not the last one is solved too.
    return (solvedMask_ & kAllButLastSolved) == kAllButLastSolved;
}

void GrossClues::UpdateFlags() {
    for (int16_t i = 0; i < kMysteries; ++i) {
        CFlagAnimation *flag = flags_[static_cast<size_t>(i)];
        if (flag == nullptr) {
            continue;
        }
        // Solved is tested first, so a solved mystery keeps its solved picture even when chosen.
        // Mystery 3 uses 700076 when chosen and 700077 when solved.
        if ((solvedMask_ & (1u << i)) != 0) {
            flag->SetSpriteID(FlagSprite(i) + 1);
        } else if (i == GetLevel()) {
            if (i != kLastMystery || LastMysteryOpen()) {
                flag->SetSpriteID(FlagSprite(i));
            }
        } else {
            // Sprite 0 shows nothing, but CFlagAnimation::HitTest still accepts presses in the
            // flag's rectangle.
            flag->SetSpriteID(0);
        }
    }
}
