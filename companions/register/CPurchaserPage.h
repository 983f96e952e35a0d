#pragma once
// What pages 2 and 3 of the wizard share: the purchaser's single-line fields, each limited to
// its length and prefilled from Tovane.ini [Registration] when the page is first shown, and read
// back in table order by Next, which stops at the first required field left empty.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct PurchaserField {
    int id;
    const char *key; // Tovane.ini [Registration]
    int limit;       // characters that can be typed
    size_t buffer;   // characters read from Tovane.ini, the terminating zero counted
    std::string PurchaserAnswers::*answer;
    uint32_t required; // the message when empty; 0 when optional
};

class CPurchaserPage : public CWizardPage {
public:
    void OnInitDialog() override;
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }

    const PurchaserAnswers &Answers() const { return answers_; }

protected:
    CPurchaserPage(int templateId, const RegisterFolders &folders,
                   std::span<const PurchaserField> fields);

    PurchaserAnswers answers_;

private:
    std::span<const PurchaserField> fields_;
};
