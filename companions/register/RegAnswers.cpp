/*
 * Gathers the wizard pages' answers into one RegAnswers and writes part of them to the INI file.
 * CopyWizardAnswers follows either the school or the home path and then adds the shared pages;
 * CopyPrintAnswers must come after it, because it replaces the school position's code with its
 * text. SaveRegistrationIni only reads the answers, so they must be filled before it runs and
 * cleared by ClearAnswers afterwards. Survey answers, comments, titles and inventory values are
 * not among the keys it writes.
 */
#include "companions/register/RegAnswers.h"

#include "companions/register/RegText.h"
#include "platform/ProfileFile.h"
#include "platform/WholeFile.h"

#include <system_error>
#include <utility>
#include <vector>

namespace {

// Covers the fields both paths fill from their purchaser page; the school's name and position are
// copied by the caller.
void CopyPurchaser(const PurchaserAnswers &page, RegAnswers &a) {
    a.FirstName = page.firstName;
    a.LastName = page.lastName;
    a.Address1 = page.address1;
    a.Address2 = page.address2;
    a.City = page.city;
    a.State = page.state;
    a.Zip = page.zip;
    a.AreaCode = page.areaCode;
    a.Phone = page.phone;
}

void CopyComment(const CommentAnswers &page, RegAnswers &a) {
    a.Comments = page.comments;
    a.DirectToGeneral = page.directToGeneral;
    a.DirectToCustomerService = page.directToCustomerService;
    a.DirectToTechnicalSupport = page.directToTechnicalSupport;
}

} // namespace

// The branch not taken leaves its fields alone, so a record filled before should be cleared first.
// Otherwise a home registration after a school one would keep the old SchoolName and Position.
void CopyWizardAnswers(const WizardAnswers &pages, RegAnswers &a) {
    a.SchoolVersion = pages.schoolVersion != 0 ? 1 : 0;
    a.SchoolUse = pages.schoolUse;
    if (pages.schoolUse != 0) {
        const PurchaserAnswers &p = pages.school;
        a.Position = p.positionCode;
        a.SchoolName = p.schoolName;
        CopyPurchaser(p, a);
        a.EMail = pages.internet.eMail;
        const SchoolSurveyAnswers &s = pages.schoolSurvey;
        a.GradePreschool = s.gradePreschool;
        a.GradeK2 = s.gradeK2;
        a.Grade3To5 = s.grade3To5;
        a.Grade6To8 = s.grade6To8;
        a.ProgramSpecialEducation = s.programSpecialEducation;
        a.ProgramChapterI = s.programChapterI;
        a.ProgramEsl = s.programEsl;
        a.ProgramHeadStart = s.programHeadStart;
        // Both surveys share the Heard fields under differing page names: retailStore here and
        // inStoreDisplay on the home page both fill HeardInStoreDisplay, and schoolPersonnel and
        // schoolTeacher both fill HeardSchool.
        a.HeardFriend = s.friendTold;
        a.HeardProductReview = s.productReview;
        a.HeardSchool = s.schoolPersonnel;
        a.HeardCatalog = s.tovaneCatalog;
        a.HeardSoftwareDealer = s.softwareDealer;
        a.HeardInStoreDisplay = s.retailStore;
        const SchoolRequestAnswers &r = pages.schoolRequests;
        CopyComment(r.comment, a);
        a.BrochureQuantity = r.brochureQuantity;
        a.RequestCatalog = r.requestCatalog;
        a.RequestSpecialNeedsCatalog = r.requestSpecialNeedsCatalog;
        a.RequestLicenseInfo = r.requestLicenseInfo;
        a.RequestParentBrochure = r.requestParentBrochure;
    } else {
        CopyPurchaser(pages.home, a);
        a.EMail = pages.internet.eMail;
        const ChildrenAnswers &c = pages.children;
        // The page holds names and birth dates in two parallel arrays, so index 0 in both is the
        // child stored as Child1 and BirthDate1.
        a.Child1 = c.names[0];
        a.Child2 = c.names[1];
        a.Child3 = c.names[2];
        a.Child4 = c.names[3];
        a.Child5 = c.names[4];
        a.BirthDate1 = c.birthDates[0];
        a.BirthDate2 = c.birthDates[1];
        a.BirthDate3 = c.birthDates[2];
        a.BirthDate4 = c.birthDates[3];
        a.BirthDate5 = c.birthDates[4];
        const HomeSurveyAnswers &h = pages.homeSurvey;
        a.HeardMailing = h.mailing;
        a.HeardMagazineAd = h.magazineAd;
        a.HeardProductReview = h.productReview;
        a.HeardInStoreDisplay = h.inStoreDisplay;
        a.HeardFriend = h.friendTold;
        a.HeardCatalog = h.catalog;
        a.HeardProductPackage = h.productPackage;
        a.HeardNewspaper = h.newspaper;
        a.HeardTradeShow = h.tradeShow;
        a.HeardSchool = h.schoolTeacher;
        CopyComment(h.comment, a);
    }

    a.ProductName = pages.titles.productName;
    // Appending means a second call on the same record would list the titles twice: two chosen
    // titles would become four entries.
    a.Titles.insert(a.Titles.end(), pages.titles.titles.begin(), pages.titles.titles.end());
    a.EMailOptIn = pages.internet.eMailOptIn;
    a.InternetAccess = pages.internet.internetAccess;
    const InventoryAnswers &inv = pages.inventory;
    a.Processor = inv.processor;
    a.PlatformCode = inv.platformCode;
    a.IncludeInventory = inv.includeInventory;
    // Processor and platform code are copied in either case; only these four values depend on the
    // purchaser's consent to the inventory.
    if (inv.includeInventory != 0) {
        a.DisplayResolution = inv.displayResolution;
        a.OperatingSystem = inv.operatingSystem;
        a.TotalRam = inv.totalRam;
        a.TotalDisk = inv.totalDisk;
    }
    a.DialingPrefix = pages.submit.dialingPrefix;
}

void CopyPrintAnswers(const WizardAnswers &pages, RegAnswers &a) {
    if (pages.schoolUse != 0) {
        a.CommentLines = pages.schoolRequests.comment.commentLines;
        // Overwrites the code CopyWizardAnswers put here. In the reverse order the code would win
        // and the text would be lost.
        a.Position = pages.school.positionText;
    } else {
        a.CommentLines = pages.homeSurvey.comment.commentLines;
    }
}

void ClearAnswers(RegAnswers &answers) {
    // Starting from an empty record means a newly added field is cleared by default; one that must
    // survive has to be carried over here.
    RegAnswers empty;
    empty.SchoolUse = answers.SchoolUse;
    empty.SchoolVersion = answers.SchoolVersion;
    empty.IncludeInventory = answers.IncludeInventory;
    // Moving is enough, because the old record is replaced on the next line.
    empty.DialingPrefix = std::move(answers.DialingPrefix);
    answers = std::move(empty);
}

bool SaveRegistrationIni(const RegAnswers &a, const RegistrationIniPaths &paths,
                         std::string &error) {
    error.clear();
    const std::filesystem::path &file = paths.tovaneIni;
    std::error_code ec;
    if (file.has_parent_path()) {
        // The error code is not looked at here: if the folder could not be made, the write below
        // fails and reports it.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // A file that is there but can't be read is never rewritten: the rewrite would lose it.
    std::string bytes;
    // The bytes read are not used. The call only tests whether the file can be read, and a status
    // other than unreadable lets the save go on.
    if (platform::ReadWholeFile(file, platform::ProfileFile::kMaxFileBytes, bytes) ==
        platform::ReadStatus::unreadable) {
        error = "Cannot read " + file.string() + "; the registration was not saved to it.";
        return false;
    }

    // The pointers refer to strings inside the caller's record, which must stay unchanged until
    // the entries are built. CWizardPage::ReadRegistration looks up this section by key, so a
    // renamed key would no longer be found under its old name. Position holds the code or, once
    // CopyPrintAnswers has run, the text.
    const std::pair<const char *, const std::string *> registration[] = {
        {"First Name", &a.FirstName},
        {"Last Name", &a.LastName},
        {"Address1", &a.Address1},
        {"Address2", &a.Address2},
        {"City", &a.City},
        {"State", &a.State},
        {"ZIP", &a.Zip},
        {"Area Code", &a.AreaCode},
        {"Phone", &a.Phone},
        {"E-Mail", &a.EMail},
        {"Child1", &a.Child1},
        {"Child2", &a.Child2},
        {"Child3", &a.Child3},
        {"Child4", &a.Child4},
        {"Child5", &a.Child5},
        {"BDay1", &a.BirthDate1},
        {"BDay2", &a.BirthDate2},
        {"BDay3", &a.BirthDate3},
        {"BDay4", &a.BirthDate4},
        {"BDay5", &a.BirthDate5},
        {"Position", &a.Position},
        {"School Name", &a.SchoolName},
        {"Product Name", &a.ProductName},
    };
    // Same form as in the service's INI file: "9" becomes "9,", and an empty prefix gets no comma.
    const std::string prefix = a.DialingPrefix.empty() ? "" : a.DialingPrefix + ",";
    const std::pair<const char *, std::string> system[] = {
        {"Dialing Prefix", prefix},
        {"CurrentDir", paths.currentDir.string()},
        {"SystemDir", paths.systemDir.string()},
        {"IniPath", paths.iniPath.string()},
        {"RegDataDir", paths.regDataDir.string()},
        {"RegDataFile", paths.regDataFile.string()},
    };

    // All in one rewrite: a crash midway leaves the old answers or the new ones, never a mix.
    std::vector<platform::ProfileFile::Entry> entries;
    // Empty answers are passed on too, as empty values, so that an earlier registration's Address2
    // or Child3 does not remain beside the new answers.
    for (const auto &[key, value] : registration) {
        entries.push_back({"Registration", key, reg::BlankControls(*value)});
    }
    for (const auto &[key, value] : system) {
        entries.push_back({"System", key, reg::BlankControls(value)});
    }
    // The error text is set only on failure; on success it stays empty from the clear at the
    // start.
    if (!platform::ProfileFile(file).WriteStrings(entries)) {
        error = "Cannot write " + file.string() + "; the registration was not saved to it.";
        return false;
    }
    return true;
}
