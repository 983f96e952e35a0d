#pragma once
// Page 9 of the wizard (school path): information requests, comments, and where the comments
// should go. The brochure quantity can be typed only while the brochure is ticked.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class CMyPropertyPage9 : public CWizardPage {
public:
    static constexpr int kTemplateId = 118;

    explicit CMyPropertyPage9(const RegisterFolders &folders);

    void OnInitDialog() override;
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }

    const SchoolRequestAnswers &Answers() const { return answers_; }

private:
    SchoolRequestAnswers answers_;
};
