/*
 * Runs the sign-in between a list of names and an optional name field. OnBeginModal makes the
 * controls; their commands and the keys then arrive in HandleCommand and HandleKeyDown.
 * UpdateOKButton judges by which control sent, AcceptChoice by which one has the focus. The row
 * and the typed name take turns, with rememberedRow_ carrying the row across. An OK from an open
 * dialog reaches the base class only after AcceptChoice has set the current user.
 */
#include "game/ChooseUserDialog.h"

#include "framework/controls/XButton.h"
#include "framework/core/XException.h"
#include "framework/core/XKidTracker.h"
#include "game/FChooseUserListBox.h"
#include "game/ShowAlert.h"
#include "game/UserNameTextBox.h"
#include "platform/Messages.h"

namespace {

constexpr uint32_t kOKButtonId = MakeFourCharCode("OK  ");

// Throws instead of answering null, so callers use the reference unchecked.
XKidTracker &Tracker() {
    XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr) {
        throw XRangeException("There is no kid tracker to sign a child in with.");
    }
    return *tracker;
}

} // namespace

ChooseUserDialog::ChooseUserDialog(XPane *owner, int32_t escapeCancels, int32_t allowNewNames,
                                   std::unique_ptr<XCursorSaver> pendingCursor)
    : XPictDialog(kClassCode, owner, allowNewNames != 0 ? kNamePictureId : kListPictureId, 1),
      escapeCancels_(escapeCancels), allowNewNames_(allowNewNames), owner_(owner),
      pendingCursor_(std::move(pendingCursor)) {}

ChooseUserDialog::~ChooseUserDialog() = default;

// Comes to (92, 351).
XPoint ChooseUserDialog::OKButtonCorner() {
    return XPoint(282, 397) - XPoint(190, 46);
}

void ChooseUserDialog::BeginModal() {
    XPictDialog::BeginModal();
    RefreshScreen();
}

void ChooseUserDialog::OnBeginModal() {
    // Without a tracker no child could be chosen and the dialog could never end: refuse at once,
    // which ends the run with 'ABRT'.
    Tracker();
    if (allowNewNames_ != 0) {
        nameBox_ = new UserNameTextBox(this, kNameBounds, kControlBackColor, kNameMaxLength);
    }
    okButton_ = new XButton(kOKButtonId, this, OKButtonCorner(), kOKImageId, kOKImageCount, true);
    okButton_->SetCommand(kDialogOK);
    userList_ = new FChooseUserListBox(this, kListBounds, kControlBackColor);

    userList_->Fill();
    userList_->SetFocusMark(0, false);
    // Done once the list and the button exist, because becoming the target sends
    // kFocusChangedCommand, which ends in UpdateOKButton.
    XCmdTarget::SwitchTarget(userList_);
    UpdateOKButton(userList_);
    pendingCursor_.reset();
}

void ChooseUserDialog::RefreshScreen() {
    Invalidate(1);
    if (owner_ != nullptr) {
        owner_->Update();
    }
}

void ChooseUserDialog::UpdateOKButton(XCmdTarget *sender) {
    // A command that comes before OnBeginModal has made both controls changes nothing.
    if (okButton_ == nullptr || userList_ == nullptr) {
        return;
    }
    int32_t enabled = 0;
    if (sender == userList_) {
        enabled = userList_->HasSelection() != 0 ? 1 : 0;
    } else {
        enabled = nameBox_ != nullptr && Tracker().IsValidName(nameBox_->GetText()) != 0 ? 1 : 0;
        // While the name field speaks, the list shows no choice; Tab brings the row back.
        const int32_t selected = userList_->FirstSelectedIndex();
        if (selected >= 0) {
            userList_->SetItemSelected(selected, 0, true);
            // Stored after the row is cleared: should clearing it report a selection change,
            // HandleCommand would set rememberedRow_ to -1, and this puts the row back.
            rememberedRow_ = selected;
        }
    }
    okButton_->SetEnabled(enabled, true);
}

bool ChooseUserDialog::AcceptChoice() {
    XKidTracker &tracker = Tracker();
    // The guest is the fallback: the name stays so when the list has no selection or the typed
    // name is not valid.
    XString name = tracker.GetGuestName();
    if (XCmdTarget::GetCurrentTarget() == userList_) {
        const int32_t selected = userList_->FirstSelectedIndex();
        if (selected >= 0) {
            name = userList_->GetItem(selected);
        }
    } else if (nameBox_ != nullptr) {
        const XString typed = nameBox_->GetText();
        if (tracker.IsValidName(typed) != 0) {
            // The stored spelling wins over the typed one; a name no row has is a new child.
            const XString wanted = TrimmedUserName(ToUpper(typed));
            bool found = false;
            for (int32_t row = 0; row < userList_->GetItemCount() && !found; ++row) {
                // Both sides are upper-cased and trimmed, so typing "anna" finds the row "Anna",
                // and the tracker is given "Anna".
                if (TrimmedUserName(ToUpper(userList_->GetItem(row))) == wanted) {
                    name = userList_->GetItem(row);
                    found = true;
                }
            }
            if (!found) {
                name = TrimmedUserName(typed);
                // A child whose folder cannot be made would play and lose everything: say why
                // and stay open, so a known name or the guest can be picked instead.
                if (tracker.AddUser(name) < 0 && tracker.OwnsUserList() != 0) {
                    TellNotKept(name, tracker.GetLastFailure());
                    return false;
                }
            }
        }
    }
    // Also reached after a failed AddUser when OwnsUserList answers 0: the typed name is then
    // passed on all the same.
    tracker.SetCurrentUser(name);
    prefs_.SetLastUser(name);
    return true;
}

// `why` should come without a full stop, as one is added: a reason "disk full" gives "...on this
// computer: disk full." An empty reason leaves just the full stop.
void ChooseUserDialog::TellNotKept(const XString &name, const XString &why) {
    XString text = XString("The name \"") + name + "\" cannot be kept on this computer";
    text += why.IsEmpty() ? XString(".") : XString(": ") + why + ".";
    text += " Choose a name from the list, or play as the guest.";
    ShowAlert(2, 0, text);
    if (nameBox_ != nullptr) {
        // With the focus back in the field, the next OK reads the typed name again and not the
        // list.
        XCmdTarget::SwitchTarget(nameBox_);
    }
    RefreshScreen();
}

int ChooseUserDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == XListBox<XString>::kSelectionChanged) {
        // With nothing selected this stores -1, and Tab then has no row to restore.
        rememberedRow_ = userList_ != nullptr ? userList_->FirstSelectedIndex() : -1;
        UpdateOKButton(userList_);
        RefreshScreen();
        return 1;
    }
    if (command == kTextChangedCommand || command == kFocusChangedCommand) {
        UpdateOKButton(sender);
        return 1;
    }
    if ((command == kDialogOK || command == kDoubleClickCommand) && IsOpen()) {
        // A refused choice ends here as handled; the base class never hears of the OK, so the
        // dialog stays open. A double click is passed on as kDialogOK, so both end the run alike.
        if (!AcceptChoice()) {
            return 1;
        }
        return XPictDialog::HandleCommand(kDialogOK, sender);
    }
    return XPictDialog::HandleCommand(command, sender);
}

int ChooseUserDialog::HandleKeyDown(XEvent *event) {
    if (!IsOpen() || event == nullptr) {
        return XPictDialog::HandleKeyDown(event);
    }
    switch (event->GetKeyCode()) {
    case platform::VK_TAB:
        if (nameBox_ != nullptr) {
            if (XCmdTarget::GetCurrentTarget() == userList_) {
                XCmdTarget::SwitchTarget(nameBox_);
            } else {
                XCmdTarget::SwitchTarget(userList_);
                if (rememberedRow_ != -1) {
                    userList_->SelectOnly(rememberedRow_, true);
                }
            }
        }
        RefreshScreen();
        return 1;
    case platform::VK_RETURN:
        if (okButton_ != nullptr && okButton_->IsEnabled() != 0) {
            SendCommand(GetDefaultCommand());
        }
        // Enter counts as handled even while OK is disabled, so it goes no further.
        return 1;
    case platform::VK_ESCAPE:
        if (escapeCancels_ != 0) {
            SendCommand(GetCancelCommand());
        }
        return 1;
    default:
        return XPictDialog::HandleKeyDown(event);
    }
}

int32_t RunChooseUserDialog(XPane *owner, int32_t escapeCancels, int32_t allowNewNames,
                            std::unique_ptr<XCursorSaver> pendingCursor) {
    ChooseUserDialog dialog(owner, escapeCancels, allowNewNames, std::move(pendingCursor));
    return dialog.RunModal();
}
