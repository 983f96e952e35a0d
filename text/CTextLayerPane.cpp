/*
 * Holds the pointer to the current pane and decides which text box group gets a pane's keys. A
 * group is bound to the pane while it is listed in groups_ or is activeGroup_; HeldBy and
 * ReleasedBy tell it when that begins and ends. SetTextLayers can make a group active without
 * listing it, so the two must be checked separately. Font look-ups give null until CreateFontList
 * has run on the current pane.
 */
#include "text/CTextLayerPane.h"

#include "text/CTextAnimationLayer.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextFontList.h"

namespace {

CTextLayerPane *gCurrentPane = nullptr;

} // namespace

CTextLayerPane *GetCurrentPane() {
    return gCurrentPane;
}

void SetCurrentPane(CTextLayerPane *pane) {
    gCurrentPane = pane;
}

CTextFontList *GetCurrentPaneFontList() {
    return gCurrentPane != nullptr ? gCurrentPane->GetFontList() : nullptr;
}

CTextFont *GetCurrentPaneFont(int32_t id) {
    CTextFontList *list = GetCurrentPaneFontList();
    return list != nullptr ? list->GetFont(id) : nullptr;
}

CTextLayerPane::CTextLayerPane(XPane *parent, const XRect &bounds, int32_t defaultFontId)
    : XLayerPane(parent, bounds), defaultFontId_(defaultFontId) {}

CTextLayerPane::CTextLayerPane(XPane *parent, int32_t defaultFontId)
    : CTextLayerPane(parent, parent != nullptr ? parent->GetLocalBounds() : XRect(),
                     defaultFontId) {}

CTextLayerPane::~CTextLayerPane() {
    // Cleared before the groups are told, so that nothing they do in ReleasedBy finds this dying
    // pane as the current one.
    if (gCurrentPane == this) {
        gCurrentPane = nullptr;
    }
    // The groups belong to their makers; whichever outlives the pane must not come back to it.
    for (int32_t i = 0; i < groups_.GetCount(); ++i) {
        groups_.GetAt(i)->ReleasedBy(this);
    }
    // Reaches an active group that is not in the list; a listed one is told a second time.
    if (activeGroup_ != nullptr) {
        activeGroup_->ReleasedBy(this);
    }
    activeGroup_ = nullptr;
    fontList_.reset();
}

int CTextLayerPane::HandleKeyDown(XEvent *event) {
    if (activeGroup_ == nullptr || event == nullptr) {
        return 0;
    }
    return activeGroup_->HandleKeyDown(*event);
}

void CTextLayerPane::SetTextLayers(XBackgroundLayer *background, XStaticLayer *staticLayer,
                                   CTextAnimationLayer *animation, CTextBoxGroup *group) {
    backgroundLayer_ = background;
    staticLayer_ = staticLayer;
    animationLayer_ = animation;
    CTextBoxGroup *previous = activeGroup_;
    activeGroup_ = group;
    if (group != nullptr) {
        group->HeldBy(this);
    }
    // Must follow the change of activeGroup_, which it compares against: passing the same group
    // again then releases nothing.
    ReleaseIfNotHeld(previous);
}

void CTextLayerPane::ReleaseIfNotHeld(CTextBoxGroup *group) {
    if (group != nullptr && group != activeGroup_ && IndexOfGroup(group) < 0) {
        group->ReleasedBy(this);
    }
}

void CTextLayerPane::CreateFontList(CTextAnimationLayer *layer) {
    fontList_ = std::make_unique<CTextFontList>(layer, defaultFontId_);
    CTextFontList::SetCurrent(fontList_.get());
}

int CTextLayerPane::SetActiveGroup(CTextBoxGroup *group) {
    if (group == nullptr) {
        return 0;
    }
    if (group == activeGroup_) {
        return 1;
    }
    CTextBoxGroup *previous = activeGroup_;
    if (previous != nullptr) {
        // The old group is deactivated while it is still the active one, before the list changes.
        previous->Deactivate();
    }
    // Taking the group out before adding it avoids duplicates and keeps the latest last: with A,
    // B, C listed, activating A gives B, C, A.
    const int16_t index = IndexOfGroup(group);
    if (index >= 0) {
        groups_.RemoveAt(index);
    }
    groups_.Add(group);
    group->HeldBy(this);
    activeGroup_ = group;
    ReleaseIfNotHeld(previous);
    // Comes last, when the pane already lists the group and names it as active.
    group->Activate();
    return 1;
}

int CTextLayerPane::RemoveGroup(CTextBoxGroup *group) {
    if (group == nullptr) {
        return 0;
    }
    const int16_t index = IndexOfGroup(group);
    if (index >= 0) {
        groups_.RemoveAt(index);
    }
    // An active group given with the layers is not listed, yet must not stay behind either.
    if (group == activeGroup_) {
        const int32_t count = groups_.GetCount();
        // With A, B, C listed and C active, removing C makes B active; an emptied list leaves
        // none, and HandleKeyDown then returns 0.
        activeGroup_ = count > 0 ? groups_.GetAt(count - 1) : nullptr;
    }
    group->ReleasedBy(this);
    // Tells whether the group was listed, not whether it was active: an unlisted active group is
    // let go, yet gives 0.
    return index >= 0 ? 1 : 0;
}

int16_t CTextLayerPane::IndexOfGroup(const CTextBoxGroup *group) const {
    for (int32_t i = 0; i < groups_.GetCount(); ++i) {
        if (groups_.GetAt(i) == group) {
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}
