/*
 * Shows and hides a letter tab and keeps the strip's selection in step with it. A press leads to
 * Select, which shows this tab, hides the one the strip held before, stores itself there and posts
 * the letter's command to the owner.
 */
#include "activities/rebus/words/CTabAnimation.h"

#include "activities/rebus/words/MTabStrip.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XPostedCmd.h"
#include "framework/media/XSprite.h"

CTabAnimation::CTabAnimation(XAnimationLayer *layer, int32_t x, int32_t y, char letter,
                             XCmdTarget *owner, MTabStrip *strip)
    : XSpriteAnimation(layer), letter_(letter), owner_(owner), strip_(strip) {
    // A hidden tab has no sprite to measure, so the size of one fixed sprite is kept for HitTest.
    XSprite size(kSizeSprite);
    size.Preload();
    size_ = size.GetSize();
    MoveTo(XPoint(x, y));
}

// The strip outlives the tab, so it must not keep a pointer to it.
CTabAnimation::~CTabAnimation() {
    if (strip_ != nullptr && strip_->GetSelectedTab() == this) {
        strip_->SetSelectedTab(nullptr);
    }
}

bool CTabAnimation::HitTest(const XPoint &point) {
    if (shown_) {
        return XSpriteAnimation::HitTest(point);
    }
    return XRect(GetPosition(), size_).Contains(point);
}

bool CTabAnimation::HandleMouseDown(const XEvent &) {
    Select();
    return true;
}

int32_t CTabAnimation::Select(bool notify) {
    if (shown_) {
        return 0;
    }
    // The character code is the offset: 'A' is 65, giving sprite 500279 and command 512410. The
    // cast keeps codes above 127 from turning negative.
    SetSpriteIDAndMoveTo(kSpriteBase + static_cast<unsigned char>(letter_), GetPosition());
    shown_ = true;
    if (strip_ != nullptr) {
        CTabAnimation *selected = strip_->GetSelectedTab();
        if (selected != nullptr && selected != this) {
            selected->SetSprite(nullptr);
            selected->shown_ = false;
        }
        strip_->SetSelectedTab(this);
    }
    if (notify && owner_ != nullptr) {
        PostCommand(owner_, kCommandBase + static_cast<unsigned char>(letter_));
    }
    return 1;
}
