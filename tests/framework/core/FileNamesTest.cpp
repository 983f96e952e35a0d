#include "framework/core/FileNames.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

namespace {

std::string Str(const XString &s) {
    return std::string(s.CStr(), s.GetLength());
}

TEST(FileNames, EscapeUserNameTable) {
    const struct {
        std::string name;
        std::string escaped;
    } cases[] = {
        {"Mary-Ann O'Neil", "Mary-Ann O'Neil"}, // letters, spaces, hyphens, apostrophes stay
        {"Kid2", "Kid#32"},                     // digits are escaped
        {"Jo#2", "Jo###32"},                    // "#" doubles, so "#xx" is never ambiguous
        {"\xE9mile", "#e9mile"},                // high bytes in lowercase hex
        {"a/b\\c:d", "a#2fb#5cc#3ad"},          // separators can never reach a path
        {"$%'`-@{}~!()&_^. ", "$%'`-@{}~!()&_^. "},
        {"", ""},
    };
    for (const auto &c : cases) {
        XString text(c.name.c_str());
        EscapeUserName(text);
        EXPECT_EQ(Str(text), c.escaped) << c.name;
    }
}

TEST(FileNames, MakeSafeFileNameTable) {
    const struct {
        std::string source;
        int changed;
        std::string shortName;
    } cases[] = {
        {"Mary Ann.ini", 1, "MaryAn~1.ini"},
        {"a.b.c.ini", 1, "abc~1.ini"},
        {"Samantha.ini", 0, ""},
        {".ini", 1, "ini~1"}, // a leading dot is not an extension
        {"Christopher.ini", 1, "Christ~1.ini"},
        {"a.text", 1, "a~1.tex"},
        {"x[1].ini", 1, "x_1_~1.ini"},
        {"SHORT", 0, ""},
    };
    for (const auto &c : cases) {
        XString out("untouched");
        EXPECT_EQ(MakeSafeFileName(XString(c.source.c_str()), out, 1), c.changed) << c.source;
        EXPECT_EQ(Str(out), c.changed ? c.shortName : "untouched") << c.source;
    }
}

TEST(FileNames, UserFileNamesAreEscapedNeverShortened) {
    XString name("Mary Ann the 2nd.ini");
    MakeUserFileName(name);
    EXPECT_EQ(Str(name), "Mary Ann the #32nd.ini");
}

TEST(LegalFileNames, ForbiddenCharactersDotsAndLength) {
    const struct {
        const char *title;
        int32_t maxLength;
        const char *legal;
    } cases[] = {
        {"a\\b<c>d:e\"f|g*h/i?j", 64, "a-b-c-d-e-f-g-h-i-j"},
        {"my work", 64, "my work"}, // blanks are fine off the 8.3 system
        {"v1.2.final.rbs", 64, "v1-2-final.rbs"},
        {"notes.text", 64, "notes-text"}, // a dot with four characters after it is not kept
        {"ends.", 64, "ends."},
        {"abcdefghijkl", 8, "abcd_jkl"}, // the middle five give way to one "_"
        {"abcdefghijkl.txt", 12, "abcd_jkl.txt"},
        {"abcdefghijkl.txt", 16, "abcdefghijkl.txt"},
        {"abcdefgh.txt", 5, "_.txt"}, // no room for the base at all
        {"abcdefgh.txt", 3, "_.t"},
        {"anything", 0, ""},
        {"", 8, ""},
    };
    for (const auto &c : cases) {
        const XString legal = MakeLegalFileName(XString(c.title), c.maxLength);
        EXPECT_EQ(Str(legal), c.legal) << c.title << " within " << c.maxLength;
        EXPECT_LE(legal.GetLength(), FileNameLengthLimit(c.maxLength));
    }
    EXPECT_EQ(FileNameLengthLimit(-1), 255u); // no limit of the caller's: the system's
    EXPECT_EQ(Str(MakeLegalFileName(XString(300, 'x'), -1)).size(), 255u);
}

class UniqueFileNames : public testsupport::TempDirTest {
protected:
    XDirSpec Folder() const { return XDirSpec(XString(tempDir_.Path().string().c_str())); }
};

TEST_F(UniqueFileNames, NumbersTheLegalNameBeforeItsExtension) {
    const XString ext(".rbs"); // the numbers go before the dot
    // A free name comes back legal.
    EXPECT_EQ(Str(MakeUniqueFileName(Folder(), XString("my/work.rbs"), 64, ext)), "my-work.rbs");
    tempDir_.Write("my-work.rbs", "x");
    EXPECT_EQ(Str(MakeUniqueFileName(Folder(), XString("my/work.rbs"), 64, ext)), "my-work2.rbs");
    EXPECT_EQ(Str(MakeUniqueFileName(Folder(), XString("my-work.rbs"), 64, ext)), "my-work2.rbs");
    tempDir_.Write("my-work2.rbs", "x");
    std::filesystem::create_directory(tempDir_.Path() / "my-work3.rbs"); // a folder counts too
    EXPECT_EQ(Str(MakeUniqueFileName(Folder(), XString("my-work.rbs"), 64, ext)), "my-work4.rbs");
    EXPECT_EQ(FileOrFolderExists(Folder(), XString("my-work3.rbs")), 1);
    EXPECT_EQ(FileOrFolderExists(Folder(), XString("my-work4.rbs")), 0);
    // Numbered names are fitted to the limit too.
    tempDir_.Write("abcd_jkl", "x");
    EXPECT_EQ(Str(MakeUniqueFileName(Folder(), XString("abcdefghijkl"), 8, XString())), "abc_jkl2");
}

TEST_F(UniqueFileNames, FolderHasFileWithExtensionInAnyCase) {
    const uint32_t creator = 0x46725764; // 'FrWd'
    const uint32_t type = 0x52656246;    // 'RebF'
    EXPECT_EQ(FolderHasFileWithExtension(Folder(), creator, type, XString("rbs")), 0);
    tempDir_.Write("rbs", "x");           // shorter than ".rbs"
    tempDir_.Write("board.rbsx", "x");    // a longer extension
    tempDir_.Write("sub/inner.rbs", "x"); // a folder's files are not the folder's
    EXPECT_EQ(FolderHasFileWithExtension(Folder(), creator, type, XString("rbs")), 0);
    tempDir_.Write("Board.RbS", "x");
    EXPECT_EQ(FolderHasFileWithExtension(Folder(), creator, type, XString("rbs")), 1);
    EXPECT_EQ(FolderHasFileWithExtension(Folder(), creator, type, XString("RBS")), 1);
    const XDirSpec missing(Folder(), XString("missing"));
    EXPECT_EQ(FolderHasFileWithExtension(missing, creator, type, XString("rbs")), 0);
    EXPECT_EQ(HasExtension(XFileSpec(Folder(), XString("x.air")), 0, 0, XString("AIR")), 1);
}

} // namespace
