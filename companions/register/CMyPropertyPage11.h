#pragma once
// Page 11 of the wizard: the dial-out prefix and whether to register by modem or on paper.
// Finish ends the wizard. The prefix goes into a dial string, so only digits, '*', '#' and ','
// can be typed.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class CMyPropertyPage11 : public CWizardPage {
public:
    static constexpr int kTemplateId = 130;

    explicit CMyPropertyPage11(const RegisterFolders &folders);

    void OnInitDialog() override;
    // Finish: the print flag and the prefix (read even while its edit is disabled).
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }
    void FreeAnswers() override {}

    const SubmitAnswers &Answers() const { return answers_; }

private:
    SubmitAnswers answers_;
};
