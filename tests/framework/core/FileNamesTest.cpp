#include "framework/core/FileNames.h"

#include <gtest/gtest.h>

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

} // namespace
