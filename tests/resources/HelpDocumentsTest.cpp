/*
 * Takes the document found through string 2004 as the reference, holds other paths to returning
 * that same pointer or null, and then checks that its text has a title and no links.
 */
#include "resources/HelpDocuments.h"

#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using resources::FindHelpDocument;

// The help path is a folder and the file's name; only the name finds the document, in any case.
TEST(HelpDocumentsTest, TheHelpFileFindsItsDocumentByNameWhateverTheFolder) {
    const char *adult = FindHelpDocument(resources::FindString(2004));
    ASSERT_NE(adult, nullptr) << "the help file the application opens";
    struct Case {
        const char *path;
        bool found;
    };
    for (const Case &c :
         {Case{"harrow4.hlp", true}, Case{"/home/kid/data/harrow4.hlp", true},
          Case{"C:\\Harrow\\HARROW4.HLP", true}, Case{"harrow3.hlp", false},
          Case{"harrow4.hlp.old", false}, Case{"", false}, Case{"/data/harrow4.hlp/", false}}) {
        // This compares addresses, not text. "/data/harrow4.hlp/" ends in a separator, which
        // leaves an empty name, so it must give null.
        EXPECT_EQ(FindHelpDocument(c.path), c.found ? adult : nullptr) << c.path;
    }
    const std::string text(adult);
    EXPECT_NE(text.find("<title>"), std::string::npos) << "the help window's title";
    EXPECT_EQ(text.find("href"), std::string::npos) << "nothing to follow out of the help";
}

} // namespace
