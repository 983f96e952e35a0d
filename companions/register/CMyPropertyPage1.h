#pragma once
// Page 1 of the wizard: welcome; home or school use; the consumer or the school version. It
// keeps no answers: its radio buttons set the sheet's two flags at every click.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class CMyPropertyPage1 : public CWizardPage {
public:
    static constexpr int kTemplateId = 104;

    explicit CMyPropertyPage1(const RegisterFolders &folders);

    void OnInitDialog() override;
    int OnWizardNext() override;
};
