/*
 * Keeps a ring of boxes and passes the focus between them. SetCurrent records the focus and
 * switches the old and new box, while FindNext picks a box and activates it, relying on that
 * activation to come back through the group to SetCurrent. Remove uses FindNext to hand the focus
 * on before it drops the box.
 */
#include "text/CTextBoxList.h"

CTextBoxList::~CTextBoxList() = default;

int32_t CTextBoxList::IndexOf(const MTextBoxFocus *box) const {
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i] == box) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void CTextBoxList::Remove(MTextBoxFocus *box) {
    if (IndexOf(box) < 0) {
        return;
    }
    // current_ is cleared only when nobody takes over; otherwise the box that FindNext activated
    // has become current through its group. The leaving box must still be alive here, as it may be
    // deactivated.
    if (box == current_ && (boxes_.size() == 1 || FindNext(box, kForwards) == nullptr)) {
        current_ = nullptr;
    }
    // Taking the focus may have changed the list; look the box up again.
    const int32_t index = IndexOf(box);
    if (index >= 0) {
        boxes_.erase(boxes_.begin() + index);
    }
}

MTextBoxFocus *CTextBoxList::FindNext(MTextBoxFocus *box, int32_t direction) {
    const int32_t start = IndexOf(box);
    if (start < 0) {
        return box;
    }
    const auto count = static_cast<int32_t>(boxes_.size());
    if (count <= 1) {
        return nullptr;
    }
    const bool backwards = direction == kBackwards;
    const int32_t visits = backwards ? count : count - 1;
    for (int32_t step = 1; step <= visits; ++step) {
        // Adding count keeps the index from going negative: of four boxes, one step back from 0
        // gives (-1 + 4) % 4 = 3.
        const int32_t index =
            backwards ? ((start - step) % count + count) % count : (start + step) % count;
        MTextBoxFocus *candidate = boxes_[static_cast<size_t>(index)];
        if (candidate == box) {
            return nullptr;
        }
        if (candidate->IsEditable()) {
            candidate->SetActive(true);
            return candidate;
        }
    }
    return nullptr;
}

void CTextBoxList::Move(int32_t from, int32_t to) {
    const auto count = static_cast<int32_t>(boxes_.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) {
        return;
    }
    MTextBoxFocus *box = boxes_[static_cast<size_t>(from)];
    boxes_.erase(boxes_.begin() + from);
    // `to` is the final index: moving 0 to 2 in A B C D gives B C A D.
    boxes_.insert(boxes_.begin() + to, box);
}

void CTextBoxList::Add(MTextBoxFocus *box) {
    if (box != nullptr && IndexOf(box) < 0) {
        boxes_.push_back(box);
    }
}

int CTextBoxList::AddAndFocus(MTextBoxFocus *box) {
    if (box == nullptr) {
        return 0;
    }
    Add(box);
    return SetCurrent(box);
}

int CTextBoxList::SetCurrent(MTextBoxFocus *box) {
    if (box == current_) {
        return 1;
    }
    MTextBoxFocus *old = current_;
    if (old != nullptr) {
        old->SetActive(false);
    }
    // Set before SetActive(true), whose call back through the group must find the box current
    // already, or it would recurse.
    current_ = box;
    if (box != nullptr) {
        box->SetActive(true);
    }
    return 1;
}
