/*
 * Tests colour tables, gamma correction and the map from any colour to its nearest palette index.
 * Tables take their colours from a registered reader, from SetColors or, by default, from the
 * system palette, and carry a seed that changes with the colours, so that equal seeds can stand
 * for equal contents. The incremental map builder is held against a slow but plain search written
 * here. The reader chain, the gamma and the display palette are program-wide, so tests that change
 * them set them back.
 */
#include "framework/media/XColorTable.h"

#include "framework/core/XException.h"
#include "framework/core/XString.h"
#include "framework/media/CPalId.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XResourceReaderList.h"
#include "platform/PaletteDisplay.h"
#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The inverse map by brute force: every colour against every cell centre, ties to the lower
// index.
std::vector<uint8_t> BruteForceMap(const std::vector<uint8_t> &colors, int bits) {
    const int n = 1 << bits;
    // With 5 bits a channel has 32 cells of width 8, and cell 3 has its centre at 3 * 8 + 4 = 28.
    const int width = 1 << (8 - bits);
    const int count = static_cast<int>(colors.size() / 3);
    std::vector<uint8_t> map(static_cast<size_t>(n) * n * n);
    for (int r = 0; r < n; ++r) {
        for (int g = 0; g < n; ++g) {
            for (int b = 0; b < n; ++b) {
                const int cr = r * width + width / 2;
                const int cg = g * width + width / 2;
                const int cb = b * width + width / 2;
                int best = 0;
                int bestDistance = INT32_MAX;
                for (int i = 0; i < count; ++i) {
                    const int dr = colors[i * 3] - cr;
                    const int dg = colors[i * 3 + 1] - cg;
                    const int db = colors[i * 3 + 2] - cb;
                    const int d = dr * dr + dg * dg + db * db;
                    // The strict comparison lets the first of several equally near colours win,
                    // which gives ties to the lower index.
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                // Red takes the highest bits. With 5 bits, cell (1, 2, 3) is at 1024 + 64 + 3 =
                // 1091.
                map[(static_cast<size_t>(r) << (2 * bits)) + (g << bits) + b] =
                    static_cast<uint8_t>(best);
            }
        }
    }
    return map;
}

std::vector<uint8_t> IncrementalMap(const std::vector<uint8_t> &colors, int bits) {
    // One cell for each combination of the three channels: 32768 with 5 bits, 4096 with 4. The
    // builder needs a distance for each cell as workspace, and the caller provides it.
    const size_t cells = size_t{1} << (3 * bits);
    std::vector<uint8_t> map(cells);
    std::vector<uint32_t> distances(cells);
    BuildInverseColorMap(static_cast<int32_t>(colors.size() / 3), colors.data(), bits,
                         distances.data(), map.data());
    return map;
}

XColorTable TableOf(std::initializer_list<XRGBColor> colors) {
    XColorTable table;
    std::vector<XRGBColor> v(colors);
    // Seed 0 asks for a fresh one, so two tables made here differ in seed even when their colours
    // agree.
    table.SetColors(v.data(), static_cast<int32_t>(v.size()), 0);
    return table;
}

// A chain of one fetcher holding 'PAL ' resources 7 and 8.
class PaletteChain : public MResourceChain {
public:
    int32_t GetFetcherCount() const override { return 1; }
    bool FetcherHasResource(int32_t, uint32_t type, int32_t id) const override {
        // Id 9 is left out on purpose, to stand for a resource that does not exist.
        return type == kPal && (id == 7 || id == 8);
    }
    static constexpr uint32_t kPal = kPaletteType;
};

// Fills two colours and takes the resource's id as its seed; id 8 is damaged.
class TwoColours : public XColorsInitter {
public:
    explicit TwoColours(int32_t id) : id_(id) {}
    int32_t GetCount() override { return 2; }
    void Fill(XColorTable &table) override {
        // Fails before the table is touched, as a reader would on damaged data.
        if (id_ == 8) {
            throw CResourceException("damaged palette");
        }
        const XRGBColor colors[] = {kRed, kBlue};
        // Passing the id as the seed lets the test see which resource filled the table.
        table.SetColors(colors, 2, id_);
    }

private:
    int32_t id_;
};

std::unique_ptr<XColorsInitter> MakeTwoColours(uint32_t, int32_t id) {
    return std::make_unique<TwoColours>(id);
}

} // namespace

TEST(ColorsInitterTest, TablesFillFromTheRegisteredReader) {
    PaletteChain chain;
    MResourceChain *previous = SetReaderChain(&chain);
    RegisterColorsInitter(PaletteChain::kPal, nullptr); // ignored
    RegisterColorsInitter(PaletteChain::kPal, MakeTwoColours);

    const XColorTable table(7);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetEntry(1), kBlue);
    EXPECT_EQ(table.GetSeed(), 7);
    // Id 8 is found but its reader throws, while id 9 fails earlier, at the lookup, as the direct
    // call to FindColorsInitter shows.
    EXPECT_THROW(XColorTable(8), CResourceException);
    EXPECT_THROW(XColorTable(9), CResourceException);
    EXPECT_THROW(FindColorsInitter(9), CResourceException);
    // The chain is a local object, so the program must stop pointing to it before the test
    // returns.
    SetReaderChain(previous);
}

// The value is 255 * (in / 255) ^ (1 / gamma), rounded to nearest: 128 gives 255 * 0.502 ^ 0.714 =
// 155.9, so 156. The ends 0 and 255 stay fixed.
TEST(GammaTest, ChannelValuesAtGamma14AndIdentityAt1) {
    struct Case {
        uint8_t in, out;
    };
    for (const Case c : {Case{128, 156}, Case{64, 95}, Case{1, 5}, Case{0, 0}, Case{255, 255}}) {
        EXPECT_EQ(GammaCorrectChannel(c.in, 1.4), c.out) << int{c.in};
    }
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(GammaCorrectChannel(static_cast<uint8_t>(v), 1.0), v);
    }
    XRGBColor color(128, 64, 1);
    color.GammaCorrect(1.4);
    EXPECT_EQ(color, XRGBColor(156, 95, 5));
}

namespace {

// The application store lives in a temporary folder; the gamma goes back to unloaded after.
class GammaPrefsTest : public testsupport::PrefsTest {
protected:
    void TearDown() override {
        SetGamma(0.0);
        PrefsTest::TearDown();
    }

    // A full table of greys (i, i, i), gamma-corrected with the gamma just loaded.
    static XColorTable CorrectedGreys() {
        // A default table already has 256 entries, which SetEntry needs because it ignores indices
        // at or past the count.
        XColorTable table;
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<uint8_t>(i);
            table.SetEntry(i, XRGBColor(v, v, v));
        }
        // Loads explicitly because GetGamma would otherwise keep a value already loaded and miss
        // the setting just stored.
        LoadGamma();
        table.ApplyGamma(GetGamma());
        return table;
    }

    static void StoreGamma(const char *text) {
        GetAppPrefs().SetStringPref(30002, XString("Gamma Correction"), XString(text));
    }
};

} // namespace

TEST_F(GammaPrefsTest, TheStoredSettingDecidesTheGamma) {
    // Absent: the default text, 1.4.
    XColorTable table = CorrectedGreys();
    EXPECT_DOUBLE_EQ(GetGamma(), 1.4);
    EXPECT_EQ(table.GetEntry(128), XRGBColor(156, 156, 156));
    EXPECT_EQ(table.GetEntry(64), XRGBColor(95, 95, 95));
    // ApplyGamma leaves the first ten and the last twenty entries alone, so 5 and 240 keep their
    // greys.
    EXPECT_EQ(table.GetEntry(5), XRGBColor(5, 5, 5)) << "the system colours stay";
    EXPECT_EQ(table.GetEntry(240), XRGBColor(240, 240, 240)) << "the system colours stay";

    // "1.0": the palette is left as it is.
    StoreGamma("1.0");
    table = CorrectedGreys();
    EXPECT_DOUBLE_EQ(GetGamma(), 1.0);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        ASSERT_EQ(table.GetEntry(i), XRGBColor(v, v, v)) << i;
    }

    // A stored "1.4" and the default agree; "2.2" brightens further.
    StoreGamma("1.4");
    table = CorrectedGreys();
    EXPECT_EQ(table.GetEntry(128), XRGBColor(156, 156, 156));
    // Blanks around the number are accepted.
    StoreGamma(" 2.2 ");
    table = CorrectedGreys();
    EXPECT_DOUBLE_EQ(GetGamma(), 2.2);
    EXPECT_EQ(table.GetEntry(128), XRGBColor(186, 186, 186));
}

TEST_F(GammaPrefsTest, ZeroMeansTheDefaultAndTextThatIsNoNumberThrows) {
    StoreGamma("0");
    LoadGamma();
    EXPECT_DOUBLE_EQ(GetGamma(), 1.4);

    // Zero marks the gamma as not loaded, so the next GetGamma has to read the stored text.
    SetGamma(0.0);
    StoreGamma("bright");
    EXPECT_THROW(GetGamma(), XDomainException) << "loaded on demand";

    // The stored text is still no number, so this value can come only from the call.
    SetGamma(1.8); // the adult option, applied after loading, decides
    EXPECT_DOUBLE_EQ(GetGamma(), 1.8);
}

TEST(XColorTableTest, DefaultTableIsTheSystemPaletteWithItsOwnSeed) {
    // Starts from a fresh display, so that nothing an earlier test set there can reach the colours
    // checked below.
    platform::PaletteDisplay::Instance().Reset();
    XColorTable a;
    XColorTable b;
    EXPECT_EQ(a.GetCount(), 256);
    EXPECT_EQ(a.GetEntry(249), XRGBColor(255, 0, 0));
    EXPECT_EQ(a.GetEntry(7), XRGBColor(192, 192, 192));
    EXPECT_NE(a.GetSeed(), b.GetSeed());
    // New seeds are handed out in sequence, so two tables made one after the other differ by one.
    EXPECT_EQ(b.GetSeed(), a.GetSeed() + 1);
}

TEST(XColorTableTest, SeedChangesOnlyWithTheColours) {
    XColorTable table = TableOf({kRed, kGreen, kBlue});
    int32_t seed = table.GetSeed();

    table.SetEntry(1, kGreen); // same colour
    EXPECT_EQ(table.GetSeed(), seed);
    // Entries past the count can be read; the value is noted to show that the refused write left
    // it alone.
    const XRGBColor beyond = table.GetEntry(3);
    table.SetEntry(3, kWhite); // at the count
    EXPECT_EQ(table.GetSeed(), seed);
    EXPECT_EQ(table.GetEntry(3), beyond);
    table.SetEntry(-1, kWhite);
    EXPECT_EQ(table.GetSeed(), seed);

    table.SetEntry(1, kWhite);
    EXPECT_NE(table.GetSeed(), seed);
    seed = table.GetSeed();
    // Setting the count it already has is no change, while a different count takes a new seed even
    // though no colour was written.
    table.SetCount(3);
    EXPECT_EQ(table.GetSeed(), seed);
    table.SetCount(4);
    EXPECT_NE(table.GetSeed(), seed);

    // Zero is a request for a new seed and is not stored; other values are taken as given.
    table.SetSeed(0);
    EXPECT_NE(table.GetSeed(), 0);
    table.SetSeed(200001);
    EXPECT_EQ(table.GetSeed(), 200001);

    table.SetCount(1000); // never more than the 256 entries it has
    EXPECT_EQ(table.GetCount(), 256);
    table.SetCount(-5);
    EXPECT_EQ(table.GetCount(), 0);
    // With no entries there is a null pointer instead of an empty array, so callers must check
    // before reading.
    EXPECT_EQ(table.GetEntries(), nullptr);
}

TEST(XColorTableTest, SetColorsEndsWithTheGivenSeed) {
    const XRGBColor colors[] = {kRed, kYellow};
    XColorTable table;
    table.SetColors(colors, 2, 300);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetEntry(1), kYellow);
    EXPECT_EQ(table.GetSeed(), 300);
    ASSERT_NE(table.GetEntries(), nullptr);
    EXPECT_EQ(table.GetEntries()[0], kRed);
}

TEST(XColorTableTest, CompareByCountThenSeedThenEntries) {
    const XColorTable two = TableOf({kRed, kGreen});
    const XColorTable three = TableOf({kBlack, kBlack, kBlack});
    // The count decides before the colours: three blacks rank above red and green.
    EXPECT_EQ(three.Compare(two), 1);
    EXPECT_EQ(two.Compare(three), -1);

    XColorTable same = TableOf({kRed, kGreen});
    EXPECT_TRUE(same == two); // different seeds, equal entries
    XColorTable other = TableOf({kRed, kBlue});
    // The first entries are equal, so the second pair, green against blue, decides.
    EXPECT_EQ(two.Compare(other), 1); // green packs above blue
    EXPECT_EQ(other.Compare(two), -1);
    EXPECT_TRUE(other != two);

    other.SetSeed(two.GetSeed()); // equal seeds: equal without looking
    EXPECT_TRUE(other == two);

    // Copies keep the source's seed, so a copy and its source compare equal without a look at the
    // entries.
    XColorTable copy;
    copy = other;
    EXPECT_EQ(copy.GetSeed(), other.GetSeed());
    EXPECT_EQ(copy.GetEntry(1), kBlue);
    const XColorTable copied(other);
    EXPECT_EQ(copied.GetSeed(), other.GetSeed());
}

TEST(XColorTableTest, ApplyGammaTouchesTenToCountMinus21WithNewSeeds) {
    XColorTable table;
    for (int i = 0; i < 256; ++i) {
        table.SetEntry(i, XRGBColor(128, 64, 1));
    }
    const int32_t before = table.GetSeed();
    // A gamma of 1 changes nothing, not even the seed.
    table.ApplyGamma(1.0);
    EXPECT_EQ(table.GetSeed(), before);

    table.ApplyGamma(1.4);
    for (int i = 0; i < 256; ++i) {
        // With 256 entries the last one corrected is 256 - 21 = 235.
        const bool changed = i >= 10 && i <= 235;
        EXPECT_EQ(table.GetEntry(i), changed ? XRGBColor(156, 95, 5) : XRGBColor(128, 64, 1)) << i;
    }
    // 226 entries changed, each taking a new seed.
    EXPECT_EQ(table.GetSeed(), before + 226);

    XColorTable small = TableOf({kGray, kGray, kGray});
    const int32_t smallSeed = small.GetSeed();
    small.ApplyGamma(1.4); // count - 20 is below 10: nothing
    EXPECT_EQ(small.GetSeed(), smallSeed);
}

TEST(InverseColorMapTest, EqualsBruteForceOnRandomPalettes) {
    // The fixed seed gives the same palettes on each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        const int count = 1 + static_cast<int>(random() % 256);
        std::vector<uint8_t> colors(static_cast<size_t>(count) * 3);
        // Some rounds crowd the colours together, where the runs are thinnest.
        const int spread = round % 3 == 0 ? 24 : 256;
        // Keeps base + spread - 1 within a byte: with a spread of 24 the base is at most 232, and
        // 232 + 23 = 255; with 256 it is 0.
        const int base = static_cast<int>(random() % (257 - spread));
        for (auto &c : colors) {
            c = static_cast<uint8_t>(base + static_cast<int>(random() % spread));
        }
        // And some repeat a colour, where ties decide.
        if (round % 4 == 1 && count > 2) {
            // The last colour becomes a copy of the first, so index 0 must win over count - 1
            // wherever the two are nearest.
            std::copy_n(colors.begin(), 3, colors.end() - 3);
        }
        // One round in five uses 4 bits, to test the coarser grid of 4096 cells too.
        const int bits = round % 5 == 0 ? 4 : 5;
        ASSERT_EQ(IncrementalMap(colors, bits), BruteForceMap(colors, bits))
            << "round " << round << " count " << count;
    }
}

TEST(InverseColorMapTest, TiesGoToTheLowerIndex) {
    const std::vector<uint8_t> blackWhite = {0, 0, 0, 255, 255, 255};
    auto map = IncrementalMap(blackWhite, 5);
    // The first and last cells have their centres at (4, 4, 4) and (252, 252, 252), next to black
    // and white.
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[32767], 1);

    const std::vector<uint8_t> twins = {90, 20, 200, 90, 20, 200};
    map = IncrementalMap(twins, 5);
    // Both colours are equally far from each cell, so index 1 must not appear at all.
    EXPECT_EQ(std::count(map.begin(), map.end(), 1), 0);
}

TEST(InverseColorMapTest, DisplayPaletteDrivesTheLookup) {
    platform::PaletteDisplay::Instance().Reset();
    CPalId palette;
    std::vector<uint8_t> rgb(768, 0); // black, but for two colours
    // Three bytes a colour: 300 is where entry 100 starts and 303 where entry 101 does.
    rgb[300] = 100, rgb[301] = 150, rgb[302] = 200;
    rgb[303] = 30, rgb[304] = 60, rgb[305] = 90;
    palette.SetRGBColors(rgb.data());
    SetDisplayPalette(&palette);
    EXPECT_EQ(GetDisplayPalette(), &palette);
    const XColorTable &table = GetDisplayColorTable();
    EXPECT_EQ(table.GetCount(), 256);
    EXPECT_EQ(table.GetEntry(100), XRGBColor(100, 150, 200));
    EXPECT_EQ(GetDisplayPaletteColor(100), XRGBColor(100, 150, 200));
    // An index beyond the 256 entries gives black.
    EXPECT_EQ(GetDisplayPaletteColor(300), kBlack);

    EXPECT_EQ(FindNearestDisplayIndex(XRGBColor(100, 150, 200)), 100);
    // The lookup goes by cell, not by exact colour. (33, 57, 91) falls in the cell centred at (36,
    // 60, 92), whose squared distance to entry 101, (30, 60, 90), is 36 + 0 + 4 = 40.
    EXPECT_EQ(FindNearestDisplayIndex(XRGBColor(33, 57, 91)), 101);
    // The palette's own bytes are black at 255 and 249, yet white and red are found there: the
    // system colours keep their places. Black occurs many times, and the lowest index, 0, wins.
    EXPECT_EQ(FindNearestDisplayIndex(kWhite), 255);
    EXPECT_EQ(FindNearestDisplayIndex(kBlack), 0);
    EXPECT_EQ(FindNearestDisplayIndex(XRGBColor(250, 5, 0)), 249);

    // A palette without a handle leaves the table at count 2 and the map as it was.
    CPalId empty;
    // The table and the map can thus disagree after this call: two entries in the table, but
    // lookups still answer from the earlier palette.
    SetDisplayPalette(&empty);
    EXPECT_EQ(GetDisplayColorTable().GetCount(), 2);
    EXPECT_EQ(FindNearestDisplayIndex(XRGBColor(100, 150, 200)), 100);

    SetCurrentPalette(&palette);
    EXPECT_EQ(GetCurrentPalette(), &palette);
    // The program keeps pointers to the palettes, and these are locals, so both are cleared before
    // they go out of scope.
    SetCurrentPalette(nullptr);
    SetDisplayPalette(nullptr);
}

TEST(SystemColorTest, HighlightColours) {
    EXPECT_EQ(GetHighlightColor(), XRGBColor(0, 0, 128));
    EXPECT_EQ(GetSystemHighlightTextColor(), kWhite);
    // This differs from the system's own text colour checked above, which is white.
    EXPECT_EQ(GetHighlightTextColor(), kBlack); // white text is bright
}
