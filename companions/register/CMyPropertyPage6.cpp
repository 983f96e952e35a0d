/*
 * Asks about internet access and e-mail news, and ties the address edit to the news choice: 1056
 * enables it and 1058 disables it. Initialisation sets the default choices, activation words the
 * question for home or school, and Next stores the answers or refuses an empty address.
 */
#include "companions/register/CMyPropertyPage6.h"

#include "companions/register/CMyPropertySheet.h"
#include "companions/register/WizardStrings.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kEMailEdit = 1024;
constexpr int kEMailLimit = 50;

} // namespace

CMyPropertyPage6::CMyPropertyPage6(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {
    connect(Item<QAbstractButton>(1058), &QAbstractButton::clicked, this,
            [this] { Control(kEMailEdit)->setEnabled(false); });
    connect(Item<QAbstractButton>(1056), &QAbstractButton::clicked, this,
            [this] { Control(kEMailEdit)->setEnabled(true); });
}

void CMyPropertyPage6::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
    SetChecked(1053, true);
    SetChecked(1056, true);
    // Qt raises clicked for a press, not for a check state set from code, so the edit is enabled
    // explicitly.
    Control(kEMailEdit)->setEnabled(true);
    LimitText(*Item<QLineEdit>(kEMailEdit), kEMailLimit);
    SetLineText(kEMailEdit, ReadRegistration("E-Mail", kEMailLimit + 1));
}

void CMyPropertyPage6::OnSetActive() {
    // Read at activation because the flag can change when the purchaser goes back. Without a sheet
    // the home wording is used.
    const bool school = sheet_ != nullptr && sheet_->SchoolUse() == 1;
    Item<QLabel>(1108)->setText(school ? "Do you have Internet access from your school?"
                                       : "Do you have Internet access from home?");
}

int CMyPropertyPage6::OnWizardNext() {
    answers_.internetAccess = IsChecked(1053) ? "1" : "0";
    if (IsChecked(1056)) {
        answers_.eMail = LineText(kEMailEdit);
        // A refusal leaves before the opt-in is set; the internet answer is already stored.
        if (answers_.eMail.empty()) {
            return RefuseNext(static_cast<int>(reg::kStrNeedEMail), kEMailEdit);
        }
        answers_.eMailOptIn = "1";
    } else if (IsChecked(1058)) {
        answers_.eMailOptIn = "0";
    }
    return 0;
}
