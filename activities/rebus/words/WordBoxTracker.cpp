/*
 * Follows one drag from press to release: the constructor finds the box's starting index, each
 * move may change it through the board's MoveBox, and the release turns the last index into a slot
 * position.
 */
#include "activities/rebus/words/WordBoxTracker.h"

#include "activities/rebus/words/MWordBoxBoard.h"
#include "activities/rebus/words/WordBox.h"
#include "framework/display/CCursorRegionSet.h"

WordBoxTracker::WordBoxTracker(MWordBoxBoard *board, WordBox *box, const XEvent &press)
    : CTextBoxTracker(box, press, 1, 1), board_(board), box_(box) {
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->ShowCursorIndex(WordBox::kDragCursor);
    }
    // Starting at the box's own index lets a release without a swap put it back in its slot. If
    // the board doesn't list the box, index_ stays -1 and TrackEnd skips SetPosition.
    for (int32_t i = 0; i < board_->GetBoxCount(); ++i) {
        if (board_->GetBox(i) == box_) {
            index_ = i;
        }
    }
}

void WordBoxTracker::TrackMove(const XEvent &event) {
    CTextBoxTracker::TrackMove(event);
    XRect dragged;
    box_->GetBounds(dragged);
    const XPoint centre(dragged.left + dragged.Width() / 2, dragged.top + dragged.Height() / 2);
    for (int32_t i = 0; i < board_->GetBoxCount(); ++i) {
        WordBox *other = board_->GetBox(i);
        if (other == box_ || other == nullptr) {
            continue;
        }
        XRect bounds;
        other->GetBounds(bounds);
        if (bounds.Contains(centre)) {
            board_->MoveBox(box_, i);
            index_ = i;
            // MoveBox changes the list being walked, so the search ends here.
            break;
        }
    }
}

void WordBoxTracker::TrackEnd(const XEvent &event) {
    CTextBoxTracker::TrackEnd(event);
    if (index_ >= 0) {
        box_->SetPosition(index_, true);
    }
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->UpdateCursor(0);
    }
}
