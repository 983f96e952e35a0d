#include "companions/register/CMyPropertyPage3.h"

#include "companions/register/RegisterFolders.h"
#include "companions/register/WizardStrings.h"
#include "platform/ProfileFile.h"

#include <QComboBox>

namespace {

// In the order Next reads them; the position comes last.
const PurchaserField kFields[] = {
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
    : CPurchaserPage(kTemplateId, folders, kFields) {}

void CMyPropertyPage3::OnInitDialog() {
    CPurchaserPage::OnInitDialog();
    auto *positions = Item<QComboBox>(kPositionList);
    const int32_t stored =
        platform::ProfileFile(folders_.TovaneIniPath()).GetInt("Registration", "Position", 0);
    positions->setCurrentIndex(stored >= 0 && stored < positions->count() ? stored : -1);
}

int CMyPropertyPage3::OnWizardNext() {
    if (const int refused = CPurchaserPage::OnWizardNext(); refused != 0) {
        return refused;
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
