/*
 * Stores fourteen survey boxes as answers on Next, through a table that pairs each control id with
 * the string it fills.
 */
#include "companions/register/CMyPropertyPage8.h"

namespace {

struct Box {
    int id;
    std::string SchoolSurveyAnswers::*answer;
};

// Ids have meaning within this page: 1046 is a grade level here but a comment destination on page
// 7, so the two tables can't be merged.
const Box kBoxes[] = {
    {1095, &SchoolSurveyAnswers::friendTold},
    {1093, &SchoolSurveyAnswers::productReview},
    {1088, &SchoolSurveyAnswers::schoolPersonnel},
    {1096, &SchoolSurveyAnswers::tovaneCatalog},
    {1105, &SchoolSurveyAnswers::softwareDealer},
    {1106, &SchoolSurveyAnswers::retailStore},
    {1046, &SchoolSurveyAnswers::gradePreschool},
    {1048, &SchoolSurveyAnswers::gradeK2},
    {1050, &SchoolSurveyAnswers::grade3To5},
    {1052, &SchoolSurveyAnswers::grade6To8},
    {1054, &SchoolSurveyAnswers::programSpecialEducation},
    {1059, &SchoolSurveyAnswers::programChapterI},
    {1057, &SchoolSurveyAnswers::programEsl},
    {1060, &SchoolSurveyAnswers::programHeadStart},
};

} // namespace

CMyPropertyPage8::CMyPropertyPage8(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {}

void CMyPropertyPage8::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
}

int CMyPropertyPage8::OnWizardNext() {
    for (const Box &box : kBoxes) {
        // Written for ticked and unticked boxes alike, so a second Next replaces the earlier
        // answer.
        answers_.*box.answer = CheckAnswer(box.id);
    }
    return 0;
}
