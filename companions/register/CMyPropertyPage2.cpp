#include "companions/register/CMyPropertyPage2.h"

#include "companions/register/WizardStrings.h"

namespace {

// In the order Next reads them.
const PurchaserField kFields[] = {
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
    : CPurchaserPage(kTemplateId, folders, kFields) {}
