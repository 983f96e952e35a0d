/*
 * Keeps a choice between two buttons and a dialling prefix, whose box is enabled by button 1074
 * and disabled by 1075.
 */
#include "companions/register/CMyPropertyPage11.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

constexpr int kPrefixEdit = 1073;
constexpr int kPrefixLimit = 5;

} // namespace

CMyPropertyPage11::CMyPropertyPage11(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {
    connect(Item<QAbstractButton>(1074), &QAbstractButton::clicked, this,
            [this] { Control(kPrefixEdit)->setEnabled(true); });
    connect(Item<QAbstractButton>(1075), &QAbstractButton::clicked, this,
            [this] { Control(kPrefixEdit)->setEnabled(false); });
}

void CMyPropertyPage11::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
    SetChecked(1074, true);
    // Checking a button from code doesn't emit clicked, so the box is enabled here to match.
    Control(kPrefixEdit)->setEnabled(true);
    LimitText(*Item<QLineEdit>(kPrefixEdit), kPrefixLimit, "0123456789*#,");
}

int CMyPropertyPage11::OnWizardNext() {
    answers_.print = IsChecked(1075) ? 1 : 0;
    // Read even when the box is disabled, so a prefix typed before 1075 was chosen stays in the
    // answers.
    answers_.dialingPrefix = LineText(kPrefixEdit);
    return 1;
}
