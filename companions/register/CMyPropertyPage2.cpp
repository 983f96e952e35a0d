#include "companions/register/CMyPropertyPage2.h"

#include "companions/register/WizardStrings.h"

#include <QLineEdit>

namespace {

struct Field {
    int id;
    const char *key; // Tovane.ini [Registration]
    int limit;       // characters that can be typed
    size_t buffer;   // characters read from Tovane.ini, the terminating zero counted
    std::string PurchaserAnswers::*answer;
    uint32_t required; // the message when empty; 0 when optional
};

// In the order Next reads them.
const Field kFields[] = {
    {1005, "First Name", 20, 21, &PurchaserAnswers::firstName, reg::kStrNeedFirstName},
    {1007, "Last Name", 20, 21, &PurchaserAnswers::lastName, reg::kStrNeedLastName},
    {1002, "Address1", 30, 31, &PurchaserAnswers::address1, reg::kStrNeedHomeAddress},
    {1004, "Address2", 30, 31, &PurchaserAnswers::address2, 0},
    {1006, "City", 20, 21, &PurchaserAnswers::city, reg::kStrNeedCity},
    {1008, "State", 2, 3, &PurchaserAnswers::state, reg::kStrNeedState},
    {1014, "Zip", 11, 12, &PurchaserAnswers::zip, reg::kStrNeedZip},
    {1107, "Area Code", 3, 4, &PurchaserAnswers::areaCode, 0},
    {1018, "Phone", 13, 16, &PurchaserAnswers::phone, 0},
};

} // namespace

CMyPropertyPage2::CMyPropertyPage2(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {}

void CMyPropertyPage2::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
    for (const Field &field : kFields) {
        LimitText(*Item<QLineEdit>(field.id), field.limit);
        SetLineText(field.id, ReadRegistration(field.key, field.buffer));
    }
}

int CMyPropertyPage2::OnWizardNext() {
    for (const Field &field : kFields) {
        answers_.*field.answer = LineText(field.id);
        if (field.required != 0 && (answers_.*field.answer).empty()) {
            return RefuseNext(static_cast<int>(field.required), field.id);
        }
    }
    return 0;
}
