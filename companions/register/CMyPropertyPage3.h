#pragma once
// Page 3 of the wizard (school path): the purchaser's name, position, school and address,
// prefilled from Tovane.ini. The school name is optional; the position gives a two-digit code
// (the list index) for the record and its text for the printed form, both empty with no
// position chosen.

#include "companions/register/CPurchaserPage.h"

class CMyPropertyPage3 : public CPurchaserPage {
public:
    static constexpr int kTemplateId = 108;

    explicit CMyPropertyPage3(const RegisterFolders &folders);

    void OnInitDialog() override;
    int OnWizardNext() override;
};
