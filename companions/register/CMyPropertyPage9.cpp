/*
 * Collects the school's requests for material, a brochure quantity, a comment and its
 * destinations. The quantity edit follows the brochure box while the page is shown, and Next
 * stores a quantity just when that box is ticked.
 */
#include "companions/register/CMyPropertyPage9.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr int kBrochure = 1102;
constexpr int kQuantity = 1104;
constexpr int kQuantityLimit = 2;
constexpr int kCommentBox = 1019;
constexpr int kCommentLimit = 999;

} // namespace

CMyPropertyPage9::CMyPropertyPage9(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {
    LimitText(*Item<QPlainTextEdit>(kCommentBox), kCommentLimit);
    connect(Item<QAbstractButton>(kBrochure), &QAbstractButton::toggled, this,
            [this](bool ticked) { Control(kQuantity)->setEnabled(ticked); });
}

void CMyPropertyPage9::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
    LimitText(*Item<QLineEdit>(kQuantity), kQuantityLimit);
    // The toggled signal reports changes alone, so the starting state has to be set here.
    Control(kQuantity)->setEnabled(IsChecked(kBrochure));
}

int CMyPropertyPage9::OnWizardNext() {
    answers_.requestCatalog = CheckAnswer(1099);
    answers_.requestSpecialNeedsCatalog = CheckAnswer(1100);
    answers_.requestLicenseInfo = CheckAnswer(1101);
    if (IsChecked(kBrochure)) {
        answers_.requestParentBrochure = "1";
        // Kept as typed, at most two characters; an empty quantity is accepted.
        answers_.brochureQuantity = LineText(kQuantity);
    } else {
        // Drops a quantity stored by an earlier Next if the brochure has since been unticked.
        answers_.requestParentBrochure.clear();
        answers_.brochureQuantity.clear();
    }
    CollectComments(*Item<QPlainTextEdit>(kCommentBox), answers_.comment);
    // The general box is 1047 here, not 1046 as on page 7.
    answers_.comment.directToGeneral = IsChecked(1047) ? "G" : "";
    answers_.comment.directToCustomerService = IsChecked(1089) ? "C" : "";
    answers_.comment.directToTechnicalSupport = IsChecked(1090) ? "T" : "";
    return 0;
}
