#pragma once
// CUserListBox: the users page's list (control 8074) over the kid tracker. It keeps no list of
// its own: it is refilled from the tracker in the tracker's order (names sorted by their bytes)
// with the current child selected, and the changes it makes go to the tracker at once. Each row
// keeps the name's own bytes, so the tracker is asked about exactly the name it holds.

#include "framework/core/XString.h"

#include <cstdint>

class QListWidget;

class CUserListBox {
public:
    void Attach(QListWidget *list) { list_ = list; }
    QListWidget *GetList() const { return list_; }

    // Empties the list, adds every user of the tracker in its order and selects the current
    // user (no selection when none matches byte for byte).
    void Refill();
    bool HasSelection() const;
    // The selected row's name; empty without a selection.
    XString GetSelectedText() const;
    // The tracker's index of the first user named exactly as the selected row; -1 when none.
    int32_t GetSelectedUserIndex() const;

    // The tracker's answers: the user's index, or -1 when it refused.
    int32_t AddUser(const XString &name);
    int32_t RenameSelected(const XString &newName);
    // Removes the selected user with its folder; false when there was no such user. The
    // tracker's exceptions pass through.
    bool RemoveSelected();

private:
    QListWidget *list_ = nullptr;
};
