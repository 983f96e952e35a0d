#pragma once
// Page 2 of the wizard (home path): the purchaser's name, address and phone, prefilled from
// Tovane.ini. First and last name, address, city, state and ZIP are required.

#include "companions/register/CPurchaserPage.h"

class CMyPropertyPage2 : public CPurchaserPage {
public:
    static constexpr int kTemplateId = 106;

    explicit CMyPropertyPage2(const RegisterFolders &folders);
};
