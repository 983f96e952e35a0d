#include "companions/register/CPurchaserPage.h"

#include <QLineEdit>

CPurchaserPage::CPurchaserPage(int templateId, const RegisterFolders &folders,
                               std::span<const PurchaserField> fields)
    : CWizardPage(templateId, folders), fields_(fields) {}

void CPurchaserPage::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
    for (const PurchaserField &field : fields_) {
        LimitText(*Item<QLineEdit>(field.id), field.limit);
        SetLineText(field.id, ReadRegistration(field.key, field.buffer));
    }
}

int CPurchaserPage::OnWizardNext() {
    for (const PurchaserField &field : fields_) {
        answers_.*field.answer = LineText(field.id);
        if (field.required != 0 && (answers_.*field.answer).empty()) {
            return RefuseNext(static_cast<int>(field.required), field.id);
        }
    }
    return 0;
}
