// The picture lines that put words and emoji on sample pictures: real type fitted to its box,
// colour pictures mapped into the palette, and the contrast every text must reach.

#include "tests/tools/samplegen/SourceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

using samplegentest::BrokenSource;
using samplegentest::Decoded;
using samplegentest::DecodePcx;

// Black 1, white 2, dark grey 3, a blue ramp 10-41 and a yellow ramp 42-73.
constexpr const char *kPalette = "colour 1 0 0 0\ncolour 2 255 255 255\ncolour 3 90 90 90\n"
                                 "ramp 10 41 0 0 60 120 160 255\n"
                                 "ramp 42 73 120 80 0 255 230 60\n";

struct InkBox {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN; // inclusive
    std::set<uint8_t> colours;
};

InkBox FindInk(const Decoded &picture, uint8_t ground) {
    InkBox box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) != ground) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                box.colours.insert(picture.At(x, y));
            }
        }
    }
    return box;
}

class PictureWordsTest : public samplegentest::SourceTest {
protected:
    void SetUp() override { tempDir_.Write("src/p.PAL.txt", std::string(kPalette)); }
    Decoded Picture(const std::string &name, const std::string &lines) {
        const auto outcome = Make(name + ".PCX.txt", "size 120 48\npalette p.PAL.txt\n" + lines);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return DecodePcx(Out(name + ".PCX"));
    }
};

// "words" fills its box with the largest type that fits and centres the ink in it, one bit a
// pixel; a "|" makes a second line, so the same box holds smaller type.
TEST_F(PictureWordsTest, WordsAreCentredInTheirBoxAtTheLargestSizeThatFits) {
    const InkBox one = FindInk(Picture("1", "fill 2\nwords 10 4 110 44 1 Hop\n"), 2);
    EXPECT_EQ(one.colours, std::set<uint8_t>{1});
    EXPECT_NEAR(one.left - 10, 109 - one.right, 1);
    EXPECT_NEAR(one.top - 4, 43 - one.bottom, 1);
    EXPECT_GE(one.bottom - one.top + 1, 30) << "the box is 40 high: the type is near its largest";

    const InkBox two = FindInk(Picture("2", "fill 2\nwords 10 4 110 44 1 Hop|Hop\n"), 2);
    EXPECT_LT(two.right - two.left, one.right - one.left) << "two lines take smaller type";
    EXPECT_NEAR(two.top - 4, 43 - two.bottom, 1);

    // A word too wide for its box in the smallest bold type takes the regular weight, inside
    // its box, its letters still a blank column apart (the Air Show's small BACKWARD tiles).
    const Decoded narrow = Picture("n", "fill 2\nwords 2 1 54 11 1 BACKWARD\n");
    const InkBox backward = FindInk(narrow, 2);
    EXPECT_GE(backward.left, 2);
    EXPECT_LE(backward.right, 53);
    int letters = 0;
    for (int x = backward.left, inked = 0; x <= backward.right + 1; ++x) {
        bool column = false;
        for (int y = 0; y < narrow.height && !column; ++y) {
            column = narrow.At(x, y) == 1;
        }
        letters += inked && !column;
        inked = column;
    }
    EXPECT_EQ(letters, 8) << "each of the eight letters stands apart";

    // "wordsl" sets the size and the left edge, and starts the line's box at Y.
    const InkBox left = FindInk(Picture("3", "fill 2\nwordsl 5 20 12 1 Hop\n"), 2);
    EXPECT_GE(left.left, 5);
    EXPECT_LE(left.left, 7);
    EXPECT_GT(left.top, 20);
    EXPECT_LE(left.bottom, 20 + 15);
}

// Letters are set by their ink a small gap apart and words a space further, so every word of the
// sample pictures, at the size its picture draws it, reads in one piece: each blank run of columns
// between two words is wider than any inside a word.
TEST_F(PictureWordsTest, LettersStandCloserThanWordsAtEverySize) {
    const struct {
        int size;
        std::string text;
    } cases[] = {
        {14, "Save your work"},
        {13, "Type a name"},
        {14, "DIVE DIVE"},
        {9, "STOP STOP"},
        {10, "LEVELS LEVELS"},
        {25, "LEVELS LEVELS"},
        {15, "CHECK CHECK"},
        {13, "Animals Outside"},
        {14, "Play the Air Show"},
        {18, "To begin: play the Air Show"},
        {10, "A trick from a plane aloft"},
        {10, "A leaver and a changer"},
        {40, "Air Show"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.size));
        const auto outcome = Make("w" + std::to_string(n) + ".PCX.txt",
                                  "size 600 60\npalette p.PAL.txt\nfill 2\nwordsl 2 2 " +
                                      std::to_string(c.size) + " 1 " + c.text + "\n");
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const Decoded picture = DecodePcx(Out("w" + std::to_string(n++) + ".PCX"));
        std::vector<int> gaps; // blank runs between inked columns, left to right
        int blank = -1;        // -1 before the first inked column
        for (int x = 0; x < picture.width; ++x) {
            bool inked = false;
            for (int y = 0; y < picture.height && !inked; ++y) {
                inked = picture.At(x, y) == 1;
            }
            if (inked && blank > 0) {
                gaps.push_back(blank);
            }
            blank = inked ? 0 : blank < 0 ? -1 : blank + 1;
        }
        const auto spaces = static_cast<size_t>(std::count(c.text.begin(), c.text.end(), ' '));
        ASSERT_GT(gaps.size(), spaces);
        std::vector<int> sorted = gaps;
        std::sort(sorted.rbegin(), sorted.rend());
        EXPECT_GT(sorted[spaces - 1], sorted[spaces])
            << "the narrowest space is no wider than the widest gap inside a word";
        // Inside the words the gaps are even: a kerned pair may stand a column closer.
        EXPECT_LE(sorted[spaces] - sorted.back(), 1);
    }
}

// An emoji is scaled into its box and drawn only in the palette's colours 10-245; the box's
// surroundings and the glyph's transparent corners keep what was there.
TEST_F(PictureWordsTest, EmojiAreScaledIntoTheirBoxInThePalettesColours) {
    const Decoded cat = Picture("4", "fill 2\nemoji 30 4 70 44 1F431\n");
    const InkBox ink = FindInk(cat, 2);
    EXPECT_GE(ink.left, 30);
    EXPECT_LE(ink.right, 69);
    EXPECT_GE(ink.top, 4);
    EXPECT_LE(ink.bottom, 43);
    EXPECT_GT(ink.right - ink.left, 30);
    for (const uint8_t colour : ink.colours) {
        EXPECT_TRUE(colour >= 10 && colour <= 245) << int{colour};
    }
    EXPECT_TRUE(ink.colours.count(72) || ink.colours.count(73) || ink.colours.count(71))
        << "the cat's face is yellow";
    EXPECT_EQ(cat.At(31, 5), 2) << "a transparent corner";
    // A sequence joined by zero-width joiners is one glyph of the font.
    const InkBox firefighter =
        FindInk(Picture("5", "fill 2\nemoji 0 0 48 48 1F469-200D-1F692\n"), 2);
    EXPECT_LE(firefighter.right, 47);
}

// Text that would not stand out, does not fit, touches the frame round it under "clearwords", or
// names what the font lacks stops the build with the line. A sprite's transparent pixels count as
// its backdrop, white unless it says.
TEST_F(PictureWordsTest, UnreadableOrImpossiblePicturesNameTheirLine) {
    ExpectRefused({
        {"10.PCX.txt", "size 60 20\npalette p.PAL.txt\nfill 3\nwords 0 0 60 20 1 Dim\n",
         "10.PCX.txt:4: \"Dim\" in colour 1 on colour 3 has a contrast of 3.0"},
        {"11.PCX.txt", "size 60 20\npalette p.PAL.txt\nfill 73\ntext 2 2 1 2 PALE\n",
         "11.PCX.txt:4: \"PALE\" in colour 2 on colour 73"},
        {"12.PCX.txt", "size 60 20\npalette p.PAL.txt\nwords 0 0 60 20 2 Ghost\n",
         "12.PCX.txt:3: \"Ghost\" in colour 2 on colour 0"},
        {"13.PCX.txt", "size 30 10\npalette p.PAL.txt\nfill 2\nwords 0 0 30 10 1 Far too long\n",
         "13.PCX.txt:4: \"Far too long\" does not fit its box even at 8 pixels"},
        {"14.PCX.txt", "size 30 30\npalette p.PAL.txt\nfill 2\nwordsl 20 0 12 1 Wide\n",
         "14.PCX.txt:4: \"Wide\" runs out of the picture"},
        {"15.PCX.txt", "size 30 30\npalette p.PAL.txt\nemoji 0 0 30 30 E000\n",
         "15.PCX.txt:3: the emoji font has no glyph for E000"},
        {"16.PCX.txt", "size 30 30\npalette p.PAL.txt\nemoji 0 0 30 30 1F431-200D-1F431\n",
         "16.PCX.txt:3: the emoji font has no single glyph for 1F431-200D-1F431"},
        {"17.PCX.txt", "size 30 30\npalette p.PAL.txt\nemoji 0 0 30 30 cat\n",
         "17.PCX.txt:3: \"cat\" is not a code point in hex"},
        {"18.PCX.txt", "size 30 30\npalette p.PAL.txt\nsparkle 0 0 30 30\n",
         "18.PCX.txt:3: unknown picture line \"sparkle\""},
        // A face in a frame, and words in a box over the frame.
        {"20.PCX.txt",
         "size 44 24\npalette p.PAL.txt\nfill 1\nrect 3 3 41 21 2\nclearwords\n"
         "words 1 1 43 23 1 Ring\n",
         "20.PCX.txt:6: \"Ring\" touches what is round it"},
    });
    // Kept a pixel inside the face, they stand clear.
    const auto clear = Make("21.PCX.txt", "size 40 20\npalette p.PAL.txt\nfill 1\n"
                                          "rect 3 3 37 17 2\nclearwords\nwords 5 5 35 15 1 Ring\n");
    EXPECT_EQ(clear.status, 0) << clear.err;
    // The same ink over a dark backdrop reads.
    const auto outcome = Make("19.PCX.txt", "size 60 20\npalette p.PAL.txt\nbackdrop 0 0 40\n"
                                            "words 0 0 60 20 2 Ghost\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
}

// --check draws every picture of the sources without writing them, lists each text with its
// line (a series' for each member), and goes on past a broken source to name them all.
TEST_F(PictureWordsTest, CheckListsEveryTextAndEveryBrokenSource) {
    tempDir_.Write("src/1.PCX.txt", std::string("size 60 20\npalette p.PAL.txt\nfill 2\n"
                                                "words 0 0 60 20 1 Play\ntext 0 0 1 1 7\n"));
    tempDir_.Write("src/2.PCX.txt",
                   std::string("size 60 20\npalette p.PAL.txt\nfill 3\ntext 0 0 1 1 DIM\n"));
    tempDir_.Write("src/30.SERIES.txt",
                   std::string("axis n 0 1 1\nsize 60 20\npalette p.PAL.txt\nfill 2\n"
                               "words 0 0 60 20 1 {n|Stop|Go}\n"));
    tempDir_.Write("src/4.WAVE.txt", std::string("speak not spoken by a check\n"));
    const auto outcome = testsupport::RunProgram(
        SAMPLEGEN_PATH,
        {"--check", tempDir_.File("src/1.PCX.txt"), tempDir_.File("src/2.PCX.txt"),
         tempDir_.File("src/30.SERIES.txt"), tempDir_.File("src/4.WAVE.txt")},
        tempDir_.Path().string());
    EXPECT_EQ(outcome.status, 1);
    const std::string src = tempDir_.File("src/");
    EXPECT_EQ(outcome.out, src + "1.PCX.txt:4: Play\n" + src + "1.PCX.txt:5: 7\n" + src +
                               "30.SERIES.txt:5: Stop\n" + src + "30.SERIES.txt:5: Go\n");
    EXPECT_NE(outcome.err.find("2.PCX.txt:4: \"DIM\" in colour 1 on colour 3"), std::string::npos)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(tempDir_.File("out")));
}

} // namespace
