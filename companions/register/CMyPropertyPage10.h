#pragma once
// Page 10 of the wizard: the system inventory, gathered once when the page is first shown, and
// whether to send it. The gathered figures are kept apart from the answers, so "&No" empties
// the answers and a later "&Yes" fills them again.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"

class InventorySource;
class CMyPropertyPage10 : public CWizardPage {
public:
    static constexpr int kTemplateId = 119;

    explicit CMyPropertyPage10(const RegisterFolders &folders);

    void OnInitDialog() override;
    int OnWizardNext() override;
    void ResetAnswers() override;

    // Where the inventory is read; the running machine when null. Must outlive the page.
    void SetInventorySource(const InventorySource *source) { source_ = source; }
    const InventoryAnswers &Answers() const { return answers_; }
    // The RAM and disk figures in megabytes of 1,024,000 bytes, as shown.
    const std::string &RamNumber() const { return ramNumber_; }
    const std::string &DiskNumber() const { return diskNumber_; }
    // Where the inventory list draws every row's value, from the row's left edge.
    int ValueColumn() const;

private:
    const InventorySource *source_ = nullptr;
    InventoryAnswers probed_; // what the probes gave
    InventoryAnswers answers_;
    std::string ramNumber_;
    std::string diskNumber_;
};
