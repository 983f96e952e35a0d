/*
 * Runs the file and directory iterators over real folders built in a temporary directory. The two
 * share one pattern: construct on a folder, test More(), read the current entry, then advance with
 * ++. The file iterator skips subfolders and the directory iterator skips files, so an existing
 * folder may list nothing, while a missing one throws from the constructor.
 */
#include "framework/core/XFileIterator.h"
#include "framework/core/XDirectoryIterator.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Str(const XString &s) {
    return std::string(s.CStr(), s.GetLength());
}

class FileIteratorTest : public testsupport::TempDirTest {
protected:
    XDirSpec Dir(const std::string &relative = {}, bool trailing = false) const {
        std::string text = (tempDir_.Path() / relative).string();
        // Joining an empty relative path leaves a '/' at the end, so it is stripped here; only the
        // trailing flag then decides whether the text ends in a separator.
        while (!text.empty() && text.back() == '/') {
            text.pop_back();
        }
        if (trailing) {
            text += '\\';
        }
        return XDirSpec(XString(text.c_str()));
    }

    std::vector<std::string> FileNames(const XDirSpec &dir) const {
        std::vector<std::string> names;
        for (XFileIterator it(dir); it.More(); it++) {
            names.push_back(Str(it.GetFileSpec().GetName()));
        }
        return names;
    }
};

TEST_F(FileIteratorTest, WalksFilesOnlyWithTheirPositions) {
    tempDir_.Write("b.txt", "");
    tempDir_.Write("A.txt", "");
    tempDir_.Write("c.dat", "");
    tempDir_.Write("Sub/inner.txt", "");
    XFileIterator it(Dir());
    const std::vector<std::string> expected = {"A.txt", "b.txt", "c.dat"};
    for (int16_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(it.More());
        // Positions count from 1, so index 0 pairs with position 1.
        EXPECT_EQ(it.GetPosition(), i + 1);
        EXPECT_EQ(it.GetFileSpec(), XFileSpec(Dir(), XString(expected[i].c_str())));
        it++;
    }
    EXPECT_FALSE(it.More());
    EXPECT_EQ(Str(it.GetFileSpec().GetName()), "c.dat"); // keeps the last file seen
}

TEST_F(FileIteratorTest, FoldersWithoutFilesListNothing) {
    fs::create_directory(tempDir_.Path() / "Empty");
    tempDir_.Write("OnlyFolders/One/x.txt", "");
    fs::create_directory(tempDir_.Path() / "OnlyFolders" / "Two");
    EXPECT_FALSE(XFileIterator(Dir("Empty")).More());
    // The file inside One is not found: the search does not descend.
    EXPECT_FALSE(XFileIterator(Dir("OnlyFolders")).More());
}

TEST_F(FileIteratorTest, TrailingSeparatorGivesTheSameListing) {
    tempDir_.Write("F/one", "");
    tempDir_.Write("F/two", "");
    EXPECT_EQ(FileNames(Dir("F")), FileNames(Dir("F", true)));
    // Equality alone would also hold for two empty lists.
    EXPECT_EQ(FileNames(Dir("F")).size(), 2u);
}

TEST_F(FileIteratorTest, ACopyKeepsItsFileWhileTheOriginalMovesOn) {
    tempDir_.Write("1.txt", "");
    tempDir_.Write("2.txt", "");
    tempDir_.Write("3.txt", "");
    XFileIterator it(Dir());
    // Postfix ++ returns the state before the step, so the copy stays on 1.txt at position 1 while
    // the original goes to 2.txt.
    const XFileIterator before = it++;
    EXPECT_EQ(Str(before.GetFileSpec().GetName()), "1.txt");
    EXPECT_EQ(before.GetPosition(), 1);
    EXPECT_EQ(Str(it.GetFileSpec().GetName()), "2.txt");
    EXPECT_TRUE(before.More());

    // Only one file is left after 2.txt, so a step of 5 runs off the end and stops there.
    it.Step(5);
    EXPECT_FALSE(it.More());
    EXPECT_EQ(Str(it.GetFileSpec().GetName()), "3.txt");
}

TEST_F(FileIteratorTest, AMissingFolderCannotBeSearched) {
    try {
        XFileIterator it(Dir("Missing"));
        ADD_FAILURE() << "no exception";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::generic);
    }
    EXPECT_THROW(XDirectoryIterator(Dir("Missing")), CFileException);
}

TEST_F(FileIteratorTest, DirectoryIteratorWalksSubfoldersOnly) {
    tempDir_.Write("file.txt", "");
    tempDir_.Write("Beta/x", "");
    fs::create_directory(tempDir_.Path() / "alpha");
    std::vector<std::string> names;
    for (XDirectoryIterator it(Dir()); it.More(); it++) {
        names.push_back(Str(it.GetDirSpec().GetPath()));
    }
    const std::string root = Str(Dir().GetPath());
    // The order ignores case: by byte value "Beta" would come before "alpha".
    EXPECT_EQ(names, (std::vector<std::string>{root + "/alpha", root + "/Beta"}));
}

} // namespace
