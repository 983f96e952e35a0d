/*
 * Runs the purchaser's line edits from field tables: initialisation limits and fills them, and
 * Next reads them back in the same order. Adding a field takes a table row and a member for its
 * answer.
 */
#include "companions/register/CPurchaserPage.h"

#include <QLineEdit>

CPurchaserPage::CPurchaserPage(int templateId, const RegisterFolders &folders,
                               std::span<const PurchaserField> ownFields)
    : CWizardPage(templateId, folders), ownFields_(ownFields) {}

void CPurchaserPage::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
    for (const std::span<const PurchaserField> run : Fields()) {
        for (const PurchaserField &field : run) {
            LimitText(*Item<QLineEdit>(field.id), field.limit);
            SetLineText(field.id, ReadRegistration(field.key, field.buffer));
        }
    }
}

int CPurchaserPage::OnWizardNext() {
    for (const std::span<const PurchaserField> run : Fields()) {
        for (const PurchaserField &field : run) {
            // Stored before the check, so a refused Next has updated the answers up to the empty
            // field and left later ones alone.
            answers_.*field.answer = LineText(field.id);
            if (field.required != 0 && (answers_.*field.answer).empty()) {
                return RefuseNext(static_cast<int>(field.required), field.id);
            }
        }
    }
    return 0;
}
