#pragma once
// Page 4 of the wizard (home path): up to five children's names and birthdates, prefilled from
// Tovane.ini. Nothing is required and birthdates are taken as typed.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class CMyPropertyPage4 : public CWizardPage {
public:
    static constexpr int kTemplateId = 110;

    explicit CMyPropertyPage4(const RegisterFolders &folders);

    void OnInitDialog() override;
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }

    const ChildrenAnswers &Answers() const { return answers_; }

private:
    ChildrenAnswers answers_;
};
