/*
 * Pins the layout of the registration record and how it is stored. The record tests fill a
 * RegAnswers, pass it to BuildRegistrationRecord with the register.dat the fixture wrote, and
 * compare the whole text or split it with Fields, where field n is element n - 1. Messages raised
 * on the way land in messages_, which separates silent results from reported ones. The file tests
 * hand WriteRegistrationDataFile short records of their own and check permissions, replacement and
 * failure.
 */
#include "companions/register/RegistrationRecord.h"

#include "companions/register/RegisterMessages.h"
#include "platform/Exceptions.h"
#include "platform/WholeFile.h"
#include "tests/companions/register/SamplePurchaser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>

namespace {

using testsupport::ReadFileText;

// Text after the last TAB is not returned; it fails the check instead. "CN\tAda\t" gives two
// fields, while "CN\tAda" gives one and leaves at on 3 with a size of 6.
std::vector<std::string> Fields(const std::string &record) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (size_t tab; (tab = record.find('\t', at)) != std::string::npos; at = tab + 1) {
        fields.push_back(record.substr(at, tab - at));
    }
    EXPECT_EQ(at, record.size()) << "every field ends with a TAB";
    return fields;
}

// Its display resolution is not part of the record.
RegAnswers Home() {
    RegAnswers a = regtest::SamplePurchaser();
    a.PlatformCode = "4";
    a.EMailOptIn = "1";
    a.InternetAccess = "0";
    a.Comments = "Lovely";
    a.DialingPrefix = "9"; // not part of the record either
    return a;
}

class RegistrationRecordTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        // The handler captures this, so TearDown has to put the earlier one back before the
        // fixture goes away.
        previous_ = reg::SetRegisterMessageHandler(
            [this](const std::string &text) { messages_.push_back(text); });
        // Harrowmere Island has a different code in each section, so the code in a record tells
        // which section was read. 40000 is above 32767, the largest signed 16-bit value.
        registerDat_ = tempDir_.Write("register.dat", "[Consumer Product Codes]\n"
                                                      "Harrowmere Island=1201\n"
                                                      "Big Code=40000\n"
                                                      "[School Product Codes]\n"
                                                      "Harrowmere Island=2201\n");
    }
    void TearDown() override { reg::SetRegisterMessageHandler(previous_); }

    reg::MessageHandler previous_;
    std::vector<std::string> messages_;
    std::string registerDat_;
};

TEST_F(RegistrationRecordTest, HomeRecordMatchesItsGoldenBytes) {
    RegAnswers a = Home();
    a.Titles = {"Harrowmere Island", "Big Code", "Not Listed"};
    // The area code "555" and phone "010-4477" come out as one field of digits, and the birth date
    // 04/07/19 as 040719. One code per title follows field 59: 1201 as listed, 40000 wrapped to 16
    // bits (40000 - 65536 = -25536), and 0 for the title register.dat lacks.
    const std::string record = BuildRegistrationRecord(a, registerDat_);
    const std::string golden = "CN\tAda\tLark\t\t12 Elm St\t\tHarrowmere Bay\tHB\t55501\t"
                               "5550104477\tada@example.com\tCy\t040719\t\t\t\t\t\t\t\t\t"
                               "\t\t\t\t\t\t\t\t\t" // 22 position, 23-30 grades and programs
                               "4\t1\t0\t686\t\t65\t5859\t\t\t"
                               "\t\t\t\t1\t\t\t\t\t\t\t" // 40-50 heard
                               "\t\t\t\t\t"              // 51-55 requests and quantity
                               "\t\tG\tLovely\t"         // 56-59
                               "1201\t-25536\t0\t";
    EXPECT_EQ(record, golden);
    EXPECT_EQ(Fields(record).size(), 62u);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(RegistrationRecordTest, SchoolRecordLeavesTheChildFieldsEmptyAndUsesSchoolCodes) {
    RegAnswers a;
    a.SchoolUse = 1;
    a.SchoolVersion = 1;
    a.SchoolName = "Quayside Primary";
    a.Position = "04";
    a.Child1 = "stale"; // never filled on the school path; the record writes what it holds
    a.Titles = {"Harrowmere Island"};
    a.Child1.clear();
    const std::vector<std::string> f = Fields(BuildRegistrationRecord(a, registerDat_));
    ASSERT_EQ(f.size(), 60u);
    EXPECT_EQ(f[0], "SC");
    EXPECT_EQ(f[3], "Quayside Primary");
    // Elements 11 to 20 are fields 12 to 21, which hold the child's name and birth date in the
    // home record.
    for (size_t i = 11; i <= 20; ++i) {
        EXPECT_EQ(f[i], "") << "field " << i + 1;
    }
    EXPECT_EQ(f[21], "04");
    EXPECT_EQ(f[59], "2201");
}

TEST_F(RegistrationRecordTest, NoTitleEndsAfterTheComments) {
    const std::string record = BuildRegistrationRecord(Home(), registerDat_);
    // The 59 fixed fields are written even when empty; only the codes after them vary in number,
    // so no title means no extra field.
    EXPECT_EQ(Fields(record).size(), 59u);
    EXPECT_TRUE(record.ends_with("\tLovely\t"));
}

TEST_F(RegistrationRecordTest, PastedControlsAndForeignLettersKeepTheLayout) {
    RegAnswers a = Home();
    a.Address1 = "12 Elm\tSt";
    a.Comments = "line one\r\nline two";
    a.City = "Caf\xc3\xa9 \xe6\x97\xa5 \xff";
    // A pasted TAB would shift the later fields, so each control character becomes one space, and
    // CR LF becomes two. The two-byte e-acute turns into the single byte E9, while a character
    // with no single-byte form and a malformed byte each become one question mark.
    const std::vector<std::string> f = Fields(BuildRegistrationRecord(a, registerDat_));
    ASSERT_EQ(f.size(), 59u);
    EXPECT_EQ(f[4], "12 Elm St");
    EXPECT_EQ(f[58], "line one  line two");
    EXPECT_EQ(f[6], "Caf\xe9 ? ?");
}

TEST_F(RegistrationRecordTest, MissingRegisterDatShowsOneMessagePerTitleAndCodeZero) {
    RegAnswers a = Home();
    a.Titles = {"Harrowmere Island", "Big Code"};
    const std::string missing = tempDir_.File("none/register.dat");
    // The lookup runs once per title, so two titles give two messages, and the record still gets a
    // 0 for each: 59 + 2 = 61 fields.
    const std::vector<std::string> f = Fields(BuildRegistrationRecord(a, missing));
    ASSERT_EQ(f.size(), 61u);
    EXPECT_EQ(f[59], "0");
    EXPECT_EQ(f[60], "0");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0], "Failed to open file " + missing +
                                ". \nPlease reinstall the software and try registering again.\n");
}

TEST_F(RegistrationRecordTest, DamagedRegisterDatGivesZeroWithoutAMessage) {
    // The bytes go in as a vector because a string literal would be cut at the embedded zero.
    // Unlike a missing file, this one can be opened, so the lookup finds nothing and stays silent.
    const std::string damaged = tempDir_.Write(
        "damaged.dat", std::vector<uint8_t>{'[', 'C', 0, 0xff, '\n', '=', '=', '\r', 0x80});
    EXPECT_EQ(LookupProductCode(damaged, "Harrowmere Island", false), 0);
    EXPECT_TRUE(messages_.empty());
}

TEST(DigitsOnlyTest, KeepsDigitsAndTellsWhetherAllWere) {
    struct Case {
        const char *text;
        const char *digits;
        bool all;
    } cases[] = {{"04/07/19", "040719", false},
                 {"(555) 010-4477", "5550104477", false},
                 {"123", "123", true},
                 {"", "", true},
                 {"\xd9\xa3x", "", false}};
    for (const Case &c : cases) {
        // The marker already in out shows that digits are appended to it rather than replacing it.
        // Empty text counts as all digits, and bytes above 0x7F do not count as digits.
        std::string out = ">";
        EXPECT_EQ(DigitsOnly(c.text, out), c.all) << c.text;
        EXPECT_EQ(out, std::string(">") + c.digits) << c.text;
    }
}

class RecordFileTest : public testsupport::TempDirTest {};

TEST_F(RecordFileTest, WritesTheRecordForItsOwnerOnly) {
    const std::filesystem::path folder = tempDir_.Path() / "data" / "register";
    std::filesystem::path written;
    std::string error;
    // Neither data nor register has been made beforehand, so the call has to create both levels.
    ASSERT_TRUE(WriteRegistrationDataFile("CN\tAda\t", folder, written, error)) << error;
    EXPECT_EQ(written, folder / "pipedlg.dat");
    EXPECT_EQ(ReadFileText(written), "CN\tAda\t");
    struct stat info {};
    ASSERT_EQ(::stat(written.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // Only the group and other bits are checked here; the owner's bits on the folder are left
    // open.
    EXPECT_EQ(info.st_mode & 0077, 0u);

    // An earlier file readable by others is replaced and closed to them.
    ::chmod(written.c_str(), 0644);
    // The mode must be 0600 again after the 0644 set above, so it may not be carried over from the
    // file being replaced.
    ASSERT_TRUE(WriteRegistrationDataFile("SC\t", folder, written, error)) << error;
    EXPECT_EQ(ReadFileText(written), "SC\t");
    ASSERT_EQ(::stat(written.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RecordFileTest, AFailedWriteIsReportedAndKeepsTheEarlierFile) {
    const std::filesystem::path folder = tempDir_.Path();
    std::filesystem::path written;
    std::string error;
    ASSERT_TRUE(WriteRegistrationDataFile("old\t", folder, written, error));
    // The hook stays set until it is cleared, and a later write would fail too. The check between
    // is an EXPECT, which carries on after a failure, so the reset is still reached.
    platform::SetAtomicWriteHookForTesting(
        [](const std::filesystem::path &) { throw CFileException(CFileException::diskFull); });
    std::filesystem::path second;
    EXPECT_FALSE(WriteRegistrationDataFile("new\t", folder, second, error));
    platform::SetAtomicWriteHookForTesting({});
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(ReadFileText(folder / "pipedlg.dat"), "old\t");

    tempDir_.Write("plain-file", "x");
    // A plain file stands where the folder should be. The error has to name that path but must not
    // repeat the record, which holds personal data.
    EXPECT_FALSE(WriteRegistrationDataFile("r\t", tempDir_.Path() / "plain-file", second, error));
    EXPECT_NE(error.find("plain-file"), std::string::npos);
    EXPECT_EQ(error.find("r\t"), std::string::npos);
}

TEST_F(RecordFileTest, AFailedFirstWriteLeavesNoEmptyFile) {
    platform::SetAtomicWriteHookForTesting(
        [](const std::filesystem::path &) { throw CFileException(CFileException::diskFull); });
    std::filesystem::path written;
    std::string error;
    EXPECT_FALSE(WriteRegistrationDataFile("r\t", tempDir_.Path(), written, error));
    platform::SetAtomicWriteHookForTesting({});
    // With no earlier file to keep, a failed write must leave nothing under the final name.
    EXPECT_FALSE(std::filesystem::exists(tempDir_.Path() / "pipedlg.dat"));
}

} // namespace
