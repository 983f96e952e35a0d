#pragma once
// CRebusSaveDialog: the Rebus save dialog, with a check box that asks for a challenge copy of
// the board in the adult options' challenge folder. A challenge folder that cannot be made shows
// text 580109 and turns the copy off (value 2); the save itself goes on.

#include "activities/services/files/CSaveDialog.h"

class XADCheckbox;

class CRebusSaveDialog : public CSaveDialog {
public:
    static constexpr XPoint kCheckboxPosition{57, 417};
    static constexpr int32_t kNoChallengeFolderText = 580109;

    using CSaveDialog::CSaveDialog;

    // Whether the check box is there and checked.
    bool WantsChallengeCopy() const override;
    XADCheckbox *GetCheckbox() const { return checkbox_; }

protected:
    void SetUp() override;

private:
    XADCheckbox *checkbox_ = nullptr;
};
