#pragma once
// Page 5 of the wizard: further titles to register, from register.dat [Titles]. The title that
// begins with the product being registered (in any case) is chosen at the start; a click
// toggles a title.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class CMyPropertyPage5 : public CWizardPage {
public:
    static constexpr int kTemplateId = 112;

    explicit CMyPropertyPage5(const RegisterFolders &folders);

    // Read at most this many titles, whatever register.dat claims.
    static constexpr int kMaxTitles = 999;

    void OnInitDialog() override;
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }

    // Set by the main dialog before the run; survives the page's initialisation.
    void SetProductName(const std::string &name) { answers_.productName = name; }
    const TitlesAnswers &Answers() const { return answers_; }

private:
    TitlesAnswers answers_;
};
