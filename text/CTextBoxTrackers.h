#pragma once
// The trackers of a text box: CTextSelectionTracker extends the box's selection while the mouse
// is dragged over its text; CTextBoxTracker drags the whole box (optionally raised to the front
// and lifted out of its place in the drawing order), carrying its caret along.

#include "framework/core/XPoint.h"
#include "framework/display/XTracker.h"
#include "text/CTextSpriteTracker.h"

#include <cstdint>

class CTextBox;
class CTextSelection;

class CTextSelectionTracker : public XTracker {
public:
    CTextSelectionTracker(const XEvent &press, CTextSelection *selection, CTextBox *box);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    CTextSelection *selection_;
    CTextBox *box_;
    XPoint grabOffset_;
};

class CTextBoxTracker : public CTextSpriteTracker {
public:
    CTextBoxTracker(CTextBox *box, const XEvent &press, int32_t raise, int32_t lift);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    CTextBox *box_;
    int32_t raise_;
    int32_t lift_;
};
