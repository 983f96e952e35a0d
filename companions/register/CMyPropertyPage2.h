#pragma once
// Page 2 of the wizard (home path): the purchaser's name, address and phone, prefilled from
// Tovane.ini. First and last name, address, city, state and ZIP are required.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class CMyPropertyPage2 : public CWizardPage {
public:
    static constexpr int kTemplateId = 106;

    explicit CMyPropertyPage2(const RegisterFolders &folders);

    void OnInitDialog() override;
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }

    const PurchaserAnswers &Answers() const { return answers_; }

private:
    PurchaserAnswers answers_;
};
