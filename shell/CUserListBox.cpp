/*
 * Shows the kid tracker's users in a list widget and passes changes of the selected one on to the
 * tracker. Attach has to supply the widget before Refill runs. A selected row is turned into a
 * tracker index by its stored name, not by its row number, and a change does not touch the rows,
 * so the caller refills the list afterwards.
 */
#include "shell/CUserListBox.h"

#include "framework/core/XKidTracker.h"
#include "shell/AnsiText.h"

#include <QListWidget>

#include <cstring>

namespace {

constexpr int kNameRole = Qt::UserRole;

} // namespace

void CUserListBox::Refill() {
    // Emptied before the tracker is looked up, so without a tracker the list ends up empty rather
    // than out of date.
    list_->clear();
    const XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr) {
        return;
    }
    const XString current = tracker->GetCurrentUserName();
    int currentRow = -1;
    for (int32_t i = 0; i < tracker->GetUserCount(); ++i) {
        const XString name = tracker->GetUserName(i);
        const QByteArray bytes(name.CStr());
        auto *item = new QListWidgetItem(QStringFromAnsi(bytes), list_);
        item->setData(kNameRole, bytes);
        // The first match wins if names repeat. The index serves as the row because the items are
        // appended to an emptied list.
        if (currentRow < 0 && std::strcmp(name.CStr(), current.CStr()) == 0) {
            currentRow = i;
        }
    }
    list_->setCurrentRow(currentRow);
    if (currentRow < 0) {
        list_->clearSelection();
    }
}

bool CUserListBox::HasSelection() const {
    return list_ != nullptr && !list_->selectedItems().isEmpty();
}

XString CUserListBox::GetSelectedText() const {
    if (!HasSelection()) {
        return XString();
    }
    return XString(list_->selectedItems().first()->data(kNameRole).toByteArray().constData());
}

int32_t CUserListBox::GetSelectedUserIndex() const {
    const XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr || !HasSelection()) {
        return -1;
    }
    const XString selected = GetSelectedText();
    for (int32_t i = 0; i < tracker->GetUserCount(); ++i) {
        if (std::strcmp(tracker->GetUserName(i).CStr(), selected.CStr()) == 0) {
            return i;
        }
    }
    return -1;
}

int32_t CUserListBox::AddUser(const XString &name) {
    XKidTracker *tracker = GetKidTracker();
    return tracker != nullptr ? tracker->AddUser(name) : -1;
}

int32_t CUserListBox::RenameSelected(const XString &newName) {
    XKidTracker *tracker = GetKidTracker();
    const int32_t index = GetSelectedUserIndex();
    // Without a tracker or a selection the index is already -1, which becomes the answer.
    return tracker != nullptr && index >= 0 ? tracker->RenameUser(index, newName) : -1;
}

bool CUserListBox::RemoveSelected() {
    XKidTracker *tracker = GetKidTracker();
    const int32_t index = GetSelectedUserIndex();
    if (tracker == nullptr || index < 0) {
        return false;
    }
    tracker->RemoveUser(index);
    return true;
}
