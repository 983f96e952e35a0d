#pragma once
// ZListBoxTracker<T>: follows a press in a list box to its release. Each row the mouse reaches
// is clicked as the press was (plain, Shift or Control); above or below the list it scrolls one
// row a step, sooner the farther the mouse is (300 ms less 5 ms a pixel, never under 100 ms),
// and takes the row that scrolled in.

#include "framework/display/XTracker.h"

#include <cstdint>

template <class T> class XListBox;

template <class T> class ZListBoxTracker : public XTracker {
public:
    explicit ZListBoxTracker(XListBox<T> *box);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

    void Click(const XEvent &event, int32_t row);

    int32_t GetCurrentRow() const { return currentRow_; }
    int32_t GetAnchorRow() const { return anchorRow_; }

private:
    XListBox<T> *box_;
    int32_t currentRow_ = -1;
    int32_t anchorRow_ = -1;
    uint32_t lastTime_ = 0;
    int32_t scrollDelay_ = 300;
};
