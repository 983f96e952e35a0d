/*
 * Checks text buffers as plain characters, as carriers of embedded objects, and as something
 * loaded from archives, files and dialogs. An embedded object is a marker character 0xFF in the
 * text plus a link in the embed list whose key is the marker's position, so edits have to keep the
 * two in step. WithObjects builds such texts and Positions reads the keys back for comparison. The
 * number tests cover writing and lenient reading, and the file tests work in a temporary directory
 * with a scripted host in place of real dialogs.
 */
#include "text/CTextBuffer.h"

#include "framework/core/XDirSpec.h"
#include "framework/media/ResourceTypes.h"
#include "platform/HeadlessHost.h"
#include "tests/text/TextTestSupport.h"
#include "text/CTextNumber.h"
#include "text/EmbedList.h"
#include "text/EmbedRef.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using texttest::Text;

namespace {

// A text with test objects on markers at the given positions.
CTextBuffer WithObjects(const char *chars, std::initializer_list<int32_t> positions) {
    CTextBuffer text(chars);
    for (const int32_t p : positions) {
        // The last argument 1 says that the marker already stands in chars at p; with 0
        // AddEmbedCopy inserts a marker itself, as a later test shows.
        EmbedRef ref(new texttest::TestObject(), nullptr, -1, nullptr);
        EXPECT_EQ(text.AddEmbedCopy(ref, p, 1), 1);
    }
    return text;
}

// A text without objects may have no list at all, which gives an empty vector here.
std::vector<int32_t> Positions(const CTextBuffer &text) {
    std::vector<int32_t> keys;
    if (const EmbedList *list = text.GetEmbedList()) {
        for (CLink *link = list->GetHead(); link != nullptr; link = link->GetNext()) {
            keys.push_back(link->GetKey());
        }
    }
    // The list need not be in text order, so the keys are sorted before a test compares them.
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(CTextBufferCompareTest, FollowsTheSignedFoldedRules) {
    struct Case {
        const char *text;
        const char *other;
        int32_t mode;
        int16_t expected;
    };
    // Mode 1 compares case, mode 0 folds it. Characters compare as signed, so 0xC8 is -56 and
    // sorts below 'A' (65).
    const Case cases[] = {
        {"Apple", "apple", 1, kTextLess},
        {"Apple", "apple", 0, kTextEqual},
        {"Apple pie", "Apple", 1, kTextStartsWith},
        {"App", "Apple", 1, kTextLess},
        {"\xC8", "A", 1, kTextLess},
        {"\xC8", "a", 0, kTextLess},
        {"A", "\xC8", 0, kTextGreater},
        {"b", "a", 1, kTextGreater},
        {"[", "a", 0, kTextLess}, // folding turns only A-Z: '[' stays below 'a'
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.other);
        EXPECT_EQ(CTextBuffer(c.text).Compare(CTextBuffer(c.other), c.mode), c.expected);
        EXPECT_EQ(CTextBuffer(c.text).Compare(c.other, c.mode), c.expected);
    }
    // Partial forms compare positions start to count and never answer "starts with".
    EXPECT_EQ(CTextBuffer("xxABCzz").Compare(2, "..ABC", 0, 5, 1), kTextEqual);
    // Here the range picks from the other text: from position 1 "zabc" gives "abc", and "abcdef"
    // starts with that.
    EXPECT_EQ(CTextBuffer("abcdef").Compare(CTextBuffer("zabc"), 1, 3, 1), kTextStartsWith);
    EXPECT_TRUE(CTextBuffer("word").IsEqual("word"));
    EXPECT_TRUE(CTextBuffer("word").TextDiffers("Word"));
}

TEST(CTextBufferEditTest, RangesStayInsideTheText) {
    CTextBuffer text("hello");
    CTextBuffer out("x");
    // A start at the text's end gives an empty result, and the old content "x" of out is replaced,
    // not kept.
    text.Mid(out, 5, 3);
    EXPECT_EQ(Text(out), "");
    text.Right(out, 9);
    EXPECT_EQ(Text(out), "");
    text.Mid(out, 1, 99);
    EXPECT_EQ(Text(out), "ello");
    text.Left(out, 2);
    EXPECT_EQ(Text(out), "he");

    EXPECT_EQ(text.GetAt(5), 0);
    EXPECT_EQ(text.GetAt(-1), 0);
    // Writes outside the text are ignored; they neither grow it nor change it. Only SetLength
    // grows it, and the new characters are 0.
    text.SetAt(7, 'x');
    text.SetAt(-1, 'x');
    EXPECT_EQ(Text(text), "hello");
    text.SetLength(7);
    EXPECT_EQ(text.GetLength(), 7);
    EXPECT_EQ(text.GetAt(5), 0);
    EXPECT_EQ(text.GetAt(6), 0);

    CTextBuffer lines("a\nb\n");
    lines.RemoveChar('\n');
    EXPECT_EQ(Text(lines), "ab");

    CTextBuffer edit("abcdef");
    // Takes 2 characters from position 1 of the source, "YZ", and puts them at position 2.
    edit.InsertRange(CTextBuffer("XYZ"), 2, 1, 2);
    EXPECT_EQ(Text(edit), "abYZcdef");
    edit.InsertRange(CTextBuffer("XYZ"), 2, 2, 2); // past the source's end: nothing
    // The text has 8 characters here, so a count of 100 from position 6 is cut to the last two,
    // "ef".
    edit.Delete(6, 100);
    EXPECT_EQ(Text(edit), "abYZcd");
    edit.Insert(edit, 99); // itself, appended
    EXPECT_EQ(Text(edit), "abYZcdabYZcd");
    edit.ToUpper();
    EXPECT_EQ(Text(edit), "ABYZCDABYZCD");

    const CTextBuffer joined = 'x' + CTextBuffer("yz") + "!" + '?';
    EXPECT_EQ(Text(joined), "xyz!?");
}

TEST(CTextBufferEditTest, ConvertsCodesNumbersAndStrings) {
    CTextBuffer code;
    code.SetFourCharCode(MakeFourCharCode("TEXT"));
    EXPECT_EQ(Text(code), "TEXT");
    EXPECT_EQ(CTextBuffer("link").GetFourCharCode(), MakeFourCharCode("link"));
    // A text shorter than four characters fills the high bytes first and leaves the rest 0: 'a' is
    // 0x61, 'b' is 0x62.
    EXPECT_EQ(CTextBuffer("ab").GetFourCharCode(), 0x61620000u);

    // Zeros go only after a decimal point, so "100" stays whole, and a point left with nothing
    // behind it goes too: "3.000000" becomes "3".
    for (const auto &[in, out] : std::vector<std::pair<const char *, const char *>>{
             {"2.500000", "2.5"}, {"3.000000", "3"}, {"100", "100"}, {"10.01", "10.01"}}) {
        CTextBuffer number(in);
        number.StripTrailingZeros();
        EXPECT_EQ(Text(number), out) << in;
    }
    // The buffer holds all five characters, but the conversion stops at the first zero byte.
    EXPECT_EQ(CTextBuffer("ab\0cd", 5, nullptr, 0).ToXString(), XString("ab"));

    CTextBuffer clip("short");
    clip.Clip40();
    EXPECT_EQ(clip.GetCapacity(), 41);
    EXPECT_EQ(Text(clip), "short");
}

TEST(CTextNumberTest, WritesAndReadsNumbersLeniently) {
    EXPECT_EQ(Text(CTextNumber(int32_t{-42})), "-42");
    EXPECT_EQ(Text(CTextNumber(int16_t{-32768})), "-32768");
    CTextNumber number;
    // A char is written as the character itself, not as its code.
    number.SetNumber('q');
    EXPECT_EQ(Text(number), "q");

    int32_t l = 5;
    CTextNumber(int32_t{-42}).GetValue(l);
    EXPECT_EQ(l, -42);
    // Starts at 5 to show that text without a leading number stores 0 instead of leaving the
    // variable alone.
    uint16_t u = 5;
    CTextNumber(CTextBuffer("x7")).GetValue(u);
    EXPECT_EQ(u, 0);
    CTextNumber(CTextBuffer("  +17abc")).GetValue(l);
    EXPECT_EQ(l, 17);
    CTextNumber(CTextBuffer("99999999999")).GetValue(l);
    // A number too large for the type stops at its maximum, while -1 read as unsigned below wraps
    // to 0xFFFFFFFF.
    EXPECT_EQ(l, INT32_MAX);
    uint32_t ul = 0;
    CTextNumber(CTextBuffer("-1")).GetValue(ul);
    EXPECT_EQ(ul, 0xFFFFFFFFu);
    double d = 1;
    CTextNumber(CTextBuffer(" -2.5e2x")).GetValue(d);
    EXPECT_DOUBLE_EQ(d, -250.0);
    CTextNumber(CTextBuffer(".5")).GetValue(d);
    EXPECT_DOUBLE_EQ(d, 0.5);
    CTextNumber(CTextBuffer("e5")).GetValue(d);
    EXPECT_DOUBLE_EQ(d, 0.0);
    float f = 0;
    CTextNumber(CTextBuffer("1.25 ")).GetValue(f);
    EXPECT_FLOAT_EQ(f, 1.25f);

    // A number text keeps at most 40 characters; the last ten of the fifty are dropped.
    EXPECT_EQ(Text(CTextNumber(CTextBuffer(std::string(50, '7').c_str()))), std::string(40, '7'));
}

TEST(CTextBufferEmbedTest, ObjectsMoveWithInsertsAndDeletes) {
    // The literal is split after the marker because c, d, e and f are hex digits and would be read
    // as part of the \xFF escape.
    CTextBuffer target = WithObjects("ab\xFF"
                                     "cdef\xFF"
                                     "g",
                                     {2, 7});
    const CTextBuffer source = WithObjects("xyz\xFFw", {3});
    ASSERT_EQ(Positions(target), (std::vector<int32_t>{2, 7}));

    // Five characters at 4: the object at 7 moves to 12, the inserted one lands at 4 + 3.
    target.Insert(source, 4);
    EXPECT_EQ(Text(target), "ab\xFF"
                            "cxyz\xFFwdef\xFF"
                            "g");
    EXPECT_EQ(Positions(target), (std::vector<int32_t>{2, 7, 12}));
    // Position 7 of target is compared with position 3 of source; the object at 2 was there before
    // the insert and is a different one.
    EXPECT_TRUE(target.SameEmbedAt(source, 7, 3));
    EXPECT_FALSE(target.SameEmbedAt(source, 2, 3));

    // Deleting a range that covers the marker at 7 drops that object; 12 moves down to 9.
    target.Delete(6, 3);
    EXPECT_EQ(Text(target), "ab\xFF"
                            "cxydef\xFF"
                            "g");
    EXPECT_EQ(Positions(target), (std::vector<int32_t>{2, 9}));

    // Copies and ranges carry their objects; replacing a marker drops its object.
    CTextBuffer part;
    // Positions 5 to 9 are "ydef" and the marker, so the object at 9 becomes 9 - 5 = 4. Appended
    // to the 11 characters of copy it lands at 11 + 4 = 15.
    target.Mid(part, 5, 5);
    EXPECT_EQ(Positions(part), (std::vector<int32_t>{4}));
    CTextBuffer copy(target);
    copy += part;
    EXPECT_EQ(Positions(copy), (std::vector<int32_t>{2, 9, 15}));
    copy.SetAt(9, 'x');
    EXPECT_EQ(Positions(copy), (std::vector<int32_t>{2, 15}));
    copy = "plain";
    EXPECT_EQ(copy.GetEmbedList(), nullptr);

    // A marker inserted by AddEmbedCopy moves the objects after it.
    CTextBuffer added = WithObjects("a\xFF", {1});
    EmbedRef ref(new texttest::TestObject(), nullptr, -1, nullptr);
    EXPECT_EQ(added.AddEmbedCopy(ref, 0, 0), 1);
    EXPECT_EQ(Text(added), "\xFF"
                           "a\xFF");
    EXPECT_EQ(Positions(added), (std::vector<int32_t>{0, 2}));

    // An object that is not ready is not copied in.
    EmbedRef empty(new EmbedObj(), nullptr, -1, nullptr);
    EXPECT_EQ(added.AddEmbedCopy(empty, 1, 1), 0);
}

TEST(CTextBufferEmbedTest, MarkupIsWrittenInTextOrderAndEmptySectionsParseAway) {
    // The objects are added at 3 before 1, so the markup cannot come out right just by following
    // the order of adding.
    const CTextBuffer text = WithObjects("a\xFF"
                                         "b\xFF",
                                         {3, 1});
    CTextBuffer markup;
    text.WriteMarkup(markup, nullptr);
    EXPECT_EQ(Text(markup), "a<<test >>b<<test >>");

    // The last argument 1 turns on parsing of markup. A section that yields no object vanishes,
    // but "<<open" has no closing ">>" and stays as text.
    CTextBuffer parsed("x<<none>>y<<>>z<<open", nullptr, 1);
    EXPECT_EQ(Text(parsed), "xyz<<open");
}

class CTextBufferResourceTest : public texttest::ArchiveFixture {};

TEST_F(CTextBufferResourceTest, LoadsTexBeforeTextAndReportsAMissingText) {
    orb::OrbArchiveWriter writer;
    writer.Add(kTextType, 10, std::string_view("from TEX "));
    writer.Add(kTextFileType, 10, std::string_view("from TEXT"));
    writer.Add(kTextFileType, 11, std::string_view("line\r\n"));
    // The length 3 is given because the zero byte would otherwise end the string after "a"; the
    // loaded text must keep it.
    writer.Add(kTextType, 12, std::string("a\0b", 3));
    Open(writer);

    EXPECT_EQ(Text(CTextBuffer(int32_t{10})), "from TEX ");
    EXPECT_EQ(Text(CTextBuffer(int32_t{11})), "line\r\n");
    EXPECT_EQ(CTextBuffer(int32_t{12}).GetLength(), 3);
    // A missing resource does not throw here: the message itself becomes the text.
    EXPECT_EQ(Text(CTextBuffer(int32_t{123456})), "Couldn't find text resource #123456");
}

// dir_ must stay declared before folder_, whose initializer reads the directory's path.
class CTextBufferFileTest : public ::testing::Test {
protected:
    testsupport::TempDir dir_;
    XDirSpec folder_{XString((dir_.Path().string() + "/").c_str())};
};

TEST_F(CTextBufferFileTest, WritesAndReadsBackByteForByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        // 255 is the marker of an embedded object, not an ordinary character, so 254 takes its
        // place.
        bytes += static_cast<char>(i == 255 ? 254 : i);
    }
    bytes += "\r\nend";
    // The length is passed because the very first byte is 0.
    const CTextBuffer text(bytes.data(), static_cast<int32_t>(bytes.size()), nullptr, 0);
    text.WriteFile(CTextBuffer("out.txt"), nullptr, &folder_);
    const CTextBuffer back(CTextBuffer("out.txt"), nullptr, &folder_, 0);
    EXPECT_EQ(Text(back), bytes);

    // A missing file throws and leaves the text without objects.
    CTextBuffer target = WithObjects("\xFF", {0});
    EXPECT_THROW(target.ReadFile(CTextBuffer("missing.txt"), nullptr, &folder_, 0), CFileException);
    EXPECT_EQ(target.GetEmbedList(), nullptr);
}

TEST_F(CTextBufferFileTest, TheDialogsAskTheHost) {
    platform::HeadlessHost host;
    dir_.Write("chosen.txt", std::string("picked"));
    // The host hands out these answers in order, one per dialog: a file, a cancel, then a file to
    // save to.
    host.ScriptFileChoice(dir_.File("chosen.txt"));
    host.ScriptFileCancel();
    host.ScriptFileChoice(dir_.File("saved.txt"));

    CTextBuffer text("unchanged");
    EXPECT_EQ(text.OpenWithDialog(nullptr, 0), 1);
    EXPECT_EQ(Text(text), "picked");
    // A cancelled dialog returns 0 and leaves the text as it was.
    EXPECT_EQ(text.OpenWithDialog(nullptr, 0), 0);
    EXPECT_EQ(Text(text), "picked");
    EXPECT_EQ(text.SaveWithDialog(nullptr), 1);
    EXPECT_EQ(text.SaveWithDialog(nullptr), 0); // nothing scripted: cancel
    std::ifstream saved(dir_.File("saved.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "picked");
    // One entry per request, cancelled ones included: false for opening, true for saving.
    EXPECT_EQ(host.GetFileChoiceRequests(), (std::vector<bool>{false, false, true, true}));
}

} // namespace
