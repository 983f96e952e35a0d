/*
 * Turns ten survey boxes, a comment and three comment destinations into answers when Next is
 * pressed, and does not refuse. A table of control ids and member pointers lets one loop store the
 * survey answers.
 */
#include "companions/register/CMyPropertyPage7.h"

#include <QPlainTextEdit>

namespace {

constexpr int kCommentBox = 1019;
constexpr int kCommentLimit = 999;

struct Box {
    int id;
    std::string HomeSurveyAnswers::*answer;
};

// The ids are not in sequence, so each pairing matters: swapping two ids would file a tick under
// the wrong source without any error.
const Box kBoxes[] = {
    {1091, &HomeSurveyAnswers::mailing},        {1097, &HomeSurveyAnswers::magazineAd},
    {1093, &HomeSurveyAnswers::productReview},  {1094, &HomeSurveyAnswers::inStoreDisplay},
    {1095, &HomeSurveyAnswers::friendTold},     {1096, &HomeSurveyAnswers::catalog},
    {1092, &HomeSurveyAnswers::productPackage}, {1098, &HomeSurveyAnswers::newspaper},
    {1068, &HomeSurveyAnswers::tradeShow},      {1088, &HomeSurveyAnswers::schoolTeacher},
};

} // namespace

CMyPropertyPage7::CMyPropertyPage7(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {
    LimitText(*Item<QPlainTextEdit>(kCommentBox), kCommentLimit);
}

void CMyPropertyPage7::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
}

int CMyPropertyPage7::OnWizardNext() {
    for (const Box &box : kBoxes) {
        answers_.*box.answer = CheckAnswer(box.id);
    }
    CollectComments(*Item<QPlainTextEdit>(kCommentBox), answers_.comment);
    // Each destination is tested by itself: with 1089 alone ticked the three become "", "C" and
    // "".
    answers_.comment.directToGeneral = IsChecked(1046) ? "G" : "";
    answers_.comment.directToCustomerService = IsChecked(1089) ? "C" : "";
    answers_.comment.directToTechnicalSupport = IsChecked(1090) ? "T" : "";
    return 0;
}
