#pragma once
// COpenDialog: the open dialog. The child selects a saved work (or double-clicks it) and
// presses OK. With a trash can, works dragged into it are deleted on OK; OK is active while the
// trash can holds works, or while the selected cell holds a work.

#include "activities/services/files/CBaseFileDialog.h"

class COpenDialog : public CBaseFileDialog {
public:
    COpenDialog(XAnimationLayer *layer, const XDirSpec &folder, const XString &extension,
                int32_t baseId, const SaveDialogMediaIds *media);

    // The table takes the keys.
    void Open() override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    // The file name of the first selected cell's work; empty without a selection.
    XString GetSelectedName() const;

protected:
    void SetUp() override;
    void UpdateOKButton() override;
};
