/*
 * Checks the path layer that lets Windows-style paths work on a case-sensitive file system. Names
 * with backslashes and any letter case are resolved part by part to what is on the disk, and the
 * functions for moving, listing and creating entries are tested with such names. The tests use
 * std::filesystem alongside to see the true spelling, so they need a file system that keeps names
 * differing in case apart.
 */
#include "platform/FileSystem.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::TempDirTest;

namespace {

class FileSystemTest : public TempDirTest {
protected:
    // The temporary folder written the way the game's code writes paths.
    std::string WinPath(const std::string &relative) const {
        // The folder's own slashes are turned as well, so /tmp/t with a.txt becomes \tmp\t\a.txt
        // and the whole path has to be converted back.
        std::string text = tempDir_.Path().string() + "\\" + relative;
        for (char &c : text) {
            if (c == '/') {
                c = '\\';
            }
        }
        return text;
    }
};

TEST_F(FileSystemTest, FindsAFileWhateverTheCaseOfItsName) {
    tempDir_.Write("Data/Harrowme.ORB", "orb");
    const fs::path resolved = platform::ResolvePath(WinPath("DATA\\HARROWME.ORB"));
    EXPECT_EQ(resolved, tempDir_.Path() / "Data" / "Harrowme.ORB");
    EXPECT_TRUE(platform::Exists(WinPath("data\\harrowme.orb")));
    EXPECT_FALSE(platform::IsDirectory(WinPath("data\\harrowme.orb")));
    EXPECT_TRUE(platform::IsDirectory(WinPath("DATA\\")));
}

TEST_F(FileSystemTest, ExactSpellingWinsAndMissingPartsKeepTheirSpelling) {
    tempDir_.Write("a/x.txt", "lower");
    // Two folders that differ in case alone. An exact match is taken first for each part, so "A"
    // picks the upper one even though "X.TXT" then has to fall back to x.txt.
    tempDir_.Write("A/x.txt", "upper");
    EXPECT_EQ(platform::ResolvePath(tempDir_.File("A/X.TXT")), tempDir_.Path() / "A" / "x.txt");
    // Both match without case: the choice is fixed, not the listing's.
    EXPECT_EQ(platform::ResolvePath(WinPath("a\\X.txt")), tempDir_.Path() / "a" / "x.txt");
    // Folder A is found, but nothing below it matches, so the rest is kept as written. That
    // spelling is what a new file would get.
    EXPECT_EQ(platform::ResolvePath(WinPath("A\\New\\Deeper.INI")),
              tempDir_.Path() / "A" / "New" / "Deeper.INI");
    // Doubled and trailing separators add no parts to the path.
    EXPECT_EQ(platform::ResolvePath(WinPath("a\\\\x.txt\\")), tempDir_.Path() / "a" / "x.txt");
}

TEST_F(FileSystemTest, EmptyTextNamesNothing) {
    EXPECT_TRUE(platform::ResolvePath("").empty());
    EXPECT_FALSE(platform::Exists(""));
    EXPECT_FALSE(platform::MakeDirectory(""));
}

TEST_F(FileSystemTest, MoveNeverReplacesAnotherEntryButMayChangeCase) {
    tempDir_.Write("Mary.ini", "mary");
    tempDir_.Write("Other.ini", "other");
    // OTHER.INI resolves to Other.ini, a different entry from the source, so the move is refused
    // and its text stays.
    EXPECT_FALSE(platform::MoveEntry(WinPath("mary.ini"), WinPath("OTHER.INI")));
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("Other.ini")), "other");

    // Here the target resolves to the source itself. That is a rename and not a replacement, so it
    // must be let through with the new spelling.
    ASSERT_TRUE(platform::MoveEntry(WinPath("MARY.INI"), WinPath("Mary.INI")));
    EXPECT_FALSE(fs::exists(tempDir_.Path() / "Mary.ini"));
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("Mary.INI")), "mary");

    // The target's folder doesn't exist; the move fails and the source stays where it was.
    EXPECT_FALSE(platform::MoveEntry(WinPath("Mary.INI"), WinPath("Missing\\Mary.INI")));
    EXPECT_TRUE(fs::exists(tempDir_.Path() / "Mary.INI"));
}

TEST_F(FileSystemTest, RemovingALinkLeavesItsTarget) {
    // A second folder holds the target, so its survival can be checked apart from the link.
    testsupport::TempDir outside;
    outside.Write("keep/precious.txt", "x");
    fs::create_directory_symlink(outside.Path() / "keep", tempDir_.Path() / "link");

    EXPECT_FALSE(platform::RemoveDirectory(tempDir_.File("link")));
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(tempDir_.Path().string(), entries));
    ASSERT_EQ(entries.size(), 1u);
    // Both flags are set for a link to a folder. Code that walks a tree must look at isLink before
    // it goes into a directory, or it would leave the tree.
    EXPECT_TRUE(entries[0].isLink);
    EXPECT_TRUE(entries[0].isDirectory);

    // A link is removed as a file, even when it points to a folder.
    EXPECT_TRUE(platform::RemoveFile(tempDir_.File("link")));
    EXPECT_TRUE(fs::exists(outside.Path() / "keep" / "precious.txt"));
}

TEST_F(FileSystemTest, ListsWithoutRegardToCase) {
    tempDir_.Write("b.txt", "");
    tempDir_.Write("A.txt", "");
    tempDir_.Write("c/d.txt", "");
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(WinPath(""), entries));
    // The listing stops at one level: c is there, but c/d.txt is not.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "A.txt");
    EXPECT_EQ(entries[1].name, "b.txt");
    EXPECT_EQ(entries[2].name, "c");
    EXPECT_TRUE(entries[2].isDirectory);
    EXPECT_FALSE(platform::ListDirectory(WinPath("none"), entries));
}

TEST_F(FileSystemTest, TempFilesAreNewAndNamedByThePrefix) {
    const std::string first = platform::CreateTempFile(tempDir_.Path().string(), "Tovane");
    const std::string second = platform::CreateTempFile(tempDir_.Path().string(), "Tovane");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // Three letters of the prefix are used. The result is a bare name, which is why the folder is
    // joined to it below.
    EXPECT_EQ(first.substr(0, 3), "Tov");
    EXPECT_EQ(first.substr(first.size() - 4), ".TMP");
    EXPECT_TRUE(fs::exists(tempDir_.Path() / first));
    EXPECT_TRUE(platform::CreateTempFile(tempDir_.File("missing"), "Tov").empty());
}

TEST_F(FileSystemTest, CreateEmptyTruncates) {
    tempDir_.Write("f.dat", "something");
    // The name is resolved first, so F.DAT empties the existing f.dat instead of making a second
    // file beside it.
    EXPECT_EQ(platform::CreateEmptyFile(WinPath("F.DAT")), 0);
    EXPECT_EQ(fs::file_size(tempDir_.Path() / "f.dat"), 0u);
    EXPECT_NE(platform::CreateEmptyFile(WinPath("no\\f.dat")), 0);
}

TEST(FileSystem, MountPointHoldsThePath) {
    EXPECT_EQ(platform::MountPointOf("/"), fs::path("/"));
    // Relies on /proc being a mount of its own, as it is on Linux.
    const fs::path mount = platform::MountPointOf("/proc/self/status");
    EXPECT_EQ(mount, fs::path("/proc"));
    const fs::path exe = platform::ExecutablePath();
    EXPECT_TRUE(fs::exists(exe));
    const fs::path exeMount = platform::MountPointOf(exe.string());
    // rfind with position 0 answers 0 just when the path begins with the mount point.
    EXPECT_EQ(exe.string().rfind(exeMount.string(), 0), 0u);
}

} // namespace
