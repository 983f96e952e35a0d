#include "companions/register/CMyPropertyPage3.h"

#include "companions/register/RegisterFolders.h"
#include "companions/register/WizardStrings.h"
#include "platform/ProfileFile.h"

#include <QComboBox>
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

// In the order Next reads them; the position comes last.
const Field kFields[] = {
    {1005, "First Name", 20, 21, &PurchaserAnswers::firstName, reg::kStrNeedFirstName},
    {1007, "Last Name", 20, 21, &PurchaserAnswers::lastName, reg::kStrNeedLastName},
    {1009, "School Name", 35, 36, &PurchaserAnswers::schoolName, 0},
    {1002, "Address1", 30, 31, &PurchaserAnswers::address1, reg::kStrNeedSchoolAddress},
    {1004, "Address2", 30, 31, &PurchaserAnswers::address2, 0},
    {1006, "City", 20, 21, &PurchaserAnswers::city, reg::kStrNeedCity},
    {1008, "State", 2, 3, &PurchaserAnswers::state, reg::kStrNeedState},
    {1014, "Zip", 11, 12, &PurchaserAnswers::zip, reg::kStrNeedZip},
    {1107, "Area Code", 3, 4, &PurchaserAnswers::areaCode, 0},
    {1018, "Phone", 13, 16, &PurchaserAnswers::phone, 0},
};

constexpr int kPositionList = 1020;

} // namespace

CMyPropertyPage3::CMyPropertyPage3(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {}

void CMyPropertyPage3::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
    for (const Field &field : kFields) {
        LimitText(*Item<QLineEdit>(field.id), field.limit);
        SetLineText(field.id, ReadRegistration(field.key, field.buffer));
    }
    auto *positions = Item<QComboBox>(kPositionList);
    const int32_t stored =
        platform::ProfileFile(folders_.TovaneIniPath()).GetInt("Registration", "Position", 0);
    positions->setCurrentIndex(stored >= 0 && stored < positions->count() ? stored : -1);
}

int CMyPropertyPage3::OnWizardNext() {
    for (const Field &field : kFields) {
        answers_.*field.answer = LineText(field.id);
        if (field.required != 0 && (answers_.*field.answer).empty()) {
            return RefuseNext(static_cast<int>(field.required), field.id);
        }
    }
    // With no position chosen (a stored value outside the list) both stay empty.
    const auto *positions = Item<QComboBox>(kPositionList);
    const int index = positions->currentIndex();
    if (index >= 0) {
        answers_.positionCode = (index < 10 ? "0" : "") + std::to_string(index);
        answers_.positionText = positions->currentText().toStdString();
    } else {
        answers_.positionCode.clear();
        answers_.positionText.clear();
    }
    return 0;
}
