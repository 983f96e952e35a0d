/*
 * Checks reading and editing of INI files through ProfileFile, from lookup rules and integer
 * parsing to writes that fail, break off or run in two processes at once. Most fixture tests put
 * kid.ini in a temporary folder, act on it through a ProfileFile, then compare parsed values or
 * the raw text. An object kept across several steps sees later changes on disk, so lookups follow
 * the file's current content. Writes go through a temporary file before the old one is replaced,
 * which is why some tests also list the folder.
 */
#include "platform/ProfileFile.h"

#include "platform/Exceptions.h"
#include "platform/WholeFile.h"
#include "tests/support/SmallVolume.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using platform::ProfileFile;
using testsupport::ReadFileText;

namespace {

class ProfileFileTest : public testsupport::TempDirTest {
protected:
    std::string Write(const std::string &text) { return tempDir_.Write("kid.ini", text); }
    std::string Text() { return ReadFileText(tempDir_.File("kid.ini")); }
    ProfileFile File() { return ProfileFile(tempDir_.File("kid.ini")); }

    // The names in the folder, so a test can see that no temporary file was left behind.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(tempDir_.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct ReadCase {
    const char *text;
    const char *section;
    const char *key;
    const char *expected; // null: missing
};

TEST_F(ProfileFileTest, ReadsValuesTheWayTheSystemReaderDoes) {
    // Each row replaces the whole file. In the row with [A], [B] and [a], the first block has no
    // k, so the lookup must go on past [B] to the later block of the same name to find 3.
    const ReadCase cases[] = {
        {"[UserInfo]\r\nName=Anna\r\n", "UserInfo", "Name", "Anna"},
        {"[UserInfo]\nName=Anna\n", "userinfo", "NAME", "Anna"}, // case of names ignored
        {"  [ UserInfo ]  \n  Name  =  Anna B  \n", "UserInfo", "Name", "Anna B"}, // blanks
        {"[A]\nk=1\nk=2\n[A]\nk=3\n", "A", "k", "1"},      // first occurrence wins
        {"[A]\nj=1\n[B]\nx=0\n[a]\nk=3\n", "A", "k", "3"}, // a repeated section
        {"[A]\n;k=1\nk=2\n", "A", "k", "2"},               // comments skipped
        {"k=1\n[A]\nj=2\n", "A", "k", nullptr},            // keys before a section
        {"[A]\nk=1\n[B]\n", "B", "k", nullptr},            // other section
        {"[A]\nk=\n", "A", "k", ""},                       // empty value
        {"[A]\nk=a=b\n", "A", "k", "a=b"},                 // first '=' splits
        {"[A]\nk=1", "A", "k", "1"},                       // no trailing newline
        {"[A\nk=1\n", "A", "k", "1"},                      // unclosed header
        {"[A] ; note\nk=1\n", "A", "k", "1"},              // text after header
        {"[A]\nlonely line\nk=1\n", "A", "k", "1"},        // a line with no '='
        {"[]\n=v\n", "", "", "v"},                         // empty names
    };
    for (const ReadCase &c : cases) {
        Write(c.text);
        const std::optional<std::string> value = File().Find(c.section, c.key);
        SCOPED_TRACE(c.text);
        // A missing key and an empty value are different answers: "k=" must give a present, empty
        // string, while null in the table stands for no value at all.
        if (c.expected == nullptr) {
            EXPECT_FALSE(value.has_value());
        } else {
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, c.expected);
        }
    }
}

TEST_F(ProfileFileTest, MissingFileGivesDefaults) {
    const ProfileFile file = File();
    EXPECT_EQ(file.GetString("A", "k", "dflt"), "dflt");
    EXPECT_EQ(file.GetInt("A", "k", -9), -9);
    EXPECT_TRUE(file.GetKeyNames("A").empty());
    EXPECT_TRUE(file.GetSectionNames().empty());
}

TEST_F(ProfileFileTest, GetStringCutsValueAndDefaultToTheBuffer) {
    Write("[A]\nk=" + std::string(300, 'x') + "\n");
    // The limit counts characters without a terminator, so 255 gives 255 of the 300. It cuts the
    // default in the same way, and without a limit the value comes back whole.
    EXPECT_EQ(File().GetString("A", "k", "", 255), std::string(255, 'x'));
    EXPECT_EQ(File().GetString("A", "missing", std::string(300, 'd'), 255), std::string(255, 'd'));
    EXPECT_EQ(File().GetString("A", "k", "").size(), 300u);
}

TEST(ProfileFileParseIntTest, LeadingDecimalIntegerWithOptionalMinus) {
    // Only empty text gives the default, here 99; text with no leading number gives 0. Parsing
    // stops at the first character that does not fit, so "0x10" yields 0. Large values wrap to 32
    // bits: 4294967295 is 2^32 - 1 and becomes -1, 2147483648 is 2^31 and becomes INT_MIN.
    const struct {
        const char *text;
        int32_t expected;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"", 99},
        {"  5 ", 5},
        {"+3", 0},
        {"0x10", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"4294967295", -1}, // wraps as the system reader does
        {"2147483648", INT_MIN},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ProfileFile::ParseInt(c.text, 99), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(ProfileFileTest, GetIntGivesDefaultOnlyForMissingOrEmptyValues) {
    Write("[A]\nn=-12\ntext=none\nempty=\n");
    EXPECT_EQ(File().GetInt("A", "n", 5), -12);
    EXPECT_EQ(File().GetInt("A", "text", 5), 0);
    EXPECT_EQ(File().GetInt("A", "empty", 5), 5);
    EXPECT_EQ(File().GetInt("A", "missing", 5), 5);
}

TEST_F(ProfileFileTest, ListsKeysAndSectionsOnceInFileOrder) {
    Write("[B]\nz=1\n[A]\ny=1\nx=2\nY=3\n[b]\nw=4\n");
    // Y repeats y in another case, so it is listed once, in the first spelling. Likewise [b]
    // continues [B], and its key w is listed under B below.
    EXPECT_EQ(File().GetKeyNames("a"), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(File().GetKeyNames("B"), (std::vector<std::string>{"z", "w"}));
    EXPECT_EQ(File().GetSectionNames(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(ProfileFileTest, WriteMakesFileAndSectionWithWindowsLineEndings) {
    ProfileFile file = File();
    EXPECT_TRUE(file.WriteString("UserInfo", "Name", "Anna"));
    EXPECT_EQ(Text(), "[UserInfo]\r\nName=Anna\r\n");
    EXPECT_TRUE(file.WriteString("Other", "k", "v"));
    // A blank line is put before a new section when the file already has content; the first
    // section, written to an empty file, got none.
    EXPECT_EQ(Text(), "[UserInfo]\r\nName=Anna\r\n\r\n[Other]\r\nk=v\r\n");
}

TEST_F(ProfileFileTest, WriteChangesOnlyTheLineItConcerns) {
    Write("; kept comment\n[A]\nOne=1\nTwo = 2\n\n[B]\nx=y\ngarbage line\n");
    ProfileFile file = File();
    EXPECT_TRUE(file.WriteString("a", "TWO", "22"));      // updated in place, spelling kept
    EXPECT_TRUE(file.WriteString("A", "Three", "3"));     // added at the end of its section
    EXPECT_TRUE(file.WriteString("B", "z", "  padded ")); // read back without the blanks
    // "Two = 2" loses the blanks around '=' because the line is written anew with the old key
    // spelling. Three goes before the blank line, so that line still separates the sections, and
    // the line without '=' stays. The blanks of z are stored as given; it is Find that trims them.
    EXPECT_EQ(
        Text(),
        "; kept comment\n[A]\nOne=1\nTwo=22\nThree=3\n\n[B]\nx=y\ngarbage line\nz=  padded \n");
    EXPECT_EQ(file.Find("B", "z"), "padded");
}

TEST_F(ProfileFileTest, AddingAfterALastLineWithoutEndingEndsItFirst) {
    Write("[A]\r\nk=1");
    EXPECT_TRUE(File().WriteString("A", "j", "2"));
    // New lines take the ending the file already uses, CRLF here and LF in the second half.
    // Without ending the last line first, the text would run together as "k=1j=2".
    EXPECT_EQ(Text(), "[A]\r\nk=1\r\nj=2\r\n");
    Write("[A]\nk=1");
    EXPECT_TRUE(File().WriteString("B", "j", "2"));
    EXPECT_EQ(Text(), "[A]\nk=1\n\n[B]\nj=2\n");
}

TEST_F(ProfileFileTest, DeletesKeysAndSections) {
    Write("[A]\nk=1\nj=2\n[B]\nk=3\n[a]\nk=4\n");
    ProfileFile file = File();
    EXPECT_TRUE(file.DeleteKey("A", "K"));
    // The key goes from every block of that name, so k=4 under [a] is removed too; otherwise it
    // would become the value of k once k=1 was gone. The k in [B] stays.
    EXPECT_EQ(Text(), "[A]\nj=2\n[B]\nk=3\n[a]\n");
    EXPECT_TRUE(file.DeleteSection("a"));
    // Both the [A] and the [a] block go, headers included.
    EXPECT_EQ(Text(), "[B]\nk=3\n");
    EXPECT_TRUE(file.DeleteKey("Z", "k")); // nothing to delete is not a failure
    EXPECT_EQ(Text(), "[B]\nk=3\n");

    ProfileFile missing(tempDir_.File("none.ini"));
    EXPECT_TRUE(missing.DeleteSection("B"));
    EXPECT_FALSE(std::filesystem::exists(tempDir_.File("none.ini")));
}

TEST_F(ProfileFileTest, RefusesTextsThatWouldNotReadBackTheSame) {
    Write("[A]\nk=1\n");
    ProfileFile file = File();
    // Each row would change meaning when read back: a line break starts a new line, "k=x" would
    // split at its first '=', "[B]" would be a header and ";k" a comment. The value with a NUL is
    // built with an explicit length, since a plain literal would stop at the NUL.
    const struct {
        std::string section, key, value;
    } cases[] = {
        {"A", "k", "two\nlines"}, {"A", "k", "cr\rhere"}, {"A", "k", std::string("z\0z", 3)},
        {"A\n[B]", "k", "v"},     {"A", "k=x", "v"},      {"A", "[B]", "v"},
        {"A", ";k", "v"},         {"A", "k\n", "v"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(file.WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key;
    }
    EXPECT_EQ(Text(), "[A]\nk=1\n");
}

TEST_F(ProfileFileTest, FindsAndWritesTheFileWhateverTheCaseOfItsName) {
    tempDir_.Write("Anna.INI", "[A]\nk=1\n");
    ProfileFile file(tempDir_.File("anna.ini"));
    EXPECT_EQ(file.Find("A", "k"), "1");
    EXPECT_TRUE(file.WriteString("A", "k", "2"));
    EXPECT_EQ(ReadFileText(tempDir_.File("Anna.INI")), "[A]\nk=2\n");
    // The write went into the existing Anna.INI; a second file named anna.ini would show up here.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Anna.INI"}));

    // The exact name wins over a case variant.
    tempDir_.Write("anna.ini", "[A]\nk=exact\n");
    EXPECT_EQ(file.Find("A", "k"), "exact");
}

TEST_F(ProfileFileTest, BinaryGarbageIsReadWithoutCrashAndKeptByWrites) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage;
    for (int i = 0; i < 64 * 1024; ++i) {
        garbage += static_cast<char>(random() & 0xFF);
    }
    // Make sure the garbage cannot end inside a section that the test then writes to.
    garbage += "\n[Real]\nName=Anna";
    Write(garbage);
    ProfileFile file = File();
    EXPECT_EQ(file.Find("Real", "Name"), "Anna");
    EXPECT_EQ(file.GetInt("Nope", "x", 3), 3);
    (void)file.GetKeyNames("Real");
    (void)file.GetSectionNames();

    EXPECT_TRUE(file.WriteString("Real", "Age", "7"));
    EXPECT_EQ(file.Find("Real", "Name"), "Anna");
    EXPECT_EQ(file.Find("Real", "Age"), "7");
    // Every byte of the garbage before the section is still there.
    const std::string after = Text();
    const std::string prefix = garbage.substr(0, garbage.find("\n[Real]"));
    size_t matched = 0;
    // Looks for the prefix as an ordered subsequence and skips extra bytes in between: "ab" is
    // found in "a\rb". A lost or reordered byte leaves matched short of the prefix's size.
    for (size_t i = 0; i < after.size() && matched < prefix.size(); ++i) {
        if (after[i] == prefix[matched]) {
            ++matched;
        }
    }
    EXPECT_EQ(matched, prefix.size());
}

TEST_F(ProfileFileTest, HundredKilobyteLineIsReadWhole) {
    const std::string big(100 * 1024, 'q');
    Write("[A]\nbig=" + big + "\nafter=1");
    ProfileFile file = File();
    EXPECT_EQ(file.Find("A", "big"), big);
    EXPECT_EQ(file.GetString("A", "big", "", 255), std::string(255, 'q'));
    EXPECT_EQ(file.Find("A", "after"), "1");
    EXPECT_TRUE(file.WriteString("A", "after", "2"));
    EXPECT_EQ(file.Find("A", "big"), big);
    EXPECT_EQ(file.Find("A", "after"), "2");
}

TEST_F(ProfileFileTest, OversizedFileIsNeitherReadNorReplaced) {
    std::string huge = "[A]\nk=1\n";
    // The file is one byte over the limit, padded with blanks after a valid section. Getting the
    // default 5 shows that the file is refused as a whole, not read up to the limit.
    huge.resize(ProfileFile::kMaxFileBytes + 1, ' ');
    Write(huge);
    ProfileFile file = File();
    EXPECT_EQ(file.GetInt("A", "k", 5), 5);
    EXPECT_FALSE(file.WriteString("A", "k", "2"));
    EXPECT_EQ(std::filesystem::file_size(tempDir_.File("kid.ini")), huge.size());
}

TEST_F(ProfileFileTest, WriteIntoAFolderOrAMissingFolderFails) {
    std::filesystem::create_directory(tempDir_.File("dir.ini"));
    EXPECT_FALSE(ProfileFile(tempDir_.File("dir.ini")).WriteString("A", "k", "v"));
    // Missing parent folders are not created by a write.
    EXPECT_FALSE(ProfileFile(tempDir_.File("no/such/x.ini")).WriteString("A", "k", "v"));
}

// A write that the disk refuses answers false and says why, naming the file, and the old file
// stays as it was: a folder that is a file, then a full and a read-only file system (which need
// the right to mount one).
TEST_F(ProfileFileTest, AWriteTheDiskRefusesSaysWhyAndKeepsTheOldFile) {
    // Write returns the path of the plain file, and using that file as a folder makes the system
    // report "Not a directory". This part needs no mount, so it runs even where the rest is
    // skipped.
    ProfileFile blocked(tempDir_.Write("plain", "x") + "/kid.ini");
    EXPECT_FALSE(blocked.WriteString("A", "k", "v"));
    EXPECT_NE(blocked.GetLastError().find("Not a directory"), std::string::npos)
        << blocked.GetLastError();

    testsupport::SmallVolume volume(tempDir_.Path() / "volume");
    if (!volume.IsMounted()) {
        GTEST_SKIP() << volume.Why();
    }
    const std::string path = (volume.Path() / "kid.ini").string();
    ProfileFile file(path);
    // The starting values must be stored before Fill takes the remaining space.
    ASSERT_TRUE(file.WriteString("Grow Slides", "Total", "12"));
    ASSERT_TRUE(file.WriteString("Grow Slides", "Level", "3"));
    const std::string before = ReadFileText(path);
    volume.Fill();
    for (const char *says : {"No space left on device", "Read-only file system"}) {
        SCOPED_TRACE(says);
        // The full disk has to be tried first, since a read-only volume would refuse the write
        // before space mattered.
        if (std::string(says) == "Read-only file system") {
            ASSERT_TRUE(volume.MakeReadOnly()) << volume.Why();
        }
        EXPECT_FALSE(file.WriteString("Grow Slides", "Total", "77"));
        EXPECT_NE(file.GetLastError().find(says), std::string::npos) << file.GetLastError();
        EXPECT_NE(file.GetLastError().find(volume.Path().string()), std::string::npos);
        // Even a deletion, which makes the text shorter, has to write a new file and so fails too.
        EXPECT_FALSE(file.DeleteKey("Grow Slides", "Level"));
        EXPECT_FALSE(file.GetLastError().empty());
        EXPECT_EQ(ReadFileText(path), before);
        EXPECT_EQ(file.GetInt("Grow Slides", "Total", 0), 12);
    }
}

TEST_F(ProfileFileTest, InterruptedWriteLeavesTheOldFileIntact) {
    Write("[A]\nk=old\n");
    ProfileFile file = File();
    std::filesystem::path seen;

    // A full disk discovered after the temporary file was written: the write reports failure.
    platform::SetAtomicWriteHookForTesting([&](const std::filesystem::path &temp) {
        seen = temp;
        // At this point the temporary file already holds the new text while kid.ini still holds
        // the old one.
        EXPECT_NE(ReadFileText(temp).find("k=new"), std::string::npos);
        // WriteString turns a CFileException into a false result; the runtime_error further down
        // is let through to the caller.
        throw CFileException(CFileException::diskFull, temp.string());
    });
    EXPECT_FALSE(file.WriteString("A", "k", "new"));
    // The hook is global and refers to a local variable, so it must be cleared before this test
    // ends or later writes would call it.
    platform::SetAtomicWriteHookForTesting({});
    // Shows that the hook really ran and that the failure above did not come from an earlier step.
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(Text(), "[A]\nk=old\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"kid.ini"}));

    // A crash at the same moment: the exception passes, the old file is still whole.
    platform::SetAtomicWriteHookForTesting(
        [](const std::filesystem::path &) { throw std::runtime_error("power cut"); });
    EXPECT_THROW(file.WriteString("A", "k", "new"), std::runtime_error);
    platform::SetAtomicWriteHookForTesting({});
    EXPECT_EQ(Text(), "[A]\nk=old\n");

    EXPECT_TRUE(file.WriteString("A", "k", "new"));
    EXPECT_EQ(Text(), "[A]\nk=new\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"kid.ini"}));
}

TEST_F(ProfileFileTest, TwoProcessesWritingAtOnceLoseNothing) {
    Write("; shared\n[Both]\n");
    constexpr int kKeys = 100;
    // From here both processes run the same loop on the same file. The names differ by side,
    // child0 and parent0, so no write replaces a key of the other.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const char *const side = child == 0 ? "child" : "parent";
    bool allWritten = true;
    for (int i = 0; i < kKeys; ++i) {
        // The write stands before && so that it still runs after an earlier one has failed.
        allWritten =
            File().WriteString("Both", side + std::to_string(i), std::to_string(i)) && allWritten;
    }
    // The child must leave here without returning to the test framework; otherwise it would go on
    // with the checks and the teardown of a folder the parent still uses.
    if (child == 0) {
        ::_exit(allWritten ? 0 : 1);
    }
    int status = 0;
    // Waiting first makes sure that all the child's writes are done before the file is checked.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(allWritten);
    const ProfileFile file = File();
    // If one process replaced the file from a copy read before the other's write, that key would
    // be lost and the count would fall below 200.
    EXPECT_EQ(file.GetKeyNames("Both").size(), 2u * kKeys);
    for (int i = 0; i < kKeys; ++i) {
        // The default -1 matches no written value, so a missing key fails even for i = 0.
        EXPECT_EQ(file.GetInt("Both", "child" + std::to_string(i), -1), i);
        EXPECT_EQ(file.GetInt("Both", "parent" + std::to_string(i), -1), i);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"kid.ini"}));
}

} // namespace
