#pragma once
// APopupDialog: an Air Show dialog that opens by growing from the centre of its home rectangle,
// 20 pixels a side per step, and closes by shrinking the same way (the hangar).

#include "activities/airshow/dialogs/AAnimDialog.h"

class APopupDialog : public AAnimDialog {
public:
    static constexpr int32_t kGrowth = 20;

    using AAnimDialog::AAnimDialog;

    void ShowContents(bool) override {}
    int HandleCommand(int32_t command, XCmdTarget *sender) override;

private:
    void Grow();
    void Shrink();
};
