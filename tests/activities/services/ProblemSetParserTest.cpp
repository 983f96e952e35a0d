/*
 * Feeds tab-separated problem tables to the parser and compares the list files and the review
 * index it leaves in a temporary "Problems" folder. Text comes in directly through Write, or
 * through ImportFile, whose file choice is scripted on the headless host. Parsing and exporting
 * are also checked on their own, without files.
 */
#include "activities/services/problems/ProblemSetParser.h"

#include "framework/core/XDirSpec.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "platform/HeadlessHost.h"
#include "platform/Host.h"
#include "tests/support/TempDir.h"
#include "text/CTextBuffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

CTextBuffer T(const std::string &s) {
    return CTextBuffer(s.data(), static_cast<int32_t>(s.size()), nullptr, 0);
}

class ProblemSetParserTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        // The folder must exist before Init, which looks it up; without it GetFolder gives null,
        // and Write dereferences that pointer.
        std::filesystem::create_directories(tempDir_.Path() / "Problems");
        previousHost_ = platform::SetHost(&host_);
        parser_ = std::make_unique<ProblemSetParser>(XDirSpec(XString(tempDir_.Path().c_str())));
        parser_->SetIndexId(599999);
        parser_->Init();
    }
    void TearDown() override {
        // The resource chain outlives a test, so it is emptied to keep the next one from reading
        // this folder. The host is put back because host_ dies with the fixture.
        parser_.reset();
        ReleaseAllResourceFetchers();
        platform::SetHost(previousHost_);
    }

    std::string File(const std::string &name) const {
        const std::filesystem::path path = tempDir_.Path() / "Problems" / name;
        // The marker keeps a file that was never written apart from an empty one.
        return std::filesystem::exists(path) ? testsupport::ReadFileText(path) : "<none>";
    }
    void Write(const std::string &text, int32_t merge) {
        parser_->WriteProblemSets(0, T(text), *parser_->GetFolder(), merge);
    }

    platform::HeadlessHost host_;
    platform::Host *previousHost_ = nullptr;
    std::unique_ptr<ProblemSetParser> parser_;
};

TEST_F(ProblemSetParserTest, RowsBecomeListFilesAndTheReviewIndex) {
    ASSERT_NE(parser_->GetFolder(), nullptr);
    // The first field names the list and is left out of the stored row, whose line end becomes a
    // carriage return. The names that get a file here are all six digits.
    Write("500000\tr\t07\tcat\n"
          "12ab\tr\t3\tnot a list\n"
          "123\tr\t4\ttoo short\n"
          "../../x1\tr\t5\toutside\n"
          "500000\tr\t0\tdog\n"
          "100002\tReview\t1\t2\n"
          "100004\ts\t\tno number\n",
          0);
    EXPECT_EQ(File("500000.TEX"), "r\t07\tcat\rr\t0\tdog\r") << "both rows of a list";
    EXPECT_EQ(File("100002.TEX"), "Review\t1\t2\r");
    EXPECT_EQ(File("100004.TEX"), "s\t\tno number\r");
    EXPECT_EQ(File("12ab.TEX"), "<none>");
    EXPECT_EQ(File("123.TEX"), "<none>");
    EXPECT_FALSE(std::filesystem::exists(tempDir_.Path() / "x1.TEX"));
    // One leading zero goes ("07" is 7, "0" stays); review rows and empty numbers add nothing.
    EXPECT_EQ(File("599999.TEX"), "7\t500000\r0\t500000\r");

    // The folder is a source of the chain: the new list is what the game reads.
    EXPECT_EQ(CTextBuffer(500000).ToXString(), XString("r\t07\tcat\rr\t0\tdog\r"));
}

TEST_F(ProblemSetParserTest, MergeAppendsAndWithoutMergeAnImportReplaces) {
    Write("500000\tr\t1\ta\n", 0);
    Write("500000\tr\t2\tb\n", 1);
    EXPECT_EQ(File("500000.TEX"), "r\t1\ta\rr\t2\tb\r");
    EXPECT_EQ(CTextBuffer(500000).ToXString(), XString("r\t1\ta\rr\t2\tb\r"))
        << "no stale copy is served";
    // Without merge the old file is replaced once per import, not once per row, so both new rows
    // stay.
    Write("500000\tr\t3\tc\n500000\tr\t4\td\n", 0);
    EXPECT_EQ(File("500000.TEX"), "r\t3\tc\rr\t4\td\r");
}

TEST_F(ProblemSetParserTest, ImportStripsQuotesAndTakesWhatItCan) {
    // The header and the stray line do not start with a list number and are skipped, though the
    // latter contains 500002. Outer quotes go, even the unpaired one before 6, while doubled
    // quotes inside a field stay doubled.
    const std::string exported = tempDir_.Write(
        "export.txt",
        "\"{{12}}\"\n\"500000\"\t\"r\"\t\"05\"\t\"say \"\"hi\"\"\"\n\"stray\t500002\"\n"
        "500004\tr\t\"6\n");
    host_.ScriptFileChoice(exported);
    parser_->ImportFile(1, 1);
    EXPECT_EQ(File("500000.TEX"), "r\t05\tsay \"\"hi\"\"\r");
    EXPECT_EQ(File("500004.TEX"), "r\t6\r");
    EXPECT_EQ(File("599999.TEX"), "5\t500000\r6\t500004\r");

    // A cancelled choice, or no "Problems" folder, imports nothing.
    host_.ScriptFileCancel();
    parser_->ImportFile(1, 1);
    std::filesystem::remove_all(tempDir_.Path() / "Problems");
    // A new parser is needed, since the first one found its folder before it was removed.
    ProblemSetParser without{XDirSpec(XString(tempDir_.Path().c_str()))};
    without.Init();
    EXPECT_EQ(without.GetFolder(), nullptr);
    // The choice is valid and export.txt lies outside "Problems", so only the absent folder can
    // stop this import, which must not create it either.
    host_.ScriptFileChoice(exported);
    without.ImportFile(1, 1);
    EXPECT_FALSE(std::filesystem::exists(tempDir_.Path() / "Problems"));
}

TEST_F(ProblemSetParserTest, AnExportParsesIntoTheSameSets) {
    // Mixes three line ends: CR LF, a lone CR and a lone LF. The last row joins the first list, so
    // three rows make two lists.
    const CTextBuffer text = T("500000\tr\t1\ta\r\n100000\ts\t02\tb\r500000\tReview\t1\n");
    const ProblemSetParser::ProblemSets sets = ProblemSetParser::Parse(text);
    ASSERT_EQ(sets.lists.size(), 2u);
    const ProblemSetParser::ProblemSets again =
        ProblemSetParser::Parse(ProblemSetParser::Export(sets));
    ASSERT_EQ(again.lists.size(), sets.lists.size());
    // Compared by position, so an export must also keep the order of the lists.
    for (size_t i = 0; i < sets.lists.size(); ++i) {
        EXPECT_EQ(again.lists[i].field, sets.lists[i].field);
        EXPECT_EQ(again.lists[i].rows.ToXString(), sets.lists[i].rows.ToXString());
    }
    EXPECT_EQ(again.reviewIndex.ToXString(), sets.reviewIndex.ToXString());
    EXPECT_EQ(sets.reviewIndex.ToXString(), XString("1\t500000\r2\t100000\r"));
}

} // namespace
