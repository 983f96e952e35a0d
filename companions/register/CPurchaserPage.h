#pragma once
// What pages 2 and 3 of the wizard share: the purchaser's single-line fields, each limited to
// its length and prefilled from Tovane.ini [Registration] when the page is first shown, and read
// back in order by Next, which stops at the first required field left empty.

#include "companions/register/CWizardPage.h"
#include "companions/register/WizardAnswers.h"
#include "companions/register/WizardStrings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct PurchaserField {
    int id;
    const char *key; // Tovane.ini [Registration]
    int limit;       // characters that can be typed
    size_t buffer;   // characters read from Tovane.ini, the terminating zero counted
    std::string PurchaserAnswers::*answer;
    uint32_t required; // the message when empty; 0 when optional
};

// Both pages start with the names and end with the rest of the address and the phone; each page
// gives the fields between.
inline constexpr std::array<PurchaserField, 2> kPurchaserNameFields = {{
    {1005, "First Name", 20, 21, &PurchaserAnswers::firstName, reg::kStrNeedFirstName},
    {1007, "Last Name", 20, 21, &PurchaserAnswers::lastName, reg::kStrNeedLastName},
}};
inline constexpr std::array<PurchaserField, 6> kPurchaserAddressFields = {{
    {1004, "Address2", 30, 31, &PurchaserAnswers::address2, 0},
    {1006, "City", 20, 21, &PurchaserAnswers::city, reg::kStrNeedCity},
    {1008, "State", 2, 3, &PurchaserAnswers::state, reg::kStrNeedState},
    {1014, "Zip", 11, 12, &PurchaserAnswers::zip, reg::kStrNeedZip},
    {1107, "Area Code", 3, 4, &PurchaserAnswers::areaCode, 0},
    {1018, "Phone", 13, 16, &PurchaserAnswers::phone, 0},
}};

class CPurchaserPage : public CWizardPage {
public:
    void OnInitDialog() override;
    int OnWizardNext() override;
    void ResetAnswers() override { answers_ = {}; }

    const PurchaserAnswers &Answers() const { return answers_; }

protected:
    // `ownFields` stand between the names and the rest of the address.
    CPurchaserPage(int templateId, const RegisterFolders &folders,
                   std::span<const PurchaserField> ownFields);

    PurchaserAnswers answers_;

private:
    // The fields in the order Next reads them.
    std::array<std::span<const PurchaserField>, 3> Fields() const {
        return {kPurchaserNameFields, ownFields_, kPurchaserAddressFields};
    }

    std::span<const PurchaserField> ownFields_;
};
