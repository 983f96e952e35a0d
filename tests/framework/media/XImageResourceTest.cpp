/*
 * Checks images and palettes read from resources: PCX and GCD pictures drawn whole, clipped or
 * shifted into pixel maps, the choice between several sources of one id, and damaged data. The
 * drawing tests make a picture with known pixels, encode it with the image writer, put the bytes
 * into an in-memory fetcher and compare the resulting map pixel by pixel. The fixture prepares a
 * display, the image readers and a gamma of 1.0, which tests may change, and undoes this
 * afterwards.
 */
#include "framework/media/XImageResource.h"

#include "framework/media/CDibG.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XGcdImageResource.h"
#include "framework/media/XPcxResource.h"
#include "framework/media/XPixelMap.h"
#include "platform/PaletteDisplay.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tools/imagelib/ImageWriter.h"

#include <gmock/gmock.h>

#include <string>

using namespace restest;
using imagewriter::Picture;
using imagewriter::Rgb;

namespace {

constexpr uint32_t kPcx = Code("PCX ");
constexpr uint32_t kImg = Code("IMG ");
constexpr uint32_t kPal = Code("PAL ");
// Maps are filled with this before drawing, so pixels outside the drawn block can be checked. The
// small pictures drawn over it never contain it: the 10 by 10 one holds 4 to 100 and 200 to 209.
constexpr uint8_t kUntouched = 0xEE;

std::string Str(const std::vector<uint8_t> &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The left third of a row holds 200 + y, the rest 10 * y + x + 1, so a misplaced block shows. In a
// 10 by 10 picture row 2 is 202 three times, then 24 to 30. Large pictures wrap at 256: in 37 by
// 23 the last pixel is 257, stored as 1.
Picture Numbered(int32_t w, int32_t h) {
    Picture picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Runs, single values and values above 191.
            picture.pixels[static_cast<size_t>(y * w + x)] =
                static_cast<uint8_t>(x < w / 3 ? 200 + y : 10 * y + x + 1);
        }
    }
    return picture;
}

// The three channels run differently, so swapped channels or a neighbouring entry give another
// colour: entry 9 is 9, 246, 4.
std::array<Rgb, 256> Ramp() {
    std::array<Rgb, 256> palette{};
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                           static_cast<uint8_t>(i / 2)};
    }
    return palette;
}

class XImageResourceTest : public ChainFixture {
protected:
    // The display is set before CDibG is initialised, and the registries are emptied before the
    // standard readers go in. Gamma 1.0 leaves colours as stored, so tests that want correction
    // set it themselves.
    void SetUp() override {
        platform::PaletteDisplay::Instance().Reset(16, 8);
        CDibG::InitDisplay(nullptr);
        ClearReaders();
        RegisterStandardImageReaders();
        SetGamma(1.0);
    }
    void TearDown() override {
        EnableColorTranslation(false);
        ClearReaders();
        SetGamma(1.4);
        CDibG::ResetDisplay();
        platform::PaletteDisplay::Instance().Reset();
        ChainFixture::TearDown();
    }

    // The registries are program-wide: each test starts and ends with empty ones.
    static void ClearReaders() {
        GetImageReaders().DeleteAll();
        DeleteColorsInitters();
    }

    // The template argument lets a test put in another kind of fetcher. The returned pointer is
    // still used to add data after the fetcher has joined the chain.
    template <class Fetcher = MemoryFetcher> Fetcher *Add() {
        auto *fetcher = new Fetcher();
        AddResourceFetcher(fetcher);
        return fetcher;
    }

    static void Fill(XPixelMap &map, uint8_t value) {
        XLocker lock(map);
        for (int32_t y = 0; y < map.GetHeight(); ++y) {
            std::fill_n(map.GetPixelAddress(0, y), map.GetWidth(), value);
        }
    }
    static uint8_t At(XPixelMap &map, int32_t x, int32_t y) {
        XLocker lock(map);
        return *map.GetPixelAddress(x, y);
    }
    // The map holds the picture's pixels in the rectangle `at`, taken from the picture at
    // `from`, and kUntouched everywhere else.
    static void ExpectBlock(XPixelMap &map, const Picture &picture, const XRect &at,
                            const XPoint &from) {
        for (int32_t y = 0; y < map.GetHeight(); ++y) {
            for (int32_t x = 0; x < map.GetWidth(); ++x) {
                const uint8_t expected = at.Contains(XPoint(x, y))
                                             ? picture.At(x - at.left + from.x, y - at.top + from.y)
                                             : kUntouched;
                // Stops at the first wrong pixel, as one shift could otherwise report hundreds. An
                // ASSERT leaves only this helper, so the calling test goes on.
                ASSERT_EQ(At(map, x, y), expected) << "at " << x << "," << y;
            }
        }
    }
};

} // namespace

TEST_F(XImageResourceTest, PcxDecodesWithItsOwnGammaCorrectedPalette) {
    const Picture picture = Numbered(37, 23);
    imagewriter::PcxOptions options;
    options.bytesPerLine = 37; // odd, as some writers make it
    options.xMin = 3;
    options.yMin = -2;
    Add()->Put(kPcx, 200001, Str(imagewriter::WritePcx(picture, Ramp(), options)));
    // Gamma is raised before the image is read, so that its colour table is corrected. The pixels
    // are indices into that table and stay as written.
    SetGamma(1.4);

    XPixelMap map(200001);
    ASSERT_EQ(map.GetSize(), XSize(37, 23));
    ExpectBlock(map, picture, XRect(0, 0, 37, 23), XPoint(0, 0));

    XImageResourceHolder image(GetImageResource(200001));
    auto *pcx = dynamic_cast<XPcxResource *>(image.Get());
    ASSERT_NE(pcx, nullptr);
    EXPECT_EQ(pcx->GetOrigin(), XPoint(3, -2));
    EXPECT_EQ(pcx->GetBitsPerPixel(), 8);
    const XColorTable *table = pcx->GetColorTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCount(), 256);
    // Entries 10-235 are gamma-corrected; the first ten and the last twenty are not.
    EXPECT_EQ(table->GetEntry(9), XRGBColor(9, 246, 4));
    // Each channel v becomes 255 * (v / 255) ^ (1 / 1.4), rounded: 128 gives 156 and 64 gives 95.
    EXPECT_EQ(table->GetEntry(128), XRGBColor(156, GammaCorrectChannel(127, 1.4), 95));
    EXPECT_EQ(table->GetEntry(236), XRGBColor(236, 19, 118));
}

TEST_F(XImageResourceTest, GcdDrawsWholeAndClippedFromArchivesOfEitherOrder) {
    const Picture picture = Numbered(10, 10);
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian archive" : "little-endian archive");
        imagewriter::GcdOptions options;
        options.bigEndian = big;
        options.originX = 7;
        options.originY = -1;
        MemoryFetcher *fetcher = big ? Add<SwappedFetcher>() : Add();
        fetcher->Put(kImg, 30, Str(imagewriter::WriteGcd(picture, 9, options)));
        fetcher->Put(kPal, 9, Str(imagewriter::WritePal({{1, 2, 3}, {4, 5, 6}})));
        EnableColorTranslation(big); // identity either way on this display

        XPixelMap whole(30);
        ASSERT_EQ(whole.GetSize(), XSize(10, 10));
        // Building the map from the id has drawn the picture already, so it is overwritten first;
        // otherwise the check after DrawInto would pass without any drawing.
        Fill(whole, kUntouched);
        XImageResourceHolder image(GetImageResource(30));
        EXPECT_EQ(image->GetOrigin(), XPoint(7, -1));
        EXPECT_EQ(dynamic_cast<XGcdImageResource &>(*image.Get()).GetPaletteId(), 9);
        image->DrawInto(whole, XPoint(0, 0));
        ExpectBlock(whole, picture, XRect(0, 0, 10, 10), XPoint(0, 0));

        // At (-5, -5) into 20 x 20: the block from the image's (5, 5) lands at the map's origin.
        XPixelMap map(XSize(20, 20));
        Fill(map, kUntouched);
        image->DrawInto(map, XPoint(-5, -5));
        ExpectBlock(map, picture, XRect(0, 0, 5, 5), XPoint(5, 5));

        Fill(map, kUntouched);
        image->DrawInto(map, XPoint(15, 12));
        ExpectBlock(map, picture, XRect(15, 12, 20, 20), XPoint(0, 0));

        Fill(map, kUntouched);
        // Takes the 4 by 5 block at the picture's 2,3 and puts it at 1,9, so map pixel 4,13 must
        // equal picture pixel 5,7.
        image->DrawClipped(map, XRect(2, 3, 6, 8), XRect(1, 9, 5, 14));
        ExpectBlock(map, picture, XRect(1, 9, 5, 14), XPoint(2, 3));
        EXPECT_GE(image->MemorySize(), 10 * 4); // the row table counts once it is built

        RemoveResourceFetcher(fetcher);
    }
}

TEST_F(XImageResourceTest, NewestFetcherDecidesAndPcxWinsWithinOne) {
    const std::string pcx = Str(imagewriter::WritePcx(Numbered(4, 4), Ramp()));
    const std::string gcd = Str(imagewriter::WriteGcd(Numbered(6, 2), 9));
    MemoryFetcher *older = Add();
    older->Put(kPcx, 5, pcx);
    MemoryFetcher *newer = Add();
    // Id 5 sets two rules against each other: PCX is preferred only within one fetcher, so the
    // newer fetcher's GCD wins. For id 7 both kinds are in the newer one, and PCX wins although it
    // was put in last.
    newer->Put(kImg, 5, gcd);
    newer->Put(kImg, 7, gcd);
    newer->Put(kPcx, 7, pcx);
    newer->Put(kPal, 9, Str(imagewriter::WritePal({{1, 2, 3}})));

    EXPECT_TRUE(IsImageReaderRegistered(kPcx));
    EXPECT_TRUE(IsImageReaderRegistered(kImg));
    EXPECT_FALSE(IsImageReaderRegistered(kPal));
    {
        XImageResourceHolder image(GetImageResource(5));
        EXPECT_NE(dynamic_cast<XGcdImageResource *>(image.Get()), nullptr);
        EXPECT_EQ(image->GetSize(), XSize(6, 2));
    }
    {
        XImageResourceHolder image(GetImageResource(7));
        EXPECT_NE(dynamic_cast<XPcxResource *>(image.Get()), nullptr);
    }
    EXPECT_THROW(GetImageResource(9), CResourceException); // only a palette has it
    EXPECT_THROW(GetImageResource(404), CResourceException);
    EXPECT_THROW(XPixelMap map(404), CResourceException);
}

TEST_F(XImageResourceTest, DamagedImagesFailNamingTheResourceOrDrawWhatTheyHold) {
    MemoryFetcher *fetcher = Add();
    std::vector<uint8_t> pcx = imagewriter::WritePcx(Numbered(8, 8), Ramp());
    // A PCX header takes 128 bytes and the 256-colour palette sits at the end of the file, so 200
    // bytes keep the header and lose the palette.
    fetcher->Put(kPcx, 5, Str(std::vector<uint8_t>(pcx.begin(), pcx.begin() + 200)));
    try {
        XPixelMap map(5);
        FAIL() << "a PCX without its palette was read";
    } catch (const CResourceException &e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'PCX ' 5"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("palette"));
    }

    // A GCD whose rows stop after two: the rest of the map stays as it was.
    const Picture picture = Numbered(6, 6);
    std::vector<uint8_t> gcd = imagewriter::WriteGcd(picture, 9);
    // Pixel values depend on x, y and the width but not the height, so a 6 by 2 picture has the
    // same rows as the first two of the 6 by 6 one, and its encoded length tells where to cut.
    const size_t twoRows = imagewriter::EncodeRows(Numbered(6, 2), 6).size();
    gcd.resize(68 + twoRows);
    fetcher->Put(kImg, 6, Str(gcd));
    fetcher->Put(kPal, 9, Str(imagewriter::WritePal({{1, 2, 3}})));
    XPixelMap map(XSize(6, 6));
    Fill(map, kUntouched);
    XImageResourceHolder image(GetImageResource(6));
    image->DrawInto(map, XPoint(0, 0));
    ExpectBlock(map, picture, XRect(0, 0, 6, 2), XPoint(0, 0));

    // A GCD whose palette is missing cannot be drawn.
    fetcher->Put(kImg, 8, Str(imagewriter::WriteGcd(picture, 99)));
    EXPECT_THROW(XPixelMap missing(8), CResourceException);
}

TEST_F(XImageResourceTest, ResourceBytesArePurgedAndLoadedAgainAtTheNextDraw) {
    MemoryFetcher *fetcher = Add();
    const Picture picture = Numbered(9, 4);
    fetcher->Put(kPcx, 3, Str(imagewriter::WritePcx(picture, Ramp())));
    XImageResourceHolder image(GetImageResource(3));
    EXPECT_EQ(fetcher->loads, 1);
    // Purging drops the loaded bytes but not the image object, so the held image can still be
    // drawn; the next draw fetches them and the load count goes to 2.
    EXPECT_GT(image->PurgeData(), 40);

    XPixelMap map(XSize(9, 4));
    Fill(map, kUntouched);
    image->DrawInto(map, XPoint(0, 0));
    EXPECT_EQ(fetcher->loads, 2);
    ExpectBlock(map, picture, XRect(0, 0, 9, 4), XPoint(0, 0));
}

TEST_F(XImageResourceTest, PalettesInEachLayout) {
    MemoryFetcher *fetcher = Add();
    const std::vector<Rgb> colors = {{30, 20, 10}, {200, 100, 50}, {1, 2, 3}};
    for (uint16_t format = 1; format <= 4; ++format) {
        fetcher->Put(kPal, 40 + format, Str(imagewriter::WritePal(colors, format)));
    }
    for (int32_t id = 41; id <= 44; ++id) {
        SCOPED_TRACE(id);
        const XColorTable table(id);
        EXPECT_EQ(table.GetCount(), 3);
        EXPECT_EQ(table.GetEntry(0), XRGBColor(30, 20, 10));
        EXPECT_EQ(table.GetEntry(1), XRGBColor(200, 100, 50));
        EXPECT_EQ(table.GetSeed(), id); // at gamma 1.0 nothing changes after the seed is set
    }

    // Layout 3 reads blue first: the bytes 10, 20, 30 are red 30, green 20, blue 10.
    std::vector<uint8_t> bgr = imagewriter::WritePal({{0, 0, 0}}, 3);
    // Set by hand and not by the writer, so a writer and reader that agreed on the wrong order
    // would still be caught.
    bgr[18] = 10;
    bgr[19] = 20;
    bgr[20] = 30;
    fetcher->Put(kPal, 50, Str(bgr));
    EXPECT_EQ(XColorTable(50).GetEntry(0), XRGBColor(30, 20, 10));

    // An unknown layout gives as many black colours; colours cut short are an error.
    std::vector<uint8_t> unknown = imagewriter::WritePal(colors, 1);
    unknown[6] = 9;
    fetcher->Put(kPal, 51, Str(unknown));
    const XColorTable black(51);
    EXPECT_EQ(black.GetCount(), 3);
    EXPECT_EQ(black.GetEntry(1), kBlack);
    std::vector<uint8_t> cut = imagewriter::WritePal(colors, 2);
    // The stored count still says three colours, but the last one lacks a byte.
    cut.resize(cut.size() - 1);
    fetcher->Put(kPal, 52, Str(cut));
    EXPECT_THROW(XColorTable table(52), CResourceException);

    // A full palette at gamma 1.4: entries 10 to 235 change, and the seed with them.
    std::vector<Rgb> full(256, Rgb{128, 64, 1});
    fetcher->Put(kPal, 53, Str(imagewriter::WritePal(full, 4)));
    SetGamma(1.4);
    const XColorTable bright(53);
    // Entries 9 and 236 lie just outside the corrected range and 10 is its first, so a range
    // reaching one entry too far at either end shows.
    EXPECT_EQ(bright.GetEntry(9), XRGBColor(128, 64, 1));
    EXPECT_EQ(bright.GetEntry(10), XRGBColor(156, 95, 5));
    EXPECT_EQ(bright.GetEntry(236), XRGBColor(128, 64, 1));
    EXPECT_NE(bright.GetSeed(), 53);
}
