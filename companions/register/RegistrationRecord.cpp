/*
 * Turns the collected answers into one flat record and stores a finished record on disk. While
 * building, each value goes through one helper that converts it and adds the terminator, phone
 * numbers and birth dates are first cut down to their digits, and the titles come last as codes
 * looked up in register.dat. Writing is a separate step that takes the record as it stands: it
 * sees to the folder, narrows the file's permissions and only then replaces the content.
 */
#include "companions/register/RegistrationRecord.h"

#include "companions/register/RegText.h"
#include "companions/register/RegisterMessages.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/WholeFile.h"

#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr char kTab = '\t';

// An empty value still adds its TAB, which keeps the later fields in place: "AB" followed by ""
// gives AB and two TABs.
void Field(std::string &record, std::string_view value) {
    record += reg::ToLatin1(value);
    record += kTab;
}

std::string Digits(std::string_view text) {
    std::string digits;
    DigitsOnly(text, digits);
    return digits;
}

// Makes sure `path` exists with owner-only permissions before the atomic writer replaces it; the
// writer keeps an existing file's permission bits, so the new content is never readable by
// others, not even for a moment.
bool PrepareOwnerOnlyFile(const std::filesystem::path &path, std::string &error) {
    // Without O_TRUNC an earlier record keeps its content if a later step fails. O_NOFOLLOW makes
    // the open fail when the path itself is a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "Cannot create " + path.string() + ": " +
                std::error_code(errno, std::generic_category()).message();
        return false;
    }
    // The mode given to open counts only for a file it creates, so a file that was already there
    // is narrowed here.
    const bool ok = ::fchmod(fd, 0600) == 0;
    // Saved at once because close may overwrite errno before the message is built.
    const int err = errno;
    ::close(fd);
    if (!ok) {
        error = "Cannot protect " + path.string() + ": " +
                std::error_code(err, std::generic_category()).message();
    }
    return ok;
}

} // namespace

// Adds to what `out` already holds. Empty text adds nothing and counts as all digits.
bool DigitsOnly(std::string_view text, std::string &out) {
    bool all = true;
    for (const char c : text) {
        // The cast matters where char is signed: a byte of a multi-byte UTF-8 character would be
        // negative, which isdigit doesn't accept.
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            out += c;
        } else {
            all = false;
        }
    }
    return all;
}

int16_t LookupProductCode(const std::filesystem::path &registerDat, std::string_view title,
                          bool schoolVersion) {
    // The bytes are read only to tell an unreadable file from a title that isn't listed; the
    // lookup below goes by the path.
    std::string bytes;
    if (platform::ReadWholeFile(registerDat, platform::ProfileFile::kMaxFileBytes, bytes) !=
        platform::ReadStatus::ok) {
        reg::ShowRegisterMessage(
            reg::FormatRegisterString(reg::kStrFailedToOpenFile, registerDat.string()));
        return 0;
    }
    const char *section = schoolVersion ? "School Product Codes" : "Consumer Product Codes";
    const int32_t value = platform::ProfileFile(registerDat).GetInt(section, title, 0);
    // Going through unsigned types keeps just the low 16 bits: 65537 becomes 1, and 40000 becomes
    // -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

std::string BuildRegistrationRecord(const RegAnswers &a, const std::filesystem::path &registerDat) {
    std::string r;
    Field(r, a.SchoolUse != 0 ? "SC" : "CN");
    Field(r, a.FirstName);
    Field(r, a.LastName);
    Field(r, a.SchoolName);
    Field(r, a.Address1);
    Field(r, a.Address2);
    Field(r, a.City);
    Field(r, a.State);
    Field(r, a.Zip);
    // Area code and number share one field, and only the number is stripped: "555" and "123-4567"
    // give 5551234567.
    Field(r, a.AreaCode + Digits(a.Phone));
    Field(r, a.EMail);
    const std::string *children[][2] = {{&a.Child1, &a.BirthDate1},
                                        {&a.Child2, &a.BirthDate2},
                                        {&a.Child3, &a.BirthDate3},
                                        {&a.Child4, &a.BirthDate4},
                                        {&a.Child5, &a.BirthDate5}};
    // All five pairs are written, so a child left out still takes up two empty fields.
    for (const auto &child : children) {
        Field(r, *child[0]);
        Field(r, Digits(*child[1]));
    }
    // The order of this list is the order of the fields in the record. The reserved entries hold
    // their places and must stay. These 38 fields follow the 11 of the purchaser and the 10 of the
    // children, which makes 59.
    for (const std::string *value : {&a.Position,
                                     &a.GradePreschool,
                                     &a.GradeK2,
                                     &a.Grade3To5,
                                     &a.Grade6To8,
                                     &a.ProgramSpecialEducation,
                                     &a.ProgramEsl,
                                     &a.ProgramChapterI,
                                     &a.ProgramHeadStart,
                                     &a.PlatformCode,
                                     &a.EMailOptIn,
                                     &a.InternetAccess,
                                     &a.Processor,
                                     &a.Reserved1,
                                     &a.TotalRam,
                                     &a.TotalDisk,
                                     &a.Reserved2,
                                     &a.Reserved3,
                                     &a.HeardMailing,
                                     &a.HeardMagazineAd,
                                     &a.HeardProductReview,
                                     &a.HeardInStoreDisplay,
                                     &a.HeardFriend,
                                     &a.HeardCatalog,
                                     &a.HeardProductPackage,
                                     &a.HeardNewspaper,
                                     &a.HeardTradeShow,
                                     &a.HeardSchool,
                                     &a.HeardSoftwareDealer,
                                     &a.RequestCatalog,
                                     &a.RequestSpecialNeedsCatalog,
                                     &a.RequestLicenseInfo,
                                     &a.RequestParentBrochure,
                                     &a.BrochureQuantity,
                                     &a.DirectToCustomerService,
                                     &a.DirectToTechnicalSupport,
                                     &a.DirectToGeneral,
                                     &a.Comments}) {
        Field(r, *value);
    }
    for (const std::string &title : a.Titles) {
        // A title without a code still adds a field, "0". The code table goes by SchoolVersion,
        // while the record's first field goes by SchoolUse.
        Field(r, std::to_string(LookupProductCode(registerDat, title, a.SchoolVersion != 0)));
    }
    return r;
}

bool WriteRegistrationDataFile(std::string_view record, const std::filesystem::path &folder,
                               std::filesystem::path &written, std::string &error) {
    error.clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "Cannot make the folder " + folder.string() + ": " + ec.message();
            return false;
        }
        // Reached only when the folder was missing; one that already existed keeps its
        // permissions.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    const std::filesystem::path path = folder / "pipedlg.dat";
    // Must be asked before the file is prepared, since preparing creates it. symlink_status looks
    // at the link itself, so a dangling link counts as existing.
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (!PrepareOwnerOnlyFile(path, error)) {
        return false;
    }
    try {
        platform::WriteFileAtomically(path, record);
    } catch (const CFileException &e) {
        // Removes the empty file made above; an earlier record is left in place.
        if (!existed) {
            platform::RemoveFile(path.string());
        }
        error = e.what();
        return false;
    }
    written = path;
    return true;
}
