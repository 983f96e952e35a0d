/*
 * Fills five rows of name and birthdate edits from the stored registration and copies them into
 * the answers on Next, which accepts whatever is there. One table drives both directions.
 */
#include "companions/register/CMyPropertyPage4.h"

#include <QLineEdit>

namespace {

struct Row {
    int nameId;
    int birthDateId;
    const char *nameKey;
    const char *birthDateKey;
};

// A row's position here is also its index in names and birthDates, so reordering rows moves the
// answers.
const Row kRows[] = {
    {1015, 1016, "Child1", "BDay1"}, {1010, 1031, "Child2", "BDay2"},
    {1011, 1034, "Child3", "BDay3"}, {1012, 1036, "Child4", "BDay4"},
    {1013, 1037, "Child5", "BDay5"},
};

constexpr int kNameLimit = 20;
constexpr int kBirthDateLimit = 8;

} // namespace

CMyPropertyPage4::CMyPropertyPage4(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {}

void CMyPropertyPage4::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
    for (const Row &row : kRows) {
        // The size counts a terminating zero: 21 lets through the 20 characters the edit accepts.
        SetLineText(row.nameId, ReadRegistration(row.nameKey, kNameLimit + 1));
        SetLineText(row.birthDateId, ReadRegistration(row.birthDateKey, kBirthDateLimit + 1));
        LimitText(*Item<QLineEdit>(row.nameId), kNameLimit);
        LimitText(*Item<QLineEdit>(row.birthDateId), kBirthDateLimit);
    }
}

int CMyPropertyPage4::OnWizardNext() {
    for (size_t i = 0; i < std::size(kRows); ++i) {
        answers_.names[i] = LineText(kRows[i].nameId);
        answers_.birthDates[i] = LineText(kRows[i].birthDateId);
    }
    return 0;
}
