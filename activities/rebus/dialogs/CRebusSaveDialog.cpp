/*
 * Adds a check box to the save dialog, sets it on, and turns it off again if the challenge folder
 * cannot be had. Its value, 1 for on, is what later decides whether a copy is wanted.
 */
#include "activities/rebus/dialogs/CRebusSaveDialog.h"

#include "framework/controls/XADCheckbox.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XDirSpec.h"
#include "game/ShowAlert.h"
#include "platform/Exceptions.h"

void CRebusSaveDialog::SetUp() {
    CSaveDialog::SetUp();
    checkbox_ = new XADCheckbox(this, GetBaseId() + 7, 3, kCheckboxPosition, kChallengeCommand);
    checkbox_->SetValue(1);
    checkbox_->Invalidate(true);
    bool made = false;
    try {
        const XDirSpec folder = CAdultPrefs().GetChallengeFolder();
        XDirSpec::Create(folder);
        // The folder being there decides, so one that existed before counts as made.
        made = XDirSpec::Exists(folder);
    } catch (const CException &) {
        made = false;
    }
    if (!made) {
        ShowTextAlert(2, 1, kNoChallengeFolderText);
        checkbox_->SetValue(2);
    }
}

bool CRebusSaveDialog::WantsChallengeCopy() const {
    // Before SetUp there is no check box, and no copy is wanted.
    return checkbox_ != nullptr && checkbox_->GetValue() == 1;
}
