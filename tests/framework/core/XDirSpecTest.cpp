/*
 * Checks the path classes XDirSpec and XFileSpec and the helper MakeTempFileName. The first tests
 * work on path texts alone: joins, the length limit and the splitting into folder and name. The
 * PathTest cases then run against a real temporary folder; they pass backslash paths, often in the
 * wrong case, to the code under test and look at the result through std::filesystem, which takes
 * names as they are. Because names are matched without regard to case by the one and exactly by
 * the other, the checks for differently spelled names need a case-sensitive file system.
 */
#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"

#include "platform/Host.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Takes the length from the string itself instead of searching for a terminator.
std::string Str(const XString &s) {
    return std::string(s.CStr(), s.GetLength());
}
XString X(const std::string &s) {
    return XString(s.c_str(), static_cast<uint32_t>(s.size()));
}

// Paths in a temporary folder, written with backslashes as the game's code writes them.
class PathTest : public testsupport::TempDirTest {
protected:
    // Builds an absolute path and turns each slash into a backslash, also those of the temporary
    // folder: /tmp/t1 with Data becomes \tmp\t1\Data. An empty argument gives the folder itself.
    XString Win(const std::string &relative = {}) const {
        std::string text = tempDir_.Path().string();
        if (!relative.empty()) {
            text += "\\" + relative;
        }
        for (char &c : text) {
            c = c == '/' ? '\\' : c;
        }
        return X(text);
    }
    XDirSpec Dir(const std::string &relative = {}) const { return XDirSpec(Win(relative)); }
    XFileSpec File(const std::string &relative) const { return XFileSpec(Win(relative)); }
    // Goes round the classes under test and looks for the exact spelling. The status is that of a
    // link itself, so a link counts as present even when its target is gone.
    bool OnDisk(const std::string &relative) const {
        return fs::exists(fs::symlink_status(tempDir_.Path() / relative));
    }
};

// In these rows a folder text with a backslash in it is joined by a backslash and one without by a
// slash, unless a separator already ends it. An empty folder adds none, so the name stays
// relative, while an empty name still gets the separator.
TEST(PathJoin, JoinTable) {
    const struct {
        std::string folder;
        std::string name;
        std::string joined;
    } cases[] = {
        {"C:\\A", "b", "C:\\A\\b"},
        {"C:\\A\\", "b", "C:\\A\\b"},
        {"C:\\A/", "b", "C:\\A/b"}, // a slash already separates
        {"/opt/harrow", "b", "/opt/harrow/b"},
        {"/opt/harrow/", "Harrowme.ORB", "/opt/harrow/Harrowme.ORB"},
        {"/data\\Kid00001", "Mary.ini", "/data\\Kid00001\\Mary.ini"},
        {"A", "b", "A/b"},
        {"", "b", "b"},
        {"C:\\A", "", "C:\\A\\"},
    };
    for (const auto &c : cases) {
        // Folders and files have to join alike, so each row goes through both constructors.
        EXPECT_EQ(Str(XDirSpec(XDirSpec(X(c.folder)), X(c.name)).GetPath()), c.joined) << c.folder;
        EXPECT_EQ(Str(XFileSpec(XDirSpec(X(c.folder)), X(c.name)).GetPath()), c.joined) << c.folder;
    }
}

// The longest path that fits has 260 characters: 250 + 1 + 9 = 260 passes and 250 + 1 + 10 = 261
// fails. The rows with 258 and 1 show that only the sum counts, not which part is long.
TEST(PathJoin, LimitTable) {
    // {folder length, name length, fits}: the folder has no trailing separator, so a join adds
    // one character.
    const struct {
        uint32_t folder;
        uint32_t name;
        bool fits;
    } cases[] = {
        {250, 9, true},  {250, 10, false}, {258, 1, true},
        {258, 2, false}, {1, 258, true},   {1, 259, false},
    };
    for (const auto &c : cases) {
        const XDirSpec folder(XString(c.folder, 'a'));
        const XString name(c.name, 'b');
        for (int asFile = 0; asFile < 2; ++asFile) {
            try {
                const XString path =
                    asFile ? XFileSpec(folder, name).GetPath() : XDirSpec(folder, name).GetPath();
                // Reached only when the join did not throw, so a row that should fail is reported
                // here.
                EXPECT_TRUE(c.fits) << c.folder << "+" << c.name << " made a path";
                EXPECT_EQ(path.GetLength(), c.folder + 1 + c.name);
            } catch (const CFileException &e) {
                EXPECT_FALSE(c.fits) << c.folder << "+" << c.name << " failed";
                EXPECT_EQ(e.m_cause, CFileException::badPath);
                // The exception names no file, so a caller that wants to report the path must know
                // it from elsewhere.
                EXPECT_TRUE(e.m_strFileName.empty());
            }
        }
    }
}

// A host that only records the message boxes it is asked to show.
class MessageRecorder : public platform::Host {
public:
    // Takes the place of the current host for as long as the object lives. Recorders must
    // therefore be destroyed in the reverse order of their making, or an old host would be put
    // back too early.
    MessageRecorder() { previous_ = platform::SetHost(this); }
    ~MessageRecorder() override { platform::SetHost(previous_); }
    void PostMessage(uint32_t, uint32_t, int32_t) override {}
    bool HasMainWindow() const override { return true; }
    bool IsMainWindowActive() const override { return true; }
    void RequestPresent() override {}
    void Quit(int) override {}
    void Wait(uint32_t) override {}
    // Answers at once, so a join that reports an error doesn't wait for a user.
    int MessageBox(const std::string &text, uint32_t style) override {
        shown.push_back({text, style});
        return platform::IDOK;
    }
    std::vector<std::pair<std::string, uint32_t>> shown;

private:
    platform::Host *previous_;
};

TEST(PathJoin, PastTheLimitTheUserIsToldThenTheJoinThrows) {
    MessageRecorder host;
    const XDirSpec folder(XString(255, 'a'));
    // 255 + 1 + 5 = 261, one character too many.
    EXPECT_THROW(XFileSpec(folder, X("b.ini")), CFileException);
    EXPECT_THROW(XDirSpec(folder, X("subfolder")), CFileException);
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].first,
              "A file path is too long to be handled by the system.  Aborting...");
    EXPECT_EQ(host.shown[0].second, platform::MB_OK | platform::MB_ICONSTOP);
    // Nothing was cut down to fit into some other file's name.
    EXPECT_NO_THROW(XFileSpec(folder, X("b")));
    // The join with the one-letter name gives 257 characters, so no third message appears.
    EXPECT_EQ(host.shown.size(), 2u);
}

// A text without a separator is its own directory and its own parent, so a loop that climbs with
// GetParent must stop when the path no longer changes. The root slash is kept, but C:\b.txt gives
// C: without a separator.
TEST(PathParts, DirectoryNameAndParent) {
    EXPECT_EQ(Str(XFileSpec(X("C:\\b.txt")).GetDirectory().GetPath()), "C:");
    EXPECT_EQ(Str(XFileSpec(X("b.txt")).GetDirectory().GetPath()), "b.txt");
    EXPECT_EQ(Str(XFileSpec(X("/b.txt")).GetDirectory().GetPath()), "/");
    EXPECT_EQ(Str(XFileSpec(X("C:\\A\\b.txt")).GetName()), "b.txt");
    EXPECT_EQ(Str(XFileSpec(X("/opt/a/b.txt")).GetName()), "b.txt");
    EXPECT_EQ(Str(XFileSpec(X("b.txt")).GetName()), "b.txt");
    EXPECT_EQ(Str(XDirSpec(X("C:\\A\\B")).GetParent().GetPath()), "C:\\A");
    EXPECT_EQ(Str(XDirSpec(X("C:\\A\\")).GetParent().GetPath()), "C:\\A");
    EXPECT_EQ(Str(XDirSpec(X("A")).GetParent().GetPath()), "A");
    // Comparison is of the texts only.
    EXPECT_NE(XDirSpec(X("C:\\A")), XDirSpec(X("c:\\a")));
    EXPECT_EQ(XFileSpec(X("C:\\A")), XFileSpec(X("C:\\A")));
}

TEST(PathParts, AppDirectoryEndsWithASeparator) {
    const XString dir = XDirSpec::GetAppDirectory().GetPath();
    // Makes sure that the last character can be read on the next line.
    ASSERT_GT(dir.GetLength(), 1u);
    EXPECT_EQ(dir.GetAt(dir.GetLength() - 1), '/');
    EXPECT_TRUE(XDirSpec::Exists(XDirSpec(dir)));
}

TEST_F(PathTest, ExistenceIgnoresCaseAndTrailingSeparators) {
    tempDir_.Write("Data/Harrowme.ORB", "orb");
    EXPECT_TRUE(XFileSpec::Exists(XFileSpec(Dir("DATA"), X("HARROWME.ORB"))));
    // The path ends in two backslashes, and both are ignored.
    EXPECT_TRUE(XDirSpec::Exists(XDirSpec(Win("data\\\\"))));
    EXPECT_TRUE(XDirSpec::Exists(Dir("data\\harrowme.orb"))); // a file answers too
    EXPECT_TRUE(XFileSpec::Exists(File("Data")));             // and a folder
    EXPECT_FALSE(XDirSpec::Exists(XDirSpec()));
    EXPECT_FALSE(XFileSpec::Exists(File("Data\\Missing.ORB")));
}

TEST_F(PathTest, CreateMakesEveryMissingLevelWithoutMovingTheWorkingFolder) {
    fs::create_directory(tempDir_.Path() / "A");
    // The working folder belongs to the whole process; a change to it would redirect relative
    // paths elsewhere in the program.
    const fs::path before = fs::current_path();
    XDirSpec::Create(Dir("a\\B\\C")); // "a" is found as "A"
    EXPECT_TRUE(fs::is_directory(tempDir_.Path() / "A" / "B" / "C"));
    // A second folder that differs only in case would split the tree in two.
    EXPECT_FALSE(OnDisk("a"));
    XDirSpec::Create(XDirSpec(Win("A\\B\\D\\")));
    EXPECT_TRUE(fs::is_directory(tempDir_.Path() / "A" / "B" / "D"));
    XDirSpec::Create(Dir("A\\B\\C")); // already there: nothing happens
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(PathTest, DeleteTreeKeepsDotFilesAndTheFoldersHoldingThem) {
    tempDir_.Write("T/a.txt", "a");
    tempDir_.Write("T/Sub/b.txt", "b");
    tempDir_.Write("T/Sub/Deeper/c.txt", "c");
    tempDir_.Write("T/Kept/.hidden", "h");
    tempDir_.Write("T/Kept/gone.txt", "g");
    tempDir_.Write("Clean/Sub/x.txt", "x");
    const fs::path before = fs::current_path();

    // Sub goes with all it holds. Kept loses gone.txt but stays because of .hidden, and so T can't
    // be removed either. Clean has no dot-file, so there the root folder goes as well.
    XDirSpec::DeleteTree(Dir("t"));
    EXPECT_FALSE(OnDisk("T/a.txt"));
    EXPECT_FALSE(OnDisk("T/Sub"));
    EXPECT_FALSE(OnDisk("T/Kept/gone.txt"));
    EXPECT_TRUE(OnDisk("T/Kept/.hidden"));
    EXPECT_TRUE(OnDisk("T")); // still holds the folder with the dot-file

    XDirSpec::DeleteTree(Dir("Clean"));
    EXPECT_FALSE(OnDisk("Clean"));
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(PathTest, DeleteTreeNeverFollowsALinkOutOfTheTree) {
    testsupport::TempDir outside;
    outside.Write("Precious/keep.txt", "keep");
    tempDir_.Write("T/a.txt", "a");
    // The tree gets a link to a folder and a link to a file, and a third link beside it serves as
    // the root of a deletion. Following one of them would delete keep.txt in the other temporary
    // folder.
    fs::create_directory_symlink(outside.Path() / "Precious", tempDir_.Path() / "T" / "Link");
    fs::create_symlink(outside.Path() / "Precious" / "keep.txt", tempDir_.Path() / "T" / "f");
    fs::create_directory_symlink(outside.Path() / "Precious", tempDir_.Path() / "RootLink");

    XDirSpec::DeleteTree(Dir("RootLink"));
    EXPECT_TRUE(fs::exists(outside.Path() / "Precious" / "keep.txt"));

    XDirSpec::DeleteTree(Dir("T"));
    // T can only go once it is empty, so the links themselves were removed while their targets
    // stayed.
    EXPECT_FALSE(OnDisk("T"));
    EXPECT_TRUE(fs::exists(outside.Path() / "Precious" / "keep.txt"));
}

// The name alone is short enough for the disk, but with the absolute folder path and the
// separators before it the text passes 260 characters. The exception leaves DeleteTree and the
// folder stays.
TEST_F(PathTest, DeleteTreeStopsAtTheFirstNameThatPassesThePathLimit) {
    tempDir_.Write("T/" + std::string(255, 'n'), "x");
    EXPECT_THROW(XDirSpec::DeleteTree(Dir("T")), CFileException);
    EXPECT_TRUE(OnDisk("T"));
}

TEST_F(PathTest, TempFileNamesAreFreshAndLeaveNothingBehind) {
    // The name is the prefix, one to four upper-case hex digits and the extension, such as
    // Tov1A.prf.
    const std::regex form("Tov[0-9A-F]{1,4}\\.prf");
    const XString first = MakeTempFileName(Dir(), X("Tov"), X("prf"));
    const XFileSpec fileSpec(first);
    EXPECT_TRUE(std::regex_match(Str(fileSpec.GetName()), form)) << Str(first);
    EXPECT_EQ(fileSpec.GetDirectory(), Dir());
    // The name is not reserved: no file stands under it until the caller creates one.
    EXPECT_FALSE(XFileSpec::Exists(fileSpec));
    EXPECT_TRUE(fs::is_empty(tempDir_.Path())); // the system's ".TMP" file is gone too

    // A taken name is never given out.
    XFileSpec::CreateEmpty(fileSpec);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(MakeTempFileName(Dir(), X("Tov"), X("prf")), first);
    }
    // The inner handler checks the cause and throws again, so that the outer macro still sees the
    // exception and its type.
    EXPECT_THROW(
        {
            try {
                MakeTempFileName(Dir("Missing"), X("Tov"), X("prf"));
            } catch (const CFileException &e) {
                EXPECT_EQ(e.m_cause, CFileException::generic);
                throw;
            }
        },
        CFileException);
}

// The folder's own name ends in .TMP, so a replacement that searched the whole path could change
// the folder instead of the file name.
TEST_F(PathTest, TempNamesChangeOnlyTheExtensionOfTheName) {
    fs::create_directory(tempDir_.Path() / "x.TMP");
    const XString made = MakeTempFileName(Dir("x.TMP"), X("Tov"), X("prf"));
    EXPECT_EQ(XFileSpec(made).GetDirectory(), Dir("x.TMP"));
}

TEST_F(PathTest, RenameNeverLosesAFile) {
    tempDir_.Write("Mary.ini", "mary");
    tempDir_.Write("Other.ini", "other");
    EXPECT_EQ(XFileSpec::Rename(File("Mary.ini"), Win("Missing\\Mary.ini")), -1);
    EXPECT_EQ(XFileSpec::Rename(File("MARY.INI"), Win("other.ini")), -1);
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.Path() / "Other.ini"), "other");
    EXPECT_EQ(XFileSpec::Rename(File("Mary.ini"), Win("Moved.ini")), 0);
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.Path() / "Moved.ini"), "mary");

    // Without regard to case the new name is already taken, by the file itself. That must not
    // count as a clash.
    XFileSpec::RenameInFolder(File("moved.ini"), X("Moved.INI")); // only the case changes
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.Path() / "Moved.INI"), "mary");
    EXPECT_FALSE(OnDisk("Moved.ini"));
}

TEST_F(PathTest, CreateEmptyAndDelete) {
    tempDir_.Write("f.dat", "contents");
    XFileSpec::CreateEmpty(File("F.DAT"));
    // The existing file was found under its other spelling and emptied, from 8 bytes to 0, instead
    // of a second one being made.
    EXPECT_EQ(fs::file_size(tempDir_.Path() / "f.dat"), 0u);
    XFileSpec::CreateEmpty(File("new.dat"));
    EXPECT_TRUE(OnDisk("new.dat"));
    try {
        // Missing folders are not created on the way; the call fails with fileNotFound.
        XFileSpec::CreateEmpty(File("Missing\\f.dat"));
        ADD_FAILURE() << "no exception";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    XFileSpec::Delete(File("NEW.DAT"));
    EXPECT_FALSE(OnDisk("new.dat"));
    XFileSpec::Delete(File("new.dat")); // nothing reported
}

} // namespace
