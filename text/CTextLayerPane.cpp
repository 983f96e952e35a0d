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

CTextLayerPane::CTextLayerPane(XPane *parent, const XRect &bounds, int32_t defaultFontId)
    : XLayerPane(parent, bounds), defaultFontId_(defaultFontId) {}

CTextLayerPane::CTextLayerPane(XPane *parent, int32_t defaultFontId)
    : CTextLayerPane(parent, parent != nullptr ? parent->GetLocalBounds() : XRect(),
                     defaultFontId) {}

CTextLayerPane::~CTextLayerPane() {
    if (gCurrentPane == this) {
        gCurrentPane = nullptr;
    }
    // The groups belong to their makers; whichever outlives the pane finds no pane to leave.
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
    activeGroup_ = group;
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
    if (activeGroup_ != nullptr) {
        activeGroup_->Deactivate();
    }
    const int16_t index = IndexOfGroup(group);
    if (index >= 0) {
        groups_.RemoveAt(index);
    }
    groups_.Add(group);
    activeGroup_ = group;
    group->Activate();
    return 1;
}

int CTextLayerPane::RemoveGroup(CTextBoxGroup *group) {
    const int16_t index = IndexOfGroup(group);
    if (group == nullptr || index < 0) {
        return 0;
    }
    groups_.RemoveAt(index);
    if (group == activeGroup_) {
        const int32_t count = groups_.GetCount();
        activeGroup_ = count > 0 ? groups_.GetAt(count - 1) : nullptr;
    }
    return 1;
}

int16_t CTextLayerPane::IndexOfGroup(const CTextBoxGroup *group) const {
    for (int32_t i = 0; i < groups_.GetCount(); ++i) {
        if (groups_.GetAt(i) == group) {
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}
