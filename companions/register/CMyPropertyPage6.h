#pragma once
// Page 6 of the wizard: internet access and news by e-mail. An e-mail address is required
// only when the purchaser asks for news by e-mail.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class CMyPropertyPage6 : public CWizardPage {
public:
    static constexpr int kTemplateId = 114;

    explicit CMyPropertyPage6(const RegisterFolders &folders);

    void OnInitDialog() override;
    void OnSetActive() override;
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }

    const InternetAnswers &Answers() const { return answers_; }

private:
    InternetAnswers answers_;
};
