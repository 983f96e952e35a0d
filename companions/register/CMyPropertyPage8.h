#pragma once
// Page 8 of the wizard (school path): how the school heard of the product, its grade levels
// and its special programs.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class CMyPropertyPage8 : public CWizardPage {
public:
    static constexpr int kTemplateId = 121;

    explicit CMyPropertyPage8(const RegisterFolders &folders);

    void OnInitDialog() override;
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }

    const SchoolSurveyAnswers &Answers() const { return answers_; }

private:
    SchoolSurveyAnswers answers_;
};
