#include "companions/register/CMyPropertyPage2.h"

#include "companions/register/WizardStrings.h"

namespace {

// Between the names and the rest of the address.
const PurchaserField kOwnFields[] = {
    {1002, "Address1", 30, 31, &PurchaserAnswers::address1, reg::kStrNeedHomeAddress},
};

} // namespace

CMyPropertyPage2::CMyPropertyPage2(const RegisterFolders &folders)
    : CPurchaserPage(kTemplateId, folders, kOwnFields) {}
