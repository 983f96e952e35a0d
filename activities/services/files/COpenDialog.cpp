/*
 * Lets one OK button serve both opening a selected work and deleting trashed ones. Selection and
 * trash commands reach HandleCommand, which has UpdateOKButton work out the button's state again
 * from the trash can and the table. On OK the trashed works go through Commit, while
 * GetSelectedName reads the choice from the table.
 */
#include "activities/services/files/COpenDialog.h"

#include "activities/services/files/CThumbnailSelection.h"
#include "activities/services/files/CThumbnailTable.h"
#include "activities/services/files/CTrashCan.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XBusyCursor.h"

COpenDialog::COpenDialog(XAnimationLayer *layer, const XDirSpec &folder, const XString &extension,
                         int32_t baseId, const SaveDialogMediaIds *media)
    : CBaseFileDialog(layer, baseId, folder, extension, baseId, media) {}

void COpenDialog::SetUp() {
    XBusyCursor busy(kWaitCursor);
    CBaseFileDialog::SetUp();
    UpdateOKButton();
}

void COpenDialog::Open() {
    XAnimDialog::Open();
    if (GetTable() != nullptr) {
        XCmdTarget::SwitchTarget(GetTable());
    }
}

void COpenDialog::UpdateOKButton() {
    const CTrashCan *can = GetTrashCan();
    bool active = can != nullptr && !can->IsEmpty();
    if (!active && GetTable() != nullptr) {
        const XPoint cell = GetTable()->GetFirstSelectedCell();
        active = cell != XPoint(-1, -1) && GetTable()->HasThumbnail(cell);
    }
    SetOKActive(active);
}

XString COpenDialog::GetSelectedName() const {
    const CThumbnailTable *table = GetTable();
    const XPoint cell = table != nullptr ? table->GetFirstSelectedCell() : XPoint(-1, -1);
    if (cell == XPoint(-1, -1)) {
        return XString();
    }
    return table->GetItem(cell).fileName;
}

int COpenDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    // Read before the base handles the command, so the decision to commit rests on the button's
    // state when OK arrived, whatever the base does to it.
    const bool okActive = IsOKActive();
    const int handled = CBaseFileDialog::HandleCommand(command, sender);
    if (command == kDoubleClickCommand) {
        // Posted instead of handled here, so the double click takes the same path as OK, including
        // the test that the button is active.
        PostCommand(this, kDialogOK);
        return 1;
    }
    if (command == kTrashedCommand || command == kSelectionChangedCommand) {
        UpdateOKButton();
    } else if (command == kDialogOK && okActive) {
        Commit(nullptr);
    }
    return handled;
}
