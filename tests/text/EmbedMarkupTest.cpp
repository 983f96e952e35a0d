// Embedded objects in text: the markup reader and writer, the object kinds, sharing between
// texts, and what a text box does with them (drawing, presses on links, live objects that follow
// their box).

#include "framework/core/XCmdTarget.h"
#include "framework/core/XPostedCallback.h"
#include "framework/display/XBaseTracker.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPixelMap.h"
#include "platform/Messages.h"
#include "tests/text/LayoutTestSupport.h"
#include "text/CTextBoxDesc.h"
#include "text/CTextHyperLinkTracker.h"
#include "text/CTextScanner.h"
#include "text/EmbedAnimation.h"
#include "text/EmbedCount.h"
#include "text/EmbedFraction.h"
#include "text/EmbedHyperLink.h"
#include "text/EmbedList.h"
#include "text/EmbedRead.h"
#include "text/EmbedRef.h"
#include "text/EmbedSprite.h"
#include "text/EmbedTextBox.h"
#include "text/EmbedWrite.h"

using namespace layouttest;
using texttest::Text;

namespace {

// Ids of the resources that SetUp writes into a small archive, so markup in these tests can name
// them. The two text ids feed the "ResID:" form of a field.
constexpr int32_t kSprite = 700300; // 4 wide, 6 high, all ink
constexpr int32_t kHalfText = 700310;
constexpr int32_t kSelfText = 700311;

// Writes the text's markup into a separate buffer, so the source stays as it was and tests can
// compare plain strings, objects included.
std::string Markup(const CTextBuffer &text) {
    CTextBuffer out;
    text.WriteMarkup(out, nullptr);
    return Text(out);
}

// The final 1 asks for the markup to be read. The one-argument constructor used elsewhere keeps
// "<<" and ">>" as ordinary characters, which is how the tests make literal delimiters.
CTextBuffer Parsed(const std::string &markup) {
    return CTextBuffer(markup.c_str(), nullptr, 1);
}

// Gives null both when no object sits at the position and when the object is of another kind, so a
// non-null result also proves the kind. The pointer is borrowed: it holds only while some
// reference keeps the object alive. An object takes up one position, whatever the length of its
// markup.
template <class T> T *ObjectAt(const CTextBuffer &text, int32_t position) {
    const EmbedRef *ref = text.GetEmbedAt(position);
    return ref != nullptr ? dynamic_cast<T *>(ref->GetObject()) : nullptr;
}

// Counts the objects alive, so a test sees when the last reference lets one go.
class Counted : public EmbedObj {
public:
    Counted() : EmbedObj(MakeFourCharCode("cntd"), 0, 0) { ++alive; }
    ~Counted() override { --alive; }
    // Shared by the whole process, so a test that uses it sets it to 0 first.
    static inline int alive = 0;
};

// Takes the commands that links post. It returns 1 for each command and keeps them in order, so a
// test can check both which came and how many.
class RecordingTarget : public XCmdTarget {
public:
    int CanBeTarget() override { return 1; }
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<int32_t> commands;
};

class EmbedMarkupTest : public LayoutScene {
protected:
    // The base SetUp runs first because dir_ is used below to write the archive file. The fetcher
    // is added last, once the file it reads exists.
    void SetUp() override {
        LayoutScene::SetUp();
        orb::OrbArchiveWriter writer;
        imagewriter::Picture sprite;
        sprite.width = 4;
        sprite.height = 6;
        // 4 by 6 makes 24 pixels, all of the test font's ink colour, so one pixel look-up tells
        // whether the sprite was drawn there.
        sprite.pixels.assign(24, fonttest::kInk);
        writer.Add(kPcxImageType, kSprite, imagewriter::WritePcx(sprite, fonttest::GreyPalette()));
        writer.Add(kTextType, kHalfText, std::string_view("1"));
        // The whole part of this fraction names the text's own id, which gives the nesting test an
        // endless chain to cut short.
        writer.Add(kTextType, kSelfText,
                   std::string_view("<<frac { ResID:700311 } { 1 } { 2 } 700100 700100 0 0>>"));
        const std::string path = dir_.Write("Embeds.ORB", writer.Build());
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(path.c_str()))));
    }
    void TearDown() override {
        // A press leaves its tracker current, and some tests end without deleting it. It goes
        // before the base tears the scene down; deleting null does nothing when no press was made.
        delete XBaseTracker::GetCurrentTracker();
        LayoutScene::TearDown();
    }
    std::string Sprite(int32_t id = kSprite) { return "sprt " + std::to_string(id); }
};

// ---- The reader and the writer ----

TEST_F(EmbedMarkupTest, SectionsAreCutOutOrStopTheParse) {
    struct Case {
        std::string markup;
        std::string text;
    };
    // There are two outcomes: a closed section that makes no object vanishes from the text, while
    // an unclosed one ends the parse and leaves the rest as it stands, even a section that would
    // have made a sprite.
    const std::vector<Case> cases = {
        {"ab<<>>cd", "abcd"},
        {"ab<<<<>>cd", "ab<<<<>>cd"}, // the inner "<<" needs its own ">>": never closes
        {"x<<abcd>>y", "xy"},         // no reader knows the tag
        {"x<<none>>y", "xy"},
        {"a<<none>>b<<sprt 700300 0 0", "ab<<sprt 700300 0 0"}, // unclosed: stops there
        {"a>>b", "a>>b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markup);
        const CTextBuffer text = Parsed(c.markup);
        EXPECT_EQ(Text(text), c.text);
        // A text that got no object may have no list at all or an empty one; both count as none.
        EXPECT_EQ(text.GetEmbedList() == nullptr || text.GetEmbedList()->GetCount() == 0, true);
    }
}

TEST_F(EmbedMarkupTest, ASpriteSectionBecomesOneMarkerAndWritesBackTheSame) {
    const std::string markup = "x<<sprt 700300 0 2>>y";
    const CTextBuffer text = Parsed(markup);
    // "x", one marker and "y": the section's 19 characters shrink to a single position.
    ASSERT_EQ(text.GetLength(), 3);
    // A plain char may be signed, so the cast keeps a marker byte above 127 from comparing as a
    // negative number.
    EXPECT_EQ(static_cast<unsigned char>(text.GetAt(1)), kEmbedChar);
    auto *sprite = ObjectAt<EmbedSprite>(text, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetSpriteId(), kSprite);
    EXPECT_EQ(sprite->GetHorizontalOffset(), 0);
    EXPECT_EQ(sprite->GetDescent(), 2);
    EXPECT_EQ(sprite->GetKindNumber(), -1); // made empty for reading
    EXPECT_TRUE(sprite->IsReady());
    XPoint size;
    sprite->GetSize(size);
    // The size comes from the loaded picture, not from the markup, so this also shows that the
    // archive was found.
    EXPECT_EQ(size, XPoint(4, 6));
    EXPECT_EQ(Markup(text), markup);
}

TEST_F(EmbedMarkupTest, TheLinkExampleReadsItsMapsAndWritesBackUnchanged) {
    const std::string markup =
        "go <<link LinkMap(1=250,2=251) ClickedOnMap(1=249) Chars=4 XCmdID=501>>home";
    const CTextBuffer text = Parsed(markup);
    // "go " fills positions 0 to 2, so the link's marker is at 3.
    auto *link = ObjectAt<EmbedHyperLink>(text, 3);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetKindNumber(), 2);
    EXPECT_EQ(link->GetLinkMap().GetCount(), 2);
    // Entries are looked up by place, not by key: place 1 is the second pair, 2=251.
    EXPECT_EQ(link->GetLinkMap().GetValueAt(1), 251);
    EXPECT_EQ(link->GetClickedMap().GetCount(), 1);
    EXPECT_EQ(link->GetClickedMap().GetValueAt(0), 249);
    EXPECT_EQ(link->GetCharCount(), 4);
    EXPECT_EQ(link->GetCommand(), 501u);
    EXPECT_TRUE(link->IsEnabled());
    // Starts from a non-zero size so the check proves that GetSize wrote the zeros. A link takes
    // no room itself; it only colours the characters after it.
    XPoint size(9, 9);
    link->GetSize(size);
    EXPECT_EQ(size, XPoint(0, 0));
    EXPECT_EQ(Markup(text), markup);

    // Values above a byte are cut to one, as they are stored; missing parts read as nothing.
    const CTextBuffer big = Parsed("<<link Map(3=300) Clicked() Chars=1 Cmd=7>>");
    auto *cut = ObjectAt<EmbedHyperLink>(big, 0);
    ASSERT_NE(cut, nullptr);
    // 300 is 256 + 44, and the low byte is what stays.
    EXPECT_EQ(cut->GetLinkMap().GetValueAt(0), 44);
    EXPECT_EQ(cut->GetClickedMap().GetCount(), 0);
    const CTextBuffer bare = Parsed("<<link>>");
    auto *empty = ObjectAt<EmbedHyperLink>(bare, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->IsEnabled());
    EXPECT_EQ(empty->GetCharMap(), nullptr);
    EXPECT_EQ(empty->GetCommand(), 0u);
    // The writer puts out each part even when it is empty, so a bare link comes back longer than
    // it was read.
    EXPECT_EQ(Markup(bare), "<<link LinkMap() ClickedOnMap() Chars=0 XCmdID=0>>");
}

TEST_F(EmbedMarkupTest, ANestedSectionGoesWithItsFractionsPart) {
    const CTextBuffer text =
        Parsed("<<frac { 1 } { <<sprt 700300 0 0>> } { 2 } 700100 700100 0 0>>!");
    // The fraction's marker and the "!". The sprite has no marker at this level, since it belongs
    // to the numerator's text.
    ASSERT_EQ(text.GetLength(), 2);
    auto *fraction = ObjectAt<EmbedFraction>(text, 0);
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(Text(fraction->GetWhole()), "1");
    EXPECT_EQ(fraction->GetNumerator().GetLength(), 1);
    EXPECT_NE(ObjectAt<EmbedSprite>(fraction->GetNumerator(), 0), nullptr);
    EXPECT_EQ(Text(fraction->GetDenominator()), "2");
    // Written back, the part keeps its object as markup.
    EXPECT_EQ(Markup(text), "<<frac { 1 } { <<sprt 700300 0 0>> } { 2 } 700100 700100 0 0>>!");
}

TEST_F(EmbedMarkupTest, ResourceTextsFillPartsAndStopNestingEightDeep) {
    // The empty whole part is written with two spaces between its braces: one belongs to the
    // opening, the other to the closing.
    const CTextBuffer half = Parsed("<<frac {  } { ResID:700310 } { 2 } 700100 700100 0 0>>");
    ASSERT_NE(ObjectAt<EmbedFraction>(half, 0), nullptr);
    EXPECT_EQ(Text(ObjectAt<EmbedFraction>(half, 0)->GetNumerator()), "1");

    const CTextBuffer missing = Parsed("<<frac { ResID:700399 } { 1 } { 2 } 700100 700100 0 0>>");
    ASSERT_NE(ObjectAt<EmbedFraction>(missing, 0), nullptr);
    // A missing text does not drop the fraction. The message takes the field's place, so the gap
    // shows up on screen.
    EXPECT_EQ(Text(ObjectAt<EmbedFraction>(missing, 0)->GetWhole()),
              "Couldn't find text resource #700399");

    // A text naming itself: eight texts deep, then the field keeps its own text.
    const CTextBuffer self = Parsed("<<frac { ResID:700311 } { 1 } { 2 } 700100 700100 0 0>>");
    int32_t depth = 0;
    const CTextBuffer *part = &self;
    // Walks down through the whole parts until one holds no fraction at its start. Each text is
    // owned by the fraction above it, so the pointers hold as long as self does.
    while (auto *fraction = ObjectAt<EmbedFraction>(*part, 0)) {
        part = &fraction->GetWhole();
        ++depth;
    }
    // The outer fraction comes from the markup itself and counts 1; each resource text below it
    // adds one more, so eight nested texts give nine fractions.
    EXPECT_EQ(depth, 1 + CTextScanner::kMaxResourceNesting);
    EXPECT_EQ(Text(*part), "ResID:700311");
}

TEST_F(EmbedMarkupTest, LiteralDelimitersReadBackAsWritten) {
    // Runs of odd and even length, pairs side by side and lone signs, because the writer has to
    // break each pair without changing the characters that are read back.
    const std::vector<std::string> texts = {"<<x>>", "<",   "<<",    "<<<",      ">>",   "a<>>b",
                                            "<>",    "><<", "x>>>y", "<<<<>>>>", "a< b", "{ } "};
    for (const std::string &literal : texts) {
        SCOPED_TRACE(literal);
        const CTextBuffer text(literal.c_str());
        const std::string markup = Markup(text);
        EXPECT_EQ(Text(Parsed(markup)), literal) << markup;
    }
    // A text without pairs is written as it stands.
    EXPECT_EQ(Markup(CTextBuffer("a<b>c")), "a<b>c");
    // One sign of each pair is written as a section of its own: "<<lt>>" then a bare "<", the x,
    // then "<<gt>>" and a bare ">". No bare pair is left for the reader to take as a delimiter.
    EXPECT_EQ(Markup(CTextBuffer("<<x>>")), "<<lt>><x<<gt>>>");
    // A "<" just before an object does not run into its section.
    CTextBuffer withObject = Parsed("a<<lt>><<sprt 700300 0 0>>");
    // "a", the "<" from the lt section, and the sprite's marker.
    EXPECT_EQ(withObject.GetLength(), 3);
    EXPECT_EQ(Text(Parsed(Markup(withObject))).substr(0, 2), "a<");
    // The parsed text is a temporary that lasts to the end of this statement, so the pointer is
    // only compared with null and not kept.
    EXPECT_NE(ObjectAt<EmbedSprite>(Parsed(Markup(withObject)), 2), nullptr);
}

TEST_F(EmbedMarkupTest, ALiteralSectionSurvivesWriteFileAndReadFile) {
    testsupport::TempDir folder;
    const XDirSpec dir(XString(folder.Path().string().c_str()));
    const CTextBuffer text = Parsed("see <<lt>><x<<gt>>> and <<sprt 700300 1 2>>.");
    ASSERT_EQ(Text(text).substr(0, 9), "see <<x>>");
    // The file name is itself a CTextBuffer, and dir places it in the temporary folder. The
    // reading constructor below takes the same name and folder, with a final 1 to parse the
    // markup.
    text.WriteFile(CTextBuffer("saved.txt"), nullptr, &dir);
    const CTextBuffer back(CTextBuffer("saved.txt"), nullptr, &dir, 1);
    EXPECT_EQ(Text(back), Text(text));
    // "see <<x>> and " is 14 characters, so the sprite's marker follows at 14.
    EXPECT_NE(ObjectAt<EmbedSprite>(back, 14), nullptr);
}

// Texts a field's reader would misread if written as they stand: braces that open or close a
// field, a backslash before an "r", a leading "ResID:".
const std::vector<std::string> kFieldTexts = {
    "a\\rb", "\\r", "\\\\r", "ResID:5", "ResID:",  "xResID:5",   " } ",  "a } b",
    "x }",   "}",   "{ ",    "a { b",   "{",       "{ a } b } ", " } {", "{ { ",
    "} } }", " }}", "<{ ",   " }>",     "<< } >>", "{ <<x>> } "};

TEST_F(EmbedMarkupTest, FieldTextsInAFractionsPartsReadBackAsWritten) {
    // Each literal is used as both the first and the last part, with a plain "1" between them. A
    // brace misread in one field would spill into its neighbour, and one of the three checks would
    // fail.
    for (const std::string &literal : kFieldTexts) {
        SCOPED_TRACE(literal);
        const CTextBuffer part(literal.c_str());
        // The object goes in at 0, so the text becomes the marker and then "!". The "!" shows that
        // the fraction's section ended where it should.
        CTextBuffer text("!");
        // The reference takes over the new fraction, and AddEmbedCopy makes the text share it.
        // Nothing here deletes it by hand.
        EmbedRef ref(new EmbedFraction(part, CTextBuffer("1"), part, kMono, kMono, 3, -2), nullptr,
                     -1, nullptr);
        text.AddEmbedCopy(ref, 0, 0);
        const std::string markup = Markup(text);
        const CTextBuffer back = Parsed(markup);
        EXPECT_EQ(Text(back), Text(text)) << markup;
        auto *fraction = ObjectAt<EmbedFraction>(back, 0);
        ASSERT_NE(fraction, nullptr) << markup;
        EXPECT_EQ(Text(fraction->GetWhole()), literal) << markup;
        EXPECT_EQ(Text(fraction->GetNumerator()), "1") << markup;
        EXPECT_EQ(Text(fraction->GetDenominator()), literal) << markup;
        // Writing what was read gives the same markup, so repeated saving does not pile up more
        // escapes.
        EXPECT_EQ(Markup(back), markup);
    }
    // The delimiters are broken by an empty section, which every reader drops, older ones too.
    EXPECT_EQ(Markup(Parsed("<<frac { a }<<none>> b } { {<<none>> 1 } { x }<<none>> } 9 9 0 0>>")),
              "<<frac { a }<<none>> b } { {<<none>> 1 } { x }<<none>> } 9 9 0 0>>");
    // Braces that cannot close or open a field are written as they stand.
    const CTextBuffer plain = Parsed("<<frac { {a} } { } x} } { 2 } 700100 700100 0 0>>");
    ASSERT_NE(ObjectAt<EmbedFraction>(plain, 0), nullptr);
    // The opening brace uses up the one space after it, so the "}" that comes next has no space of
    // its own before it and cannot close the field. Neither can the one in "x}".
    EXPECT_EQ(Text(ObjectAt<EmbedFraction>(plain, 0)->GetNumerator()), "} x}");
    EXPECT_EQ(Markup(plain), "<<frac { {a} } { } x} } { 2 } 700100 700100 0 0>>");
}

TEST_F(EmbedMarkupTest, FieldTextsInABoxsTextReadBackAsWritten) {
    for (const std::string &literal : kFieldTexts) {
        SCOPED_TRACE(literal);
        CTextBoxDesc desc;
        desc.text = literal.c_str();
        desc.fontId = kMono;
        // Not the default of 1, so the check below shows that the number was really read and not
        // just left as it was.
        desc.finalValue = 7;
        CTextBuffer form;
        desc.WriteDesc(form);
        // The reader starts at this index and moves it past what it used. Ending at the form's
        // length shows that no brace in the text cut the description short or left items over.
        int32_t at = 0;
        const CTextBoxDesc back(form, at);
        EXPECT_EQ(Text(back.text), literal) << Text(form);
        EXPECT_EQ(back.fontId, kMono) << Text(form);
        EXPECT_EQ(back.finalValue, 7) << Text(form);
        EXPECT_EQ(at, form.GetLength()) << Text(form);
    }
}

// Three layers of escaping meet here: the fraction's fields lie inside the box's text field, which
// lies inside a section of the outer text. Each layer's reader must undo just its own part.
TEST_F(EmbedMarkupTest, ABoxHoldingAFractionWithBracesSurvivesWriteFileAndReadFile) {
    testsupport::TempDir folder;
    const XDirSpec dir(XString(folder.Path().string().c_str()));
    CTextBuffer boxText("a } ");
    EmbedRef fraction(new EmbedFraction(CTextBuffer("{ 1"), CTextBuffer("2 }"), CTextBuffer("3"),
                                        kMono, kMono, 0, 0),
                      nullptr, -1, nullptr);
    // "a } " is four characters long, so 4 appends the fraction at the end.
    boxText.AddEmbedCopy(fraction, 4, 0);
    CTextBox *source = Fixed("", 60, 30);
    source->GetText() = boxText;
    // The text was replaced through the reference that GetText gives, so the lines are laid out
    // again before the box is described.
    source->Reflow(nullptr, false);
    CTextBuffer text("x");
    // The embedded box is a new one built from source's description; source stays with the scene
    // and serves as the model to compare with.
    EmbedRef box(new EmbedTextBox(new CTextBox(CTextBoxDesc(*source)), 0, 0), nullptr, -1, nullptr);
    text.AddEmbedCopy(box, 1, 0);
    text.WriteFile(CTextBuffer("saved.txt"), nullptr, &dir);
    const CTextBuffer back(CTextBuffer("saved.txt"), nullptr, &dir, 1);
    ASSERT_EQ(back.GetLength(), 2);
    auto *object = ObjectAt<EmbedTextBox>(back, 1);
    ASSERT_NE(object, nullptr);
    // GetSprite gives a more general type, so the cast also checks that a real text box was built.
    auto *built = dynamic_cast<CTextBox *>(object->GetSprite());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetBoxBounds(), source->GetBoxBounds());
    EXPECT_EQ(Text(built->GetText()).substr(0, 4), "a } ");
    auto *part = ObjectAt<EmbedFraction>(built->GetText(), 4);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Text(part->GetWhole()), "{ 1");
    EXPECT_EQ(Text(part->GetNumerator()), "2 }");
    EXPECT_EQ(Text(part->GetDenominator()), "3");
}

TEST_F(EmbedMarkupTest, FormatDirectivesGoToTheTextsBox) {
    CTextBox *box = Fixed("", 100, 20);
    box->GetText() = "a<< tab 50 kRight .>>\tb<<styl 700101 1 0 0>>";
    // The parse runs on the text that the box holds, so tab and styl directives have a box to act
    // on. They leave no marker behind, only the tab character between "a" and "b".
    box->GetText().ParseMarkup(nullptr);
    EXPECT_EQ(Text(box->GetText()), "a\tb");
    ASSERT_EQ(box->GetTabStops().GetCount(), 1);
    EXPECT_EQ(box->GetTabStops().ElementAt(0)->position, 50);
    EXPECT_EQ(box->GetTabStops().ElementAt(0)->alignment, CTextTabStop::kRight);
    ASSERT_EQ(box->GetStyleRuns().GetCount(), 1);
    EXPECT_EQ(box->GetStyleRuns().ElementAt(0)->fontId, kTall);
    // A text without a box drops them.
    EXPECT_EQ(Text(Parsed("a<< tab 50 kRight .>>b")), "ab");
}

// ---- Sharing ----

TEST_F(EmbedMarkupTest, CopiedRangesShareObjectsUntilTheLastReferenceGoes) {
    Counted::alive = 0;
    {
        CTextBuffer first("ab");
        EmbedRef ref(new Counted(), nullptr, -1, nullptr);
        first.AddEmbedCopy(ref, 1, 0);
        EXPECT_EQ(Counted::alive, 1);
        CTextBuffer second;
        // First is "a", marker, "b"; this takes its last two characters, the marker and "b".
        second.Assign(first, 1, 2);
        CTextBuffer third = first + second;
        // The first number is a place in third, the second a place in the other text. Third is
        // "a*b*b" with * for a marker, so its markers are at 1 and 3, and 3 is place 0 of second.
        EXPECT_TRUE(third.SameEmbedAt(first, 1, 1));
        EXPECT_TRUE(third.SameEmbedAt(second, 3, 0));
        // One count each for ref, first and second, and two for third, which holds the object
        // twice.
        EXPECT_EQ(ref.GetHolder()->GetRefCount(), 5);
        first.Delete(1);
        second = "";
        EXPECT_EQ(Counted::alive, 1);
        // Takes out both markers in third. With first's marker deleted and second emptied, the
        // count falls from 5 to 1, and ref alone keeps the object.
        third.RemoveChar(static_cast<char>(kEmbedChar));
        EXPECT_EQ(ref.GetHolder()->GetRefCount(), 1);
        EXPECT_EQ(Counted::alive, 1);
    }
    // Checked after the inner block, because ref itself has to go before the count can reach 0.
    EXPECT_EQ(Counted::alive, 0);
}

// ---- Fractions ----

TEST_F(EmbedMarkupTest, AFractionsPictureFollowsItsGeometry) {
    EmbedFraction fraction(CTextBuffer("1"), CTextBuffer("1"), CTextBuffer("2"), kMono, kMono, 0,
                           0);
    XPixelMap *picture = fraction.GetPicture();
    ASSERT_NE(picture, nullptr);
    // Each part is 5 wide and 11 high (8 up, 2 down); one gap column after the whole part.
    ASSERT_EQ(picture->GetSize(), XSize(11, 25));
    const uint8_t black = FindNearestDisplayIndex(XRGBColor(0, 0, 0));
    // The numerator fills rows 0 to 10 and the denominator rows 14 to 24. Rows 11 to 13 between
    // them, and column 5 after the whole part, are expected to be black.
    const auto ink = [](int32_t x, int32_t y) {
        const bool whole = x <= 4 && y >= 6 && y <= 16;
        const bool numerator = x >= 6 && y <= 10;
        const bool denominator = x >= 6 && y >= 14;
        return whole || numerator || denominator;
    };
    // The picture is locked while its pixels are read.
    XLocker lock(*picture);
    for (int32_t y = 0; y < 25; ++y) {
        for (int32_t x = 0; x < 11; ++x) {
            EXPECT_EQ(fonttest::PixelAt(*picture, x, y), ink(x, y) ? fonttest::kInk : black)
                << x << "," << y;
        }
    }
    // The whole part's baseline lies on the text's: 8 rows below it.
    EXPECT_EQ(fraction.GetDescent(), 10);

    // Without a whole part there is no gap; a changed part renders again.
    EmbedFraction bare(CTextBuffer(""), CTextBuffer("1"), CTextBuffer("22"), kMono, kMono, 0, 0);
    // The wider part sets the width: "22" is two 5-wide digits and one column between them, 11 in
    // all. With "2" it falls back to 5.
    EXPECT_EQ(bare.GetPicture()->GetWidth(), 11);
    bare.SetDenominator(CTextBuffer("2"), true);
    EXPECT_EQ(bare.GetPicture()->GetWidth(), 5);
    // The whole part 0xBB adds no lift to the descent.
    EmbedFraction mark(CTextBuffer("\xBB"), CTextBuffer("1"), CTextBuffer("2"), kMono, kMono, 0, 3);
    EXPECT_EQ(mark.GetDescent(), 0 + 3);
}

// ---- Missing sprites ----

TEST_F(EmbedMarkupTest, AMissingSpriteShowsTheMessageAndTheBoxGoesOn) {
    // Other messages may already be recorded, so the test counts from here. Just one more may
    // appear for the parse and the Reflow together.
    const size_t before = host_.GetMessageBoxes().size();
    CTextBox *box = Fixed("", 100, 40);
    box->GetText() = Parsed("a<<sprt 700398 0 0>>b");
    box->Reflow(nullptr, false);
    ASSERT_EQ(host_.GetMessageBoxes().size(), before + 1);
    EXPECT_NE(host_.GetMessageBoxes().back().find("Unable to find or load a resource!"),
              std::string::npos);
    EXPECT_NE(host_.GetMessageBoxes().back().find("700398"), std::string::npos);
    auto *sprite = ObjectAt<EmbedSprite>(box->GetText(), 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->HasSprite());
    EXPECT_EQ(box->GetLineCount(), 1);
    // The object stays in the text with its id although it has no picture, so saving the text does
    // not lose the reference.
    EXPECT_EQ(Markup(box->GetText()), "a<<sprt 700398 0 0>>b");
}

// ---- Boxes: drawing, floating objects, presses ----

TEST_F(EmbedMarkupTest, BoxesDrawInlineAndFloatingObjects) {
    CTextBox *box = Fixed("", 60, 40);
    // A known background colour, so the pixel just left of the floating sprite can be told from
    // its ink.
    box->SetBackColor(1);
    box->GetText() = Parsed("<<sprt 700300 0 0>>");
    EmbedRef floating(new EmbedSprite(kSprite, 0, 0), nullptr, 0, nullptr);
    // The sprite is placed at (40, 20) under key 3. It is 4 wide, so it covers columns 40 to 43:
    // column 41 shows ink and column 39 the background.
    ASSERT_EQ(box->InsertEmbed(floating, XPoint(40, 20), 3, 1), 1);
    box->Reflow(nullptr, false);
    XPixelMap *map = box->GetPixelMap();
    XLocker lock(*map);
    // The drawn position is measured from the box's top left corner, so it can be used directly as
    // a place in the box's picture.
    const XPoint inline_ = box->GetText().GetEmbedAt(0)->GetDrawnPosition();
    EXPECT_EQ(fonttest::PixelAt(*map, inline_.x + 1, inline_.y + 1), fonttest::kInk);
    EXPECT_EQ(fonttest::PixelAt(*map, 41, 21), fonttest::kInk);
    EXPECT_EQ(fonttest::PixelAt(*map, 39, 21), 1);
    // The drawing helpers see the floating object by its key.
    struct Ref : MEmbeddedObjectRef {
        // The search hands its result over through this call. The node is then given to an
        // EmbedRef to compare the objects themselves.
        void SetNode(const XEmbeddedNode *n) override { node = n; }
        const XEmbeddedNode *node = nullptr;
    } found;
    ASSERT_EQ(FindEmbeddedObjectByIndex(*box, found, 3), 1);
    EmbedRef shared;
    shared.SetNode(found.node);
    EXPECT_EQ(shared.GetObject(), floating.GetObject());
}

TEST_F(EmbedMarkupTest, FloatingObjectsNarrowLinesByTheirMargins) {
    CTextBox *box = Fixed("", 100, 200);
    const XRect margins(4, 0, 6, 2); // left, top, right, bottom
    EmbedRef object(new EmbedSprite(kSprite, 0, 0), nullptr, 0, &margins);
    ASSERT_EQ(box->InsertEmbed(object, XPoint(0, 0), 0, 1), 1);
    // The text is set after the object was inserted. A floating object belongs to the box and not
    // to its text, so it is still there to narrow the lines.
    box->GetText() = "aaaa aaaa aaaa aaaa aaaa";
    box->Reflow(nullptr, false);
    ASSERT_GE(box->GetLineCount(), 2);
    // 4 wide plus 6 to the right: the first line starts at 10.
    EXPECT_EQ(box->GetLines().GetLine(0)->leftOffset, 10);
    EXPECT_EQ(box->GetLines().GetLine(0)->x, 10);
}

class LinkPressTest : public EmbedMarkupTest {
protected:
    // Positions are a 0, b 1, the link's marker 2, c 3, d 4, e 5 and f 6; the tests below use
    // these numbers. The maps turn the font's ink into 40 at rest and 30 while pressed.
    void SetUp() override {
        EmbedMarkupTest::SetUp();
        box_ = Fixed("", 100, 20);
        // a b [link over c d] e f: c and d carry the link.
        box_->GetText() =
            Parsed("ab<<link LinkMap(5=40) ClickedOnMap(5=30) Chars=2 XCmdID=501>>cdef");
        box_->Reflow(nullptr, false);
        // Makes target_ the receiver of the link's command, so the tests can see what was posted.
        XCmdTarget::SwitchTarget(&target_);
        link_ = ObjectAt<EmbedHyperLink>(box_->GetText(), 2);
        ASSERT_NE(link_, nullptr);
    }
    // The x of a character's middle on the first line.
    int32_t Middle(int32_t index) {
        // CharIndexAtPoint gives a place between characters, which moves on to index + 1 once x
        // passes the character's middle. The first such x is just right of the middle, so x - 1 is
        // the last column of the left half. The result is -1 if no column fits.
        for (int32_t x = 0; x < 100; ++x) {
            int32_t hit = 0;
            if (box_->CharIndexAtPoint(XPoint(x, 5), hit) == index + 1) {
                return x - 1;
            }
        }
        return -1;
    }
    // The whole column is searched because glyph and underline lie on different rows; one match is
    // enough.
    bool ColumnHas(int32_t x, uint8_t colour) {
        XPixelMap *map = box_->GetPixelMap();
        XLocker lock(*map);
        for (int32_t y = 0; y < map->GetHeight(); ++y) {
            if (fonttest::PixelAt(*map, x, y) == colour) {
                return true;
            }
        }
        return false;
    }
    // Only makes the tracker; the tests call TrackBegin, TrackMove and TrackEnd themselves. Null
    // means that the press was not taken or that the tracker is not a link's.
    CTextHyperLinkTracker *Press(int32_t x) {
        if (!box_->HandleMouseDown(Mouse(XPoint(x, 5)))) {
            return nullptr;
        }
        return dynamic_cast<CTextHyperLinkTracker *>(XBaseTracker::GetCurrentTracker());
    }

    CTextBox *box_ = nullptr;
    EmbedHyperLink *link_ = nullptr;
    RecordingTarget target_;
};

TEST_F(LinkPressTest, TheLinksCharactersTakeItsColoursAndUnderline) {
    const int32_t c = Middle(3);
    EXPECT_TRUE(ColumnHas(c, 40));
    // The ink must be gone altogether, not just joined by the link's colour.
    EXPECT_FALSE(ColumnHas(c, fonttest::kInk));
    EXPECT_TRUE(ColumnHas(Middle(4), 40));
    EXPECT_FALSE(ColumnHas(Middle(5), 40)); // after the two characters, the font's own ink
    EXPECT_TRUE(ColumnHas(Middle(1), fonttest::kInk));
}

TEST_F(LinkPressTest, AShortClickHoldsThePressedLookBeforeItsCommand) {
    EXPECT_EQ(Press(Middle(1) - 1), nullptr) << "the character before the link";
    // A press beside the link may still have left a tracker of another kind, so it is cleared
    // before the next press.
    delete XBaseTracker::GetCurrentTracker();
    CTextHyperLinkTracker *tracker = Press(Middle(3));
    ASSERT_NE(tracker, nullptr);
    // Taken before TrackBegin, so the time measured below may include more than the hold itself;
    // that check uses "at least".
    const uint32_t pressedAt = host_.Now();
    tracker->TrackBegin(Mouse(XPoint(Middle(3), 5)));
    EXPECT_EQ(link_->GetPressedState(), 1);
    EXPECT_TRUE(ColumnHas(Middle(3), 30));
    // Off the link and back: the look follows.
    tracker->TrackMove(Mouse(XPoint(Middle(0), 5)));
    EXPECT_EQ(link_->GetPressedState(), 0);
    // Leaving the link waits until the pressed look has been up for its minimum time, and the
    // host's clock shows that wait.
    EXPECT_GE(host_.Now() - pressedAt, EmbedHyperLink::kPressedMs);
    tracker->TrackMove(Mouse(XPoint(Middle(4), 5)));
    EXPECT_EQ(link_->GetPressedState(), 1);
    const uint32_t secondPress = host_.Now();
    // Restarts the hold at a moment the test knows, so the wait in TrackEnd can be checked to the
    // exact millisecond.
    link_->NotePress();
    tracker->TrackEnd(Mouse(XPoint(Middle(4), 5), platform::WM_LBUTTONUP));
    EXPECT_EQ(link_->GetPressedState(), 0);
    EXPECT_EQ(host_.Now() - secondPress, EmbedHyperLink::kPressedMs);
    // The command is posted, not sent from inside TrackEnd. It arrives only when the posted
    // callbacks run.
    EXPECT_TRUE(target_.commands.empty());
    RunPostedCallbacks();
    EXPECT_EQ(target_.commands, std::vector<int32_t>{501});
}

TEST_F(LinkPressTest, AReleaseOffTheLinkPostsNothing) {
    CTextHyperLinkTracker *tracker = Press(Middle(4));
    ASSERT_NE(tracker, nullptr);
    tracker->TrackBegin(Mouse(XPoint(Middle(4), 5)));
    tracker->TrackEnd(Mouse(XPoint(Middle(0), 5), platform::WM_LBUTTONUP));
    RunPostedCallbacks();
    EXPECT_TRUE(target_.commands.empty());
    // The first tracker goes before the second press makes its own.
    delete tracker;
    // The left half of the character after the link still counts.
    int32_t hit = 0;
    int32_t x = Middle(5) - 1;
    // The left half of "e" counts as place 5, the one right after "d", so it still belongs to the
    // link.
    ASSERT_EQ(box_->CharIndexAtPoint(XPoint(x, 5), hit), 5);
    EXPECT_NE(Press(x), nullptr);
}

TEST_F(LinkPressTest, ALinkWithoutColoursKeepsItsLookButStillPosts) {
    box_->GetText() = Parsed("ab<<link LinkMap() ClickedOnMap(5=30) Chars=2 XCmdID=77>>cdef");
    box_->Reflow(nullptr, false);
    CTextHyperLinkTracker *tracker = Press(Middle(3));
    ASSERT_NE(tracker, nullptr);
    const uint32_t before = host_.Now();
    tracker->TrackBegin(Mouse(XPoint(Middle(3), 5)));
    // The link is taken from the tracker because link_ was read from the text that has just been
    // replaced. With an empty LinkMap the pressed state stays 0, even though ClickedOnMap has an
    // entry.
    EXPECT_EQ(tracker->GetLink()->GetPressedState(), 0);
    EXPECT_FALSE(ColumnHas(Middle(3), 30));
    tracker->TrackEnd(Mouse(XPoint(Middle(3), 5), platform::WM_LBUTTONUP));
    // No pressed look was shown, so there is nothing to hold and the clock does not move.
    EXPECT_EQ(host_.Now(), before);
    RunPostedCallbacks();
    EXPECT_EQ(target_.commands, std::vector<int32_t>{77});
}

// ---- Live objects follow their box ----

TEST_F(EmbedMarkupTest, TextBoxObjectsFollowTheirBoxWhenItMovesScrollsAndHides) {
    // The box is handed over to the EmbedTextBox. The test keeps the plain pointer only to watch
    // it and does not delete it.
    auto *inner = new CTextBox(XPoint(0, 0), CTextBuffer("zz"), kMono);
    CTextBuffer text("ab");
    EmbedRef ref(new EmbedTextBox(inner, 0, 0), nullptr, -1, nullptr);
    text.AddEmbedCopy(ref, 2, 0);
    // Three more lines make four, too many for a box 24 high, so there is something to scroll.
    text += "\rc\rd\re";
    boxes_.push_back(std::make_unique<CTextBox>(XRect(10, 10, 110, 34), 0, text, kMono,
                                                CTextBox::kAlignLeft, XRect()));
    CTextBox *box = boxes_.back().get();
    const XPoint drawn = box->GetText().GetEmbedAt(2)->GetDrawnPosition();
    // The inner box has screen bounds of its own: the outer box's corner plus the place where the
    // object was drawn.
    EXPECT_EQ(inner->GetBoxBounds().TopLeft(), XPoint(10, 10) + drawn);
    EXPECT_TRUE(inner->IsVisible());

    box->MoveTo(XPoint(30, 20));
    EXPECT_EQ(inner->GetBoxBounds().TopLeft(), XPoint(30, 20) + drawn);

    box->SetVisible(false);
    EXPECT_FALSE(inner->IsVisible());
    box->SetVisible(true);
    EXPECT_TRUE(inner->IsVisible());

    ASSERT_EQ(box->ScrollBy(1, true), 1);
    EXPECT_FALSE(inner->IsVisible()) << "its line scrolled out of view";
    // The result is how many lines moved, so it is 1 for scrolling back as well.
    ASSERT_EQ(box->ScrollBy(-1, true), 1);
    EXPECT_TRUE(inner->IsVisible());
    EXPECT_EQ(inner->GetBoxBounds().TopLeft(), XPoint(30, 20) + drawn);

    box->SetOrder(7);
    // The inner box takes the same order as its owner, which the test checks after the owner's
    // order changes.
    EXPECT_EQ(inner->GetOrder(), 7);
}

TEST_F(EmbedMarkupTest, AnimationsFollowTheirBoxAndAnEmptyOneDoesNothing) {
    // A plain text box serves as the animation here, since the test looks only at its position and
    // visibility.
    auto *animation = new CTextBox(XPoint(0, 0), CTextBuffer("y"), kMono);
    CTextBuffer text("a");
    EmbedRef ref(new EmbedAnimation(animation, 0, 0), nullptr, -1, nullptr);
    text.AddEmbedCopy(ref, 1, 0);
    boxes_.push_back(std::make_unique<CTextBox>(XPoint(5, 5), 80, text, kMono, 0, XRect()));
    CTextBox *box = boxes_.back().get();
    const XPoint drawn = box->GetText().GetEmbedAt(1)->GetDrawnPosition();
    EXPECT_EQ(animation->GetPosition(), XPoint(5, 5) + drawn);
    box->MoveTo(XPoint(15, 25));
    EXPECT_EQ(animation->GetPosition(), XPoint(15, 25) + drawn);
    box->SetVisible(false);
    EXPECT_FALSE(animation->IsVisible());

    const CTextBuffer empty = Parsed("<<anim>>");
    auto *none = ObjectAt<EmbedAnimation>(empty, 0);
    ASSERT_NE(none, nullptr);
    // Starts at (1, 1) so that the zeros must come from GetSize.
    XPoint size(1, 1);
    none->GetSize(size);
    EXPECT_EQ(size, XPoint(0, 0));
    // An object read from an empty section has no animation to act on; these two calls pass simply
    // by returning.
    none->SetVisible(true);
    none->BringToFront();
    EXPECT_EQ(Markup(empty), "<<anim >>");
}

// ---- Text box descriptions ----

void ExpectSameBox(const CTextBox &a, const CTextBox &b) {
    EXPECT_EQ(a.GetMode(), b.GetMode());
    EXPECT_EQ(a.GetBoxBounds(), b.GetBoxBounds());
    EXPECT_EQ(a.GetAlignment(), b.GetAlignment());
    EXPECT_EQ(a.GetTextRect(), b.GetTextRect());
    EXPECT_EQ(a.GetFrameWidth(), b.GetFrameWidth());
    EXPECT_EQ(a.GetFrameColor(), b.GetFrameColor());
    EXPECT_EQ(a.GetBackColor(), b.GetBackColor());
    EXPECT_EQ(a.GetBackgroundSpriteId(), b.GetBackgroundSpriteId());
    EXPECT_EQ(a.GetBackgroundOffset(), b.GetBackgroundOffset());
    EXPECT_EQ(a.GetLineSpacing(), b.GetLineSpacing());
    EXPECT_EQ(a.GetCharSpacing(), b.GetCharSpacing());
    EXPECT_EQ(a.GetFontId(), b.GetFontId());
    // Markup is compared instead of plain text, so embedded objects must match in kind and values
    // and not just in place.
    EXPECT_EQ(Markup(a.GetText()), Markup(b.GetText()));
    EXPECT_EQ(a.GetLineCount(), b.GetLineCount());
}

// Sends a box through the written form of its description and builds a new box from what was read.
// It also checks that the reader used the form to its end.
std::unique_ptr<CTextBox> ThroughText(const CTextBox &box) {
    CTextBuffer form;
    CTextBoxDesc(box).WriteDesc(form);
    int32_t at = 0;
    const CTextBoxDesc back(form, at);
    EXPECT_EQ(at, form.GetLength()) << Text(form);
    return std::make_unique<CTextBox>(back);
}

TEST_F(EmbedMarkupTest, BoxesTravelThroughTheirDescriptionsInEveryMode) {
    CTextBox label(XPoint(3, 4), Parsed("Go <<sprt 700300 0 0>>!"), kMono);
    CTextBox wrapping(XPoint(5, 6), 60, CTextBuffer("aaaa bbbb cccc"), kMono,
                      CTextBox::kAlignCentre, XRect(2, 3, 4, 0));
    CTextBox *fixed = Fixed("", 90, 50, kMono, CTextBox::kAlignRight | CTextBox::kAlignBottom,
                            XRect(5, 5, 80, 45));
    // The text holds a link, a line break and a literal "<", so the description's text field
    // carries objects and delimiters along with the numbers.
    fixed->GetText() = Parsed("x <<link LinkMap(5=40) ClickedOnMap() Chars=1 XCmdID=9>>y\r<<lt>>");
    fixed->SetFrameWidth(3);
    fixed->SetFrameColor(17);
    fixed->SetBackColor(9);
    fixed->SetBackgroundSprite(kSprite, XPoint(2, 1));
    fixed->SetLineSpacing(4);
    fixed->SetCharSpacing(2);
    fixed->Reflow(nullptr, false);
    // One box for each way of sizing: a label that fits its text, one that wraps at 60, and one
    // with fixed bounds.
    for (CTextBox *box : {&label, &wrapping, fixed}) {
        SCOPED_TRACE(static_cast<int>(box->GetMode()));
        const std::unique_ptr<CTextBox> copy = ThroughText(*box);
        ExpectSameBox(*box, *copy);
        EXPECT_FALSE(copy->IsEditable());
    }
}

TEST_F(EmbedMarkupTest, EveryAlignmentTravelsWithItsBox) {
    CTextBox *box = Fixed("ab cd", 60, 30);
    for (int32_t a = 0; a < 256; ++a) {
        box->SetAlignment(static_cast<uint8_t>(a));
        const std::unique_ptr<CTextBox> copy = ThroughText(*box);
        // Compared with what the box reports and not with a, so the test holds whatever
        // SetAlignment keeps of the byte.
        ASSERT_EQ(copy->GetAlignment(), box->GetAlignment()) << a;
        // The line's x shows that the alignment also has the same effect on the layout, not just
        // the same value.
        ASSERT_EQ(copy->GetLines().GetLine(0)->x, box->GetLines().GetLine(0)->x) << a;
    }
}

TEST_F(EmbedMarkupTest, EveryAlignmentByteReadsBack) {
    for (int32_t a = 0; a < 256; ++a) {
        CTextBoxDesc desc;
        // All 256 values are tried because some bytes are also digits, spaces or braces. A byte of
        // 48 written as a bare character would be "0" and read back as the number 0.
        desc.alignment = static_cast<uint8_t>(a);
        desc.editable = 0;
        desc.finalValue = 0;
        CTextBuffer form;
        desc.WriteDesc(form);
        int32_t at = 0;
        const CTextBoxDesc back(form, at);
        ASSERT_EQ(back.alignment, a);
        EXPECT_EQ(back.editable, 0);
        EXPECT_EQ(back.finalValue, 0);
        EXPECT_EQ(back.fontId, desc.fontId);
        EXPECT_EQ(back.backgroundColour, 0);
    }
    // An item of one non-digit character still reads as its byte; empty items read as 0.
    CTextBoxDesc old;
    // The A is the one-character item, and the two spaces in a row make an empty one.
    CTextBuffer form("1 2 {  } 900012 -1 0 0 0 0 A 0 0 0 0  0 0 0 1 999 0 -1 0 0 999 1 0 1 ");
    int32_t at = 0;
    old.ReadDesc(form, at);
    EXPECT_EQ(old.alignment, 'A');
    EXPECT_EQ(old.insets.left, 0);
    EXPECT_EQ(old.editable, 1);
}

TEST_F(EmbedMarkupTest, ADescriptionsDefaultsAndTheBoxBuiltFromIt) {
    CTextBoxDesc desc;
    EXPECT_EQ(desc.frameColour, 999);
    EXPECT_EQ(desc.lineSpacing, 999);
    EXPECT_EQ(desc.backgroundSpriteId, -1);
    EXPECT_EQ(desc.finalValue, 1);
    EXPECT_EQ(desc.fontId, textmodtest::kDefaultFont);
    desc.text = "hello";
    desc.fontId = kMono;
    desc.editable = 1;
    desc.frameThickness = -3;
    CTextBox label(desc);
    EXPECT_EQ(label.GetMode(), CTextBox::kModeLabel);
    // 999 is 3 * 256 + 231.
    EXPECT_EQ(label.GetFrameColor(), 231); // 999's low byte
    EXPECT_EQ(label.GetFrameWidth(), 0);
    // The description asks for an editable box, but a box built from one is not editable.
    EXPECT_FALSE(label.IsEditable());
    desc.wrapWidth = 40;
    // A wrap width turns the label into a wrapping box. Once bounds are set below they win,
    // although the width of 40 is still there.
    EXPECT_EQ(CTextBox(desc).GetMode(), CTextBox::kModeWrap);
    desc.bounds = XRect(0, 0, 50, 30);
    EXPECT_EQ(CTextBox(desc).GetMode(), CTextBox::kModeFixed);
    // A damaged description cannot ask for a giant picture.
    desc.bounds = XRect(5, 5, 100000, 2000000000);
    // Width and height are each cut to 2048 while the top left corner stays at (5, 5).
    EXPECT_EQ(CTextBox(desc).GetBoxBounds(), XRect(5, 5, 5 + 2048, 5 + 2048));
    // Bounds take precedence, so they are emptied again to let the wrap width decide.
    desc.bounds = XRect();
    desc.wrapWidth = 32000;
    EXPECT_EQ(CTextBox(desc).GetBoxBounds().Width(), 2048);
}

TEST_F(EmbedMarkupTest, TextBoxMarkupBuildsABoxAndWritesItBack) {
    CTextBox *source = Fixed("", 40, 20);
    // Assigning a string does not read markup, so these delimiters are plain characters. They must
    // come through the box's own text field and the section around it.
    source->GetText() = "in <<x>>";
    source->Reflow(nullptr, false);
    CTextBuffer text("q");
    EmbedRef ref(new EmbedTextBox(new CTextBox(CTextBoxDesc(*source)), 0, 0), nullptr, -1, nullptr);
    text.AddEmbedCopy(ref, 1, 0);
    const std::string markup = Markup(text);
    const CTextBuffer back = Parsed(markup);
    auto *box = ObjectAt<EmbedTextBox>(back, 1);
    ASSERT_NE(box, nullptr);
    auto *built = dynamic_cast<CTextBox *>(box->GetSprite());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Text(built->GetText()), "in <<x>>");
    EXPECT_EQ(built->GetBoxBounds(), source->GetBoxBounds());
    // Covers the numbers of the description that are not compared one by one above.
    EXPECT_EQ(Markup(back), markup);
}

} // namespace
