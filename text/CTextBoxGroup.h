#pragma once
// CTextBoxGroup: the text boxes among which the keyboard focus moves. Boxes join in order; the
// group knows the current box, hands it the pane's keys, and moves the focus with Tab (forwards)
// and Shift+Tab (backwards) over the editable boxes.
//
// A group is made for a pane, and becomes the current pane's active group at once when there is
// a current pane; activating and deactivating a group only pass on to its current box, so a
// pane shows at most one focused box. A group may have an indicator animation, raised to the
// front when the group is activated. Dying, the group lets every box go and leaves every pane
// that lists it or holds it as the active group, whichever pane is current by then, so no pane
// keeps a pointer to a dead group.

#include "text/CTextBoxList.h"

#include <cstdint>
#include <vector>

class CTextAnimationLayer;
class CTextLayerPane;
class EmbedRead;
class XAnimation;
struct XEvent;

class CTextBoxGroup {
public:
    // The owner pane defaults to the current pane.
    CTextBoxGroup(CTextAnimationLayer *layer, CTextLayerPane *pane, int32_t defaultFontId,
                  CTextLayerPane *ownerPane = nullptr, XAnimation *indicator = nullptr,
                  int32_t raiseNow = 0);
    ~CTextBoxGroup();
    CTextBoxGroup(const CTextBoxGroup &) = delete;
    CTextBoxGroup &operator=(const CTextBoxGroup &) = delete;

    void Activate();
    void Deactivate();
    int Focus(MTextBoxFocus *box) { return boxes_.AddAndFocus(box); }
    // 0 for an empty group; a handled key brings the pane's screen up to date at once.
    int HandleKeyDown(const XEvent &event);
    // Tab (in a box that moves the focus, with another box here) moves the focus and is left
    // for the command chain too; any other key is the current box's.
    int HandleKey(const XEvent &event);

    CTextBoxList &GetBoxes() { return boxes_; }
    MTextBoxFocus *GetCurrentBox() const { return boxes_.GetCurrent(); }
    EmbedRead *GetReader() const { return reader_; }
    int32_t GetDefaultFontId() const { return defaultFontId_; }
    CTextLayerPane *GetOwnerPane() const { return ownerPane_; }
    CTextLayerPane *GetPane() const { return pane_; }
    CTextAnimationLayer *GetLayer() const { return layer_; }
    bool IsActive() const { return active_ != 0; }

private:
    // The pane tells the group when it starts and stops holding it.
    friend class CTextLayerPane;
    void HeldBy(CTextLayerPane *pane);
    void ReleasedBy(CTextLayerPane *pane);

    CTextLayerPane *pane_;
    CTextAnimationLayer *layer_;
    // Not owned: the markup reader the group's boxes parse with; none means the default one.
    EmbedRead *reader_ = nullptr;
    int32_t defaultFontId_;
    CTextBoxList boxes_;
    int32_t active_ = 0;
    int32_t raiseNow_;
    XAnimation *indicator_;
    CTextLayerPane *ownerPane_;
    // The panes that list the group or hold it as their active group.
    std::vector<CTextLayerPane *> holders_;
};
