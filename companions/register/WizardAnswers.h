#pragma once
// What the wizard's pages collected, as plain data: the pages fill these, and RegAnswers takes
// what it needs from them after Finish (CopyWizardAnswers). Keeping the copy rules on plain
// structs lets them be checked without a window. Every text answer is UTF-8, empty when not
// answered; a check box is "1" when ticked and empty otherwise.

#include <array>
#include <string>
#include <vector>

// Pages 2 (home) and 3 (school): the purchaser. Page 2 leaves the school fields empty.
struct PurchaserAnswers {
    std::string firstName;
    std::string lastName;
    std::string schoolName;
    std::string positionCode; // the list index as at least two digits: "00" .. "09", "10"
    std::string positionText; // the chosen position's text
    std::string address1;
    std::string address2;
    std::string city;
    std::string state;
    std::string zip;
    std::string areaCode;
    std::string phone;
};

// Page 4: up to five children (home only).
struct ChildrenAnswers {
    std::array<std::string, 5> names;
    std::array<std::string, 5> birthDates; // as typed
};

// Page 5: the product being registered and the further titles chosen, in list order.
struct TitlesAnswers {
    std::string productName;
    std::vector<std::string> titles;
};

// Page 6: internet access and news by e-mail.
struct InternetAnswers {
    std::string internetAccess; // "1" or "0"
    std::string eMail;
    std::string eMailOptIn; // "1" or "0"
};

// The comment box of pages 7 and 9 and its three direct-to boxes.
struct CommentAnswers {
    std::string comments;                  // the lines joined, without TABs
    std::vector<std::string> commentLines; // one entry per line, for the printed form
    std::string directToGeneral;           // "G" or empty
    std::string directToCustomerService;   // "C" or empty
    std::string directToTechnicalSupport;  // "T" or empty
};

// Page 7: the home survey.
struct HomeSurveyAnswers {
    std::string mailing;
    std::string magazineAd;
    std::string productReview;
    std::string inStoreDisplay;
    std::string friendTold;
    std::string catalog;
    std::string productPackage;
    std::string newspaper;
    std::string tradeShow;
    std::string schoolTeacher;
    CommentAnswers comment;
};

// Page 8: the school survey.
struct SchoolSurveyAnswers {
    std::string friendTold;
    std::string productReview;
    std::string schoolPersonnel;
    std::string tovaneCatalog;
    std::string softwareDealer;
    std::string retailStore;
    std::string gradePreschool;
    std::string gradeK2;
    std::string grade3To5;
    std::string grade6To8;
    std::string programSpecialEducation;
    std::string programChapterI;
    std::string programEsl;
    std::string programHeadStart;
};

// Page 9: the school's information requests.
struct SchoolRequestAnswers {
    std::string requestCatalog;
    std::string requestSpecialNeedsCatalog;
    std::string requestLicenseInfo;
    std::string requestParentBrochure;
    std::string brochureQuantity;
    CommentAnswers comment;
};

// Page 10: the system inventory as shown, and whether to send it.
struct InventoryAnswers {
    std::string processor;
    std::string displayResolution;
    std::string platformCode;
    std::string operatingSystem;
    std::string totalRam;
    std::string totalDisk;
    int includeInventory = 1;
};

// Page 11: the dial-out prefix and how to register.
struct SubmitAnswers {
    int print = 0; // 1 print the form, 0 send by modem
    std::string dialingPrefix;
};

// The sheet's two flags and every page's answers.
struct WizardAnswers {
    int schoolUse = 0;
    int schoolVersion = 0;
    PurchaserAnswers home;   // page 2
    PurchaserAnswers school; // page 3
    ChildrenAnswers children;
    TitlesAnswers titles;
    InternetAnswers internet;
    HomeSurveyAnswers homeSurvey;
    SchoolSurveyAnswers schoolSurvey;
    SchoolRequestAnswers schoolRequests;
    InventoryAnswers inventory;
    SubmitAnswers submit;
};
