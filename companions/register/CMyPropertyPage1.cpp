#include "companions/register/CMyPropertyPage1.h"

#include "companions/register/CMyPropertySheet.h"

#include <QAbstractButton>

CMyPropertyPage1::CMyPropertyPage1(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {
    // The flags follow every click, so they always match the selected buttons.
    const auto onClick = [this](int id, auto apply) {
        connect(Item<QAbstractButton>(id), &QAbstractButton::clicked, this, [this, apply] {
            if (sheet_ != nullptr) {
                apply(*sheet_);
            }
        });
    };
    onClick(1001, [](CMyPropertySheet &sheet) { sheet.SetSchoolUse(0); });
    onClick(1003, [](CMyPropertySheet &sheet) { sheet.SetSchoolUse(1); });
    onClick(1025, [](CMyPropertySheet &sheet) { sheet.SetSchoolVersion(0); });
    onClick(1026, [](CMyPropertySheet &sheet) { sheet.SetSchoolVersion(1); });
}

void CMyPropertyPage1::OnInitDialog() {
    CWizardPage::OnInitDialog();
    SetChecked(1001, true);
    SetChecked(1025, true);
    if (sheet_ != nullptr) {
        sheet_->SetSchoolUse(0);
        sheet_->SetSchoolVersion(0);
    }
}

// The sheet's flow passes page 2 on the way to page 3 for a school.
int CMyPropertyPage1::OnWizardNext() {
    return 0;
}
