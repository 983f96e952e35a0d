#pragma once
// Page 7 of the wizard (home path): how the purchaser heard of the product, comments, and
// where the comments should go.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class CMyPropertyPage7 : public CWizardPage {
public:
    static constexpr int kTemplateId = 116;

    explicit CMyPropertyPage7(const RegisterFolders &folders);

    void OnInitDialog() override;
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }

    const HomeSurveyAnswers &Answers() const { return answers_; }

private:
    HomeSurveyAnswers answers_;
};
