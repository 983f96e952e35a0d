#pragma once
// Everything the purchaser answered in one registration, and the three things done with it
// besides building the record: filling it from the wizard's pages, saving it to "Tovane.ini" and
// emptying it again.
//
// Text fields hold UTF-8 as typed; a check box holds "1" or is empty. The record (see
// RegistrationRecord.h) and Tovane.ini both blank control characters on the way out, so a TAB or
// a line break pasted into an answer can neither shift the record's fields nor stop a key from
// being saved.

#include "companions/register/WizardAnswers.h"

#include <filesystem>
#include <string>
#include <vector>

struct RegAnswers {
    int SchoolUse = 0;        // 1 school, 0 home
    int SchoolVersion = 0;    // 1 school version, 0 consumer version
    int IncludeInventory = 0; // 1 the inventory goes with the registration

    std::string FirstName, LastName, SchoolName;
    std::string Position; // the two-digit code; the position's text on the print path
    std::string Address1, Address2, City, State, Zip, AreaCode, Phone;
    std::string EMail, InternetAccess, EMailOptIn;
    std::string Child1, Child2, Child3, Child4, Child5;
    std::string BirthDate1, BirthDate2, BirthDate3, BirthDate4, BirthDate5;

    std::string HeardMailing, HeardMagazineAd, HeardProductReview, HeardInStoreDisplay, HeardFriend,
        HeardCatalog, HeardProductPackage, HeardNewspaper, HeardTradeShow, HeardSchool,
        HeardSoftwareDealer;
    std::string GradePreschool, GradeK2, Grade3To5, Grade6To8;
    std::string ProgramSpecialEducation, ProgramChapterI, ProgramEsl, ProgramHeadStart;
    std::string RequestCatalog, RequestSpecialNeedsCatalog, RequestLicenseInfo,
        RequestParentBrochure;
    std::string BrochureQuantity;

    std::string Comments;
    std::string DirectToGeneral, DirectToCustomerService, DirectToTechnicalSupport;
    std::vector<std::string> CommentLines; // the print path only

    std::string Processor, PlatformCode;
    std::string DisplayResolution, OperatingSystem, TotalRam, TotalDisk;
    std::string Reserved1, Reserved2, Reserved3; // always empty: places kept in the record

    std::string DialingPrefix;
    std::string ProductName;
    std::vector<std::string> Titles;
};

// Fills the answers from the pages after Finish: the school pages on the school path, the home
// pages on the home path, and from the pages both paths share. Fields no rule names keep their
// value (empty in a fresh record); chosen titles are appended to `Titles`.
void CopyWizardAnswers(const WizardAnswers &pages, RegAnswers &answers);

// The print path's extra step: the comment lines of the page that took the comments and, for a
// school, the position's text in place of its code.
void CopyPrintAnswers(const WizardAnswers &pages, RegAnswers &answers);

// Empties every text field but `DialingPrefix`, and both lists; the three flags stay.
void ClearAnswers(RegAnswers &answers);

// The paths "Tovane.ini" keeps beside the answers, under [System].
struct RegistrationIniPaths {
    std::filesystem::path tovaneIni;   // the file written
    std::filesystem::path currentDir;  // "CurrentDir": register's own folder
    std::filesystem::path systemDir;   // "SystemDir": the folder that holds Tovane.ini
    std::filesystem::path iniPath;     // "IniPath": the modem library's pipeline.ini
    std::filesystem::path regDataDir;  // "RegDataDir": the folder of the record file
    std::filesystem::path regDataFile; // "RegDataFile": the record file; empty when printed
};

// Writes the answers' [Registration] keys and the [System] keys to Tovane.ini, in their fixed
// order and in one rewrite of the file, making its folder when needed. Other sections and keys
// of the file are kept. False, with a message naming the file in `error` and the file
// unchanged, when the file can't be read or written.
bool SaveRegistrationIni(const RegAnswers &answers, const RegistrationIniPaths &paths,
                         std::string &error);
