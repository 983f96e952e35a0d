/*
 * Checks how NestPad's swap file, program file and child lists are read, using files built in a
 * temporary folder that stands for the drive's root. The tests write a swap file whose install
 * folder, flag and adult number decide where the list is looked for, then pass its path to the
 * platform functions. The program file must be large or small to match the list written: the large
 * one goes with KIDNAMES.INF and JV folders, the small one with student records and ST folders.
 * Damaged or short files are expected to give failure results, while absent ones throw. A log
 * sink, swapped in for one test, shows which failures are also logged.
 */
#include "platform/NestPad.h"

#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "tests/support/NestPadFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using platform::NestPadKid;

namespace {

using Kid = testsupport::NestPadKidRecord;

// NestPad's files in a temporary folder that stands for the drive's root.
class NestPadTest : public testsupport::TempDirTest {
protected:
    // Returns the path of the file written, which the tests hand to the reading functions. A
    // length under the default cuts the file short, to test what is read when fields are missing.
    std::string WriteSwap(const std::string &install, uint8_t flag, int16_t adult,
                          const Kid &current, size_t length = 2300) {
        return files_.WriteSwap(install, flag, adult, current, length);
    }
    void WriteProgram(bool large) { files_.WriteProgram(large); }
    void WriteKidNames(const std::string &adult, int16_t count, const std::vector<Kid> &kids) {
        files_.WriteKidNames(adult, count, kids);
    }
    // The extra bytes follow the whole records and stand for a record that was only partly
    // written.
    void WriteStudents(const std::string &adult, const std::vector<Kid> &kids, size_t extra = 0) {
        files_.WriteStudents(adult, kids, extra);
    }

    // Flattens the children into "name#number" strings so that a whole list is compared at once. A
    // blank entry shows as "#0": an empty name and the number zero.
    std::vector<std::string> Names(const std::string &swap, size_t capacity, bool *ok = nullptr) {
        std::vector<NestPadKid> kids;
        const bool result = platform::ReadNestPadKidNames(swap, kids, capacity);
        if (ok != nullptr) {
            *ok = result;
        }
        std::vector<std::string> names;
        for (const NestPadKid &kid : kids) {
            names.push_back(kid.DisplayName() + "#" + std::to_string(kid.number));
        }
        return names;
    }

    // Built from the base class's folder, which exists before this member and outlives it.
    testsupport::NestPadFiles files_{tempDir_};

    fs::path NestPadPath(const std::string &relative) {
        return tempDir_.Path() / "NestPad" / relative;
    }
};

TEST_F(NestPadTest, ActiveOnlyWhenConfiguredAndWrittenInTheLast30Seconds) {
    // Starts with text in it, so the check below proves that a failed search empties the path.
    std::string path = "junk";
    WriteSwap("C:\\NestPad", 0, 1, {"Anna", "", 1});
    EXPECT_FALSE(platform::FindActiveNestPad({}, path)); // no folder: NestPad is off
    EXPECT_EQ(path, "");

    EXPECT_TRUE(platform::FindActiveNestPad(tempDir_.Path(), path));
    EXPECT_EQ(path, tempDir_.File("NESTPAD.SWP"));
    // Ten characters cannot hold even the bare file name, which has eleven.
    EXPECT_FALSE(platform::FindActiveNestPad(tempDir_.Path(), path,
                                             10)); // would not fit: not found, not cut
    EXPECT_EQ(path, "");

    const auto now = fs::file_time_type::clock::now();
    // Five seconds short of the limit, so a slow run does not tip the file over it before the
    // search looks at the clock.
    fs::last_write_time(tempDir_.File("NESTPAD.SWP"), now - std::chrono::seconds(25));
    EXPECT_TRUE(platform::FindActiveNestPad(tempDir_.Path(), path));
    fs::last_write_time(tempDir_.File("NESTPAD.SWP"), now - std::chrono::seconds(60));
    EXPECT_FALSE(platform::FindActiveNestPad(tempDir_.Path(), path));
    EXPECT_EQ(path, "");

    // Found whatever the case of its name.
    fs::rename(tempDir_.File("NESTPAD.SWP"), tempDir_.File("nestpad.swp"));
    // Renaming keeps the write time, which was set 60 seconds back above; without this the file
    // would be too old whatever its name.
    fs::last_write_time(tempDir_.File("nestpad.swp"), now);
    EXPECT_TRUE(platform::FindActiveNestPad(tempDir_.Path(), path));
    EXPECT_EQ(path, tempDir_.File("nestpad.swp"));
}

TEST_F(NestPadTest, FreshUpTo30SecondsAfterTheLastWrite) {
    WriteSwap("C:\\NestPad", 0, 1, {"Anna", "", 1});
    // The time is read back from the file and passed on with the seconds added, so the age is
    // exact and the test need not wait: 30 is still fresh, 31 is not.
    const auto written = fs::last_write_time(tempDir_.File("NESTPAD.SWP"));
    struct Case {
        int seconds;
        bool fresh;
    };
    for (const Case c : {Case{0, true}, Case{29, true}, Case{30, true}, Case{31, false}}) {
        std::string path;
        EXPECT_EQ(platform::FindActiveNestPad(tempDir_.Path(), path, 256,
                                              written + std::chrono::seconds(c.seconds)),
                  c.fresh)
            << c.seconds << " s";
        EXPECT_EQ(path.empty(), !c.fresh);
    }
}

// Takes the debug log's lines while it lives.
class LogCapture {
public:
    // The sink holds a pointer to this object, so the object must stay where it is until the
    // destructor puts the previous sink back.
    LogCapture()
        : previous_(platform::SetDebugLogSink([this](std::string_view text) { text_ += text; })) {}
    ~LogCapture() { platform::SetDebugLogSink(previous_); }
    // Empties the text as it hands it over, so the next check sees just the lines logged since
    // this one.
    std::string Take() { return std::exchange(text_, std::string()); }

private:
    // Must be declared before the previous sink: members are built in this order, and installing
    // the sink lets lines arrive that are appended here.
    std::string text_;
    platform::DebugLogSink previous_;
};

TEST_F(NestPadTest, ShortListsWriteTheirTwoLinesToTheLog) {
    LogCapture log;
    WriteProgram(true);
    const std::string swap = WriteSwap("C:\\NestPad", 0, 1, {"Anna", "", 1});

    // The file states three children but holds one record. The count alone reads well and logs
    // nothing; reading the names then runs out of records.
    WriteKidNames("AD1", 3, {{"Anna", "", 1}});
    EXPECT_EQ(platform::ReadNestPadKidCount(swap), 3);
    EXPECT_EQ(log.Take(), "");
    bool ok = true;
    Names(swap, 3, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.Take(), "Error reading kid's names\n");

    // With no bytes at all even the count cannot be read, so both functions log the count's line,
    // and the names' line does not appear.
    tempDir_.Write("NestPad/AD1/KIDNAMES.INF", std::vector<uint8_t>{});
    EXPECT_EQ(platform::ReadNestPadKidCount(swap), -1);
    EXPECT_EQ(log.Take(), "Error reading number of kids in list\n");
    Names(swap, 1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.Take(), "Error reading number of kids in list\n");
}

TEST_F(NestPadTest, ANegativeCountGivesNoChildren) {
    WriteProgram(true);
    const std::string swap = WriteSwap("C:\\NestPad", 0, 0, {"Anna", "", 1});
    WriteKidNames("AD1", -4, {{"Anna", "", 1}}); // adult 0 is AD1 for the large program too
    EXPECT_EQ(platform::ReadNestPadKidCount(swap), -4);
    bool ok = false;
    // The list is still filled to the capacity asked for, with blank children, and the call
    // succeeds: a negative count is not a read error.
    EXPECT_EQ(Names(swap, 2, &ok), (std::vector<std::string>{"#0", "#0"}));
    EXPECT_TRUE(ok);
}

TEST_F(NestPadTest, AnUnterminatedInstallFolderIsReadToItsWidthOnly) {
    // 128 letters and no zero: the filler bytes after the field are not part of the folder.
    const std::string install(128, 'N');
    const std::string swap = WriteSwap(install, 0, 1, {"Eva", "", 5});
    // Steps out of the NestPad folder, since the install folder here is the 128 letters
    // themselves, directly under the root.
    files_.WriteStudents("../" + install + "/ADULT", {{"Eva", "", 5}});
    EXPECT_EQ(platform::ReadNestPadKidCount(swap), 1);
    std::string name;
    std::string folder;
    EXPECT_TRUE(platform::ReadNestPadCurrentKid(swap, name, 16, folder, 512));
    EXPECT_EQ(folder, (tempDir_.Path() / install / "ADULT/ST5").string());
}

TEST_F(NestPadTest, LargeProgramListsKidNamesAndJvFolders) {
    // The install folder ends in a backslash here, yet the expected folders below have no doubled
    // separator.
    const std::string swap = WriteSwap("C:\\NestPad\\", 0, 2, {"Anna", "Berg", 7});
    WriteProgram(true);
    WriteKidNames("AD2", 3, {{"Anna", "Berg", 7}, {"Bo", "", 12}, {"Carl", "Dahl", -3}});

    EXPECT_EQ(platform::ReadNestPadKidCount(swap), 3);
    bool ok = false;
    // Four asked for and three listed: the fourth entry is blank. With a capacity of two, below,
    // the list stops at two and the third child is left out.
    EXPECT_EQ(Names(swap, 4, &ok),
              (std::vector<std::string>{"Anna Berg#7", "Bo#12", "Carl Dahl#-3", "#0"}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Names(swap, 2), (std::vector<std::string>{"Anna Berg#7", "Bo#12"}));

    std::string folder;
    // Makes the child's folder if need be and returns it with a closing slash; the current child's
    // folder, below, is made too but comes without one.
    EXPECT_TRUE(platform::GetNestPadKidFolder(swap, {"Bo", "", 12}, folder));
    EXPECT_EQ(folder, NestPadPath("AD2/JV12/").string());
    EXPECT_TRUE(fs::is_directory(NestPadPath("AD2/JV12")));

    std::string name;
    EXPECT_TRUE(platform::ReadNestPadCurrentKid(swap, name, 16, folder, 256));
    EXPECT_EQ(name, "Anna Berg");
    EXPECT_EQ(folder, NestPadPath("AD2/JV7").string());
    EXPECT_TRUE(fs::is_directory(NestPadPath("AD2/JV7")));
}

TEST_F(NestPadTest, SmallProgramReadsWholeStudentRecords) {
    struct Case {
        uint8_t flag;
        int16_t adult;
        const char *adultFolder;
    };
    // With flag 0 the adult number is ignored and the folder is ADULT. With flag 1 it picks the
    // folder, 4 giving AD4, and 0 is taken as AD1.
    for (const Case c : {Case{0, 4, "ADULT"}, Case{1, 4, "AD4"}, Case{1, 0, "AD1"}}) {
        SCOPED_TRACE(c.adultFolder);
        // Clears the previous case's lists, so a reader that looks in the wrong folder cannot find
        // one there.
        fs::remove_all(tempDir_.Path() / "NestPad");
        const std::string swap = WriteSwap("D:\\NestPad", c.flag, c.adult, {"Eva", "", 5});
        WriteProgram(false);
        // One byte short of a third record: 2 * 2142 + 2141 = 6425 bytes hold two whole records of
        // 2142.
        WriteStudents(c.adultFolder, {{"Eva", "", 5}, {"Finn", "Gray", 6}}, 2141);

        EXPECT_EQ(platform::ReadNestPadKidCount(swap), 2); // the partial record is not a child
        EXPECT_EQ(Names(swap, 3), (std::vector<std::string>{"Eva#5", "Finn Gray#6", "#0"}));
        std::string name;
        std::string folder;
        EXPECT_TRUE(platform::ReadNestPadCurrentKid(swap, name, 16, folder, 256));
        EXPECT_EQ(name, "Eva");
        EXPECT_EQ(folder, NestPadPath(std::string(c.adultFolder) + "/ST5").string());
    }
}

TEST_F(NestPadTest, FindsNamesWhateverTheirCaseAndWithoutAProgramFile) {
    // No NESTPAD.EXE: taken as the small program.
    const std::string swap = WriteSwap("c:\\nestpad", 0, 1, {"Eva", "", 5});
    // Exactly one record's length, all zeros: the count comes from the file's size, not from what
    // the record says.
    tempDir_.Write("NestPad/Adult/student.inf", std::vector<uint8_t>(2142, 0));
    EXPECT_EQ(platform::ReadNestPadKidCount(swap), 1);
}

TEST_F(NestPadTest, NamesAreCutToTheirFieldsAndTheCallersBuffer) {
    const std::string swap =
        WriteSwap("NestPad", 0, 1, {"Alexandraxxxxxxxxx", "Smithsonyyyyyyyyyy", 1});
    WriteProgram(false);
    WriteStudents("ADULT", {{"Alexandraxxxxxxxxx", "Smithsonyyyyyyyyyy", 1}});
    // Both names were written with 18 letters and come back with 15 each, so the joined name has
    // 31 characters.
    EXPECT_EQ(Names(swap, 1), (std::vector<std::string>{"Alexandraxxxxxx Smithsonyyyyyyy#1"}));
    std::string name;
    std::string folder;
    // A capacity of 16 leaves room for 15 characters, which here is just the first name; the cut
    // name still counts as success.
    EXPECT_TRUE(platform::ReadNestPadCurrentKid(swap, name, 16, folder, 256));
    EXPECT_EQ(name, "Alexandraxxxxxx");
    // Unlike a name, a folder is not cut, as a shortened path would point elsewhere. The failure
    // empties the name as well, though that would have fitted.
    EXPECT_FALSE(platform::ReadNestPadCurrentKid(swap, name, 16, folder, 8)); // folder won't fit
    EXPECT_EQ(name, "");
    EXPECT_EQ(folder, "");
    folder = "x";
    EXPECT_FALSE(platform::GetNestPadKidFolder(swap, {"Bo", "", 2}, folder, 8));
    EXPECT_EQ(folder, "");
    EXPECT_TRUE(platform::GetNestPadKidFolder(swap, {"Bo", "", 2}, folder, 256));
    EXPECT_EQ(folder, NestPadPath("ADULT/ST2/").string());
}

TEST_F(NestPadTest, ShortFilesGiveTheFailureResults) {
    WriteProgram(true);
    const std::string swap = WriteSwap("C:\\NestPad", 0, 1, {"Anna", "", 1});

    // Five stated, two present: the two that were read are kept, the rest are blank, and the
    // result is false.
    WriteKidNames("AD1", 5, {{"Anna", "", 1}, {"Bo", "", 2}});
    bool ok = true;
    EXPECT_EQ(Names(swap, 5, &ok), (std::vector<std::string>{"Anna#1", "Bo#2", "#0", "#0", "#0"}));
    EXPECT_FALSE(ok);

    // One byte is too short for the 16-bit count.
    tempDir_.Write("NestPad/AD1/KIDNAMES.INF", std::vector<uint8_t>{1});
    EXPECT_EQ(platform::ReadNestPadKidCount(swap), -1);
    EXPECT_EQ(Names(swap, 1, &ok), (std::vector<std::string>{"#0"}));
    EXPECT_FALSE(ok);

    // A swap file that ends before the signed-in child, or before its own header.
    std::string name = "x";
    std::string folder = "y";
    const std::string shortSwap = WriteSwap("C:\\NestPad", 0, 1, {"Anna", "", 1}, 2250);
    WriteKidNames("AD1", 1, {{"Anna", "", 1}});
    EXPECT_FALSE(platform::ReadNestPadCurrentKid(shortSwap, name, 16, folder, 256));
    EXPECT_EQ(name, "");
    // The count still works on this file, because what it needs from the swap file lies before the
    // cut.
    EXPECT_EQ(platform::ReadNestPadKidCount(shortSwap), 1);
    // 100 bytes end inside the 128-byte install folder field, so no list can be located.
    const std::string tiny = WriteSwap("C:\\NestPad", 0, 1, {"Anna", "", 1}, 100);
    EXPECT_EQ(platform::ReadNestPadKidCount(tiny), -1);
    EXPECT_FALSE(platform::GetNestPadKidFolder(tiny, {"Anna", "", 1}, folder));
}

TEST_F(NestPadTest, MissingFilesThrowFileExceptions) {
    EXPECT_THROW(platform::ReadNestPadKidCount(tempDir_.File("NESTPAD.SWP")), CFileException);
    const std::string swap = WriteSwap("C:\\NestPad", 0, 1, {"Anna", "", 1});
    WriteProgram(true);
    // Caught by hand rather than with EXPECT_THROW, so that the cause can be checked too.
    try {
        platform::ReadNestPadKidCount(swap);
        FAIL() << "no exception for a missing list file";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    std::vector<NestPadKid> kids;
    EXPECT_THROW(platform::ReadNestPadKidNames(swap, kids, 1), CFileException);
}

TEST_F(NestPadTest, AnInstallFolderOutsideTheNestPadFolderIsRefused) {
    const std::string swap = WriteSwap("C:\\..\\..\\etc", 0, 1, {"Anna", "", 1});
    // No list file exists here, which would otherwise throw as in the test above; -1 shows that
    // the folder was refused before a list was opened.
    EXPECT_EQ(platform::ReadNestPadKidCount(swap), -1);
    std::string folder;
    EXPECT_FALSE(platform::GetNestPadKidFolder(swap, {"Anna", "", 1}, folder));
    std::string name;
    EXPECT_FALSE(platform::ReadNestPadCurrentKid(swap, name, 16, folder, 256));
}

TEST_F(NestPadTest, AKidFolderThatCannotBeMadeGivesNoFolder) {
    const std::string swap = WriteSwap("C:\\NestPad", 0, 1, {"Anna", "", 1});
    WriteProgram(true); // but no AD1 folder: NestPad's own tree is not built here
    std::string folder = "x";
    EXPECT_FALSE(platform::GetNestPadKidFolder(swap, {"Anna", "", 1}, folder));
    EXPECT_EQ(folder, "");
    // Just the child's own folder may be made: a missing adult folder is not created along the
    // way.
    EXPECT_FALSE(fs::exists(NestPadPath("AD1")));
}

} // namespace
