/*
 * Adds a school name, a school address and a list of positions to the shared purchaser page. The
 * base page fills and reads the line edits and its methods run first, so when it refuses Next the
 * position answers stay as they were.
 */
#include "companions/register/CMyPropertyPage3.h"

#include "companions/register/RegisterFolders.h"
#include "companions/register/WizardStrings.h"
#include "platform/ProfileFile.h"

#include <QComboBox>

namespace {

// Between the names and the rest of the address; the position is read last.
const PurchaserField kOwnFields[] = {
    {1009, "School Name", 35, 36, &PurchaserAnswers::schoolName, 0},
    {1002, "Address1", 30, 31, &PurchaserAnswers::address1, reg::kStrNeedSchoolAddress},
};

constexpr int kPositionList = 1020;

} // namespace

CMyPropertyPage3::CMyPropertyPage3(const RegisterFolders &folders)
    : CPurchaserPage(kTemplateId, folders, kOwnFields) {}

void CMyPropertyPage3::OnInitDialog() {
    CPurchaserPage::OnInitDialog();
    auto *positions = Item<QComboBox>(kPositionList);
    const int32_t stored =
        platform::ProfileFile(folders_.TovaneIniPath()).GetInt("Registration", "Position", 0);
    // A missing key reads as 0 and picks the first entry. A stored 12 in a list of ten picks
    // nothing, since -1 clears the selection.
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
        // Index 3 becomes "03" and index 12 stays "12".
        answers_.positionCode = (index < 10 ? "0" : "") + std::to_string(index);
        answers_.positionText = positions->currentText().toStdString();
    } else {
        answers_.positionCode.clear();
        answers_.positionText.clear();
    }
    return 0;
}
