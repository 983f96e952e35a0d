/*
 * Turns a press and the moves after it into row selections in the list box. TrackBegin picks the
 * anchor row, and rows reached later go through Click from TrackMove or TrackEnd. currentRow_
 * holds the row last clicked, so a mouse at rest on a row does not click it again. The handlers do
 * nothing while the tracker has no pane.
 */
#include "framework/controls/ZListBoxTracker.h"

#include "framework/controls/XListBox.h"
#include "framework/core/XString.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kFirstScrollDelay = 300;
constexpr int32_t kShortestScrollDelay = 100;
constexpr int32_t kDelayPerPixel = 5;

} // namespace

template <class T>
ZListBoxTracker<T>::ZListBoxTracker(XListBox<T> *box) : XTracker(box, true), box_(box) {}

template <class T> void ZListBoxTracker<T>::TrackBegin(const XEvent &event) {
    if (GetPane() == nullptr) {
        return;
    }
    const int32_t row = box_->RowAt(event.GetWhere());
    const int32_t first = box_->FirstSelectedIndex();
    const int32_t last = box_->LastSelectedIndex();
    // True when the selection is one block without gaps. With rows 2 to 5 selected and a press on
    // row 7, the distances are 5 and 2, so row 2 becomes the anchor and Shift selects 2 to 7.
    bool run = first >= 0;
    for (int32_t i = first; run && i <= last; ++i) {
        run = box_->IsItemSelected(i);
    }
    if (run) {
        // Extending starts from the end of the run farther from the press.
        anchorRow_ = std::abs(first - row) < std::abs(last - row) ? last : first;
    } else {
        box_->SetAllSelected(0, true);
        anchorRow_ = row;
    }
    // Comes before currentRow_ is set, because Click reads the old value as the far end of the
    // range to take back.
    Click(event, row);
    currentRow_ = row;
    lastTime_ = platform::TickCount();
    scrollDelay_ = kFirstScrollDelay;
}

template <class T> void ZListBoxTracker<T>::Click(const XEvent &event, int32_t row) {
    const bool extend = event.IsShiftDown() && box_->IsMultiple();
    const bool toggle = event.IsControlDown() && box_->IsMultiple();
    if (extend) {
        // The former range is unselected before the new one is selected, so the block can shrink:
        // with anchor 2, moving from row 7 to row 4 leaves 2 to 4.
        if (currentRow_ >= 0) {
            for (int32_t i = std::min(anchorRow_, currentRow_);
                 i <= std::max(anchorRow_, currentRow_); ++i) {
                box_->SetItemSelected(i, 0, true);
            }
        }
        for (int32_t i = std::min(anchorRow_, row); i <= std::max(anchorRow_, row); ++i) {
            box_->SetItemSelected(i, 1, true);
        }
    } else if (toggle) {
        box_->SetItemSelected(row, box_->IsItemSelected(row) ? 0 : 1, true);
    } else {
        box_->SelectOnly(row, true);
    }
    box_->Update();
}

template <class T> void ZListBoxTracker<T>::TrackMove(const XEvent &event) {
    if (GetPane() == nullptr) {
        return;
    }
    const XRect inner = box_->InnerRect();
    const XPoint where = event.GetWhere();
    const uint32_t now = platform::TickCount();
    const int32_t count = box_->GetItemCount();
    const int32_t visible = box_->VisibleRows();
    int32_t candidate = currentRow_;
    // The signed difference stays right when the unsigned tick count wraps past zero.
    if (static_cast<int32_t>(now - (lastTime_ + static_cast<uint32_t>(scrollDelay_))) >= 0) {
        if (where.y < inner.top && box_->GetTop() > 0) {
            box_->SetTop(box_->GetTop() - 1);
            candidate = box_->GetTop();
            scrollDelay_ = std::max(kFirstScrollDelay - kDelayPerPixel * (inner.top - where.y),
                                    kShortestScrollDelay);
        } else if (where.y >= inner.bottom && box_->GetTop() + visible < count) {
            box_->SetTop(box_->GetTop() + 1);
            candidate = std::min(box_->GetTop() + visible - 1, count - 1);
            scrollDelay_ = std::max(kFirstScrollDelay - kDelayPerPixel * (where.y - inner.bottom),
                                    kShortestScrollDelay);
        }
    }
    if (inner.Contains(where)) {
        candidate = box_->RowAt(where);
        // Scrolling starts at once when the mouse leaves.
        lastTime_ = 0;
    }
    if (candidate != currentRow_ && candidate >= 0 && candidate < count) {
        Click(event, candidate);
        currentRow_ = candidate;
        lastTime_ = now;
    }
}

template <class T> void ZListBoxTracker<T>::TrackEnd(const XEvent &event) {
    if (GetPane() == nullptr) {
        return;
    }
    const int32_t row = box_->RowAt(event.GetWhere());
    // A row already clicked is left out, since with Control a second click would toggle it back.
    if (row >= 0 && row < box_->GetItemCount() && row != currentRow_) {
        Click(event, row);
    }
}

// The member templates are defined in this source file, so another item type needs its own
// instantiation here.
template class ZListBoxTracker<XString>;
