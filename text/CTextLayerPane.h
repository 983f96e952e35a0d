#pragma once
// CTextLayerPane: the layer pane of every text module (the island and the activities). Beside
// the layer stack it keeps what the text engine needs: the pane's font list, the focus groups
// of its text boxes with the one active group that receives its keys, a text clipboard shared
// by its boxes, and the id of the font its list loads first.
//
// The groups stand in the list in the order they were last activated, the most recent last;
// the pane does not own them. Keys go to the active group; with none, or when it leaves a key
// alone, the key climbs the command chain.
//
// One pane at a time is the current pane: the one the open text module made. Text boxes,
// embedded objects, tool tips and text buttons find their layer, fonts and focus group through
// it. A pane that dies while current stops being current, so the current pane is a live pane
// or none, and every user takes none as "no pane".

#include "framework/core/XPtrArray.h"
#include "framework/display/XLayerPane.h"
#include "text/CTextBuffer.h"

#include <cstdint>
#include <memory>

class CTextAnimationLayer;
class CTextBoxGroup;
class CTextFont;
class CTextFontList;
class XBackgroundLayer;
class XStaticLayer;

class CTextLayerPane : public XLayerPane {
public:
    CTextLayerPane(XPane *parent, const XRect &bounds, int32_t defaultFontId);
    // The parent's local bounds.
    CTextLayerPane(XPane *parent, int32_t defaultFontId);
    ~CTextLayerPane() override;

    // Always 1: the pane may become the current command target.
    int CanBeTarget() override { return 1; }
    // The active group's answer; 0 without one.
    int HandleKeyDown(XEvent *event) override;
    virtual void SetTextLayers(XBackgroundLayer *background, XStaticLayer *staticLayer,
                               CTextAnimationLayer *animation, CTextBoxGroup *group);
    // The clipboard of the pane's text boxes.
    virtual CTextBuffer &GetText() { return text_; }

    // Makes the font list for the layer, first loading the default font, and makes it the
    // current font list.
    void CreateFontList(CTextAnimationLayer *layer);
    // 0 for none; 1 once the group is the active one, last in the list and activated (a group
    // already active changes nothing).
    int SetActiveGroup(CTextBoxGroup *group);
    // 0 when the group is none or not listed here; else it leaves the list. Listed or not, when
    // it was active the last group of the list becomes the active one without being activated.
    int RemoveGroup(CTextBoxGroup *group);
    // By identity; -1 when absent.
    int16_t IndexOfGroup(const CTextBoxGroup *group) const;
    int32_t GetGroupCount() const { return groups_.GetCount(); }
    CTextBoxGroup *GetGroupAt(int32_t index) const { return groups_.GetAt(index); }

    int32_t GetDefaultFontId() const { return defaultFontId_; }
    CTextFontList *GetFontList() const { return fontList_.get(); }
    CTextBoxGroup *GetActiveGroup() const { return activeGroup_; }
    CTextAnimationLayer *GetTextAnimationLayer() const { return animationLayer_; }
    XStaticLayer *GetStaticLayer() const { return staticLayer_; }
    XBackgroundLayer *GetBackgroundLayer() const { return backgroundLayer_; }

private:
    // Tells a group this pane no longer lists nor holds as active that it is free of the pane.
    void ReleaseIfNotHeld(CTextBoxGroup *group);

    XStaticLayer *staticLayer_ = nullptr;
    XBackgroundLayer *backgroundLayer_ = nullptr;
    CTextAnimationLayer *animationLayer_ = nullptr;
    std::unique_ptr<CTextFontList> fontList_;
    CTextBoxGroup *activeGroup_ = nullptr;
    CTextBuffer text_;
    XPtrArray<CTextBoxGroup> groups_;
    int32_t defaultFontId_;
};

// The pane of the open text module; none before one opened or after its pane died.
CTextLayerPane *GetCurrentPane();
void SetCurrentPane(CTextLayerPane *pane);
// The current pane's font list; none without a pane or a list.
CTextFontList *GetCurrentPaneFontList();
// The font of the current pane's list with the id; none without a list.
CTextFont *GetCurrentPaneFont(int32_t id);
