/*
 * Checks the export of pictures inside the test process: resources are put in memory, decoded
 * through the reader chain to palette indices plus colours, and in one case written as a PNG that
 * Qt reads back. The fixture registers one in-memory fetcher per test, and tests add encoded PCX,
 * GCD and palette bytes to it before they call the decoder. Readers, colour set-up and gamma are
 * global state, so teardown resets them for the next test.
 */
#include "tools/orbexport/ImageExport.h"

#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "platform/Exceptions.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/imagelib/ImageWriter.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace restest;

namespace {

constexpr uint32_t kPcx = Code("PCX ");
constexpr uint32_t kImg = Code("IMG ");
constexpr uint32_t kPal = Code("PAL ");

std::string Str(const std::vector<uint8_t> &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Each pixel holds x + 3y modulo 256, so a picture shifted by a row or a column no longer matches.
// At x = 36, y = 22 the value is 36 + 66 = 102.
imagewriter::Picture Stripes(int32_t w, int32_t h) {
    imagewriter::Picture picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            picture.pixels[static_cast<size_t>(y * w + x)] =
                static_cast<uint8_t>((x + 3 * y) % 256);
        }
    }
    return picture;
}

class ImageExportTest : public ChainFixture {
protected:
    void SetUp() override {
        fetcher_ = new MemoryFetcher();
        AddResourceFetcher(fetcher_);
        // Entry i is (i, 100, 255 - i): red and blue run in opposite directions, so swapped
        // channels show up.
        for (int i = 0; i < 256; ++i) {
            ramp_[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), 100,
                                             static_cast<uint8_t>(255 - i)};
        }
    }
    void TearDown() override {
        // These three outlive the fixture object, so they are reset here, before the base class
        // takes down the chain.
        GetImageReaders().DeleteAll();
        DeleteColorsInitters();
        SetGamma(1.4);
        ChainFixture::TearDown();
    }

    // Kept after registration so that a test can still put resources into a chain that is already
    // set up.
    MemoryFetcher *fetcher_ = nullptr;
    std::array<imagewriter::Rgb, 256> ramp_{};
    testsupport::TempDir dir_;
};

} // namespace

TEST_F(ImageExportTest, PcxKeepsItsStoredColoursAndPixelsInThePng) {
    const imagewriter::Picture picture = Stripes(37, 23);
    imagewriter::PcxOptions options;
    // An odd line length equal to the width, so the stored lines carry no padding byte.
    options.bytesPerLine = 37;
    fetcher_->Put(kPcx, 200001, Str(imagewriter::WritePcx(picture, ramp_, options)));
    SetGamma(1.4); // the game's gamma does not reach the export

    const orbexport::ExportedImage image = orbexport::DecodeForExport(kPcx, 200001, std::nullopt);
    ASSERT_EQ(image.width, 37);
    ASSERT_EQ(image.height, 23);
    EXPECT_EQ(image.pixels, picture.pixels);
    // Stripes(37, 23) goes no higher than 102, so this entry belongs to no pixel: the whole
    // palette must survive, not just the used part.
    EXPECT_EQ(image.colors[128], (orbexport::Rgb{128, 100, 127}));

    const std::string path = (dir_.Path() / "x.png").string();
    orbexport::WritePng(image, path);
    QImage png(QString::fromStdString(path));
    ASSERT_FALSE(png.isNull());
    ASSERT_EQ(png.size(), QSize(37, 23));
    for (int32_t y = 0; y < 23; ++y) {
        for (int32_t x = 0; x < 37; ++x) {
            const uint8_t v = picture.At(x, y);
            ASSERT_EQ(png.pixel(x, y), qRgb(v, 100, 255 - v)) << x << "," << y;
        }
    }
}

TEST_F(ImageExportTest, GcdTakesItsOwnPaletteOrTheOneGiven) {
    const imagewriter::Picture picture = Stripes(6, 4);
    imagewriter::GcdOptions options;
    fetcher_->Put(kImg, 12, Str(imagewriter::WriteGcd(picture, 70, options)));
    // Every entry of a palette is the same colour, so a single look at any index tells which of
    // the two was applied.
    std::vector<imagewriter::Rgb> own(256, {1, 2, 3});
    std::vector<imagewriter::Rgb> other(256, {9, 8, 7});
    fetcher_->Put(kPal, 70, Str(imagewriter::WritePal(own, 3)));
    fetcher_->Put(kPal, 71, Str(imagewriter::WritePal(other, 1)));

    orbexport::ExportedImage image = orbexport::DecodeForExport(kImg, 12, std::nullopt);
    EXPECT_EQ(image.pixels, picture.pixels);
    EXPECT_EQ(image.colors[100], (orbexport::Rgb{1, 2, 3})); // gamma 1.0: as stored
    image = orbexport::DecodeForExport(kImg, 12, 71);
    EXPECT_EQ(image.colors[100], (orbexport::Rgb{9, 8, 7}));
    // A palette that is not there, and a GCD whose own palette is missing.
    EXPECT_THROW(orbexport::DecodeForExport(kImg, 12, 72), CResourceException);
    fetcher_->Put(kImg, 13, Str(imagewriter::WriteGcd(picture, 99, options)));
    EXPECT_THROW(orbexport::DecodeForExport(kImg, 13, std::nullopt), CResourceException);
    // The same picture decodes once palette 70 is given, so its missing palette 99 must not matter
    // then.
    EXPECT_NO_THROW(orbexport::DecodeForExport(kImg, 13, 70));
}

TEST_F(ImageExportTest, OtherTypesMissingAndDamagedPicturesFail) {
    // No 'WAVE' 1 is stored either, yet the error is invalid_argument and not the missing-resource
    // one: the type is judged first.
    EXPECT_THROW(orbexport::DecodeForExport(Code("WAVE"), 1, std::nullopt), std::invalid_argument);
    EXPECT_THROW(orbexport::DecodeForExport(kPcx, 1, std::nullopt), CResourceException);
    // Shorter than the 128-byte PCX header.
    fetcher_->Put(kPcx, 2, std::string(100, '\0'));
    try {
        orbexport::DecodeForExport(kPcx, 2, std::nullopt);
        FAIL();
    } catch (const CResourceException &e) {
        EXPECT_NE(std::string(e.what()).find("'PCX ' 2"), std::string::npos) << e.what();
    }
    // A failed write leaves nothing behind and says so.
    orbexport::ExportedImage tiny;
    // One pixel for a 1 x 1 picture, which leaves the path, through folders that do not exist, as
    // the cause of the failure.
    tiny.width = tiny.height = 1;
    tiny.pixels = {0};
    EXPECT_THROW(orbexport::WritePng(tiny, (dir_.Path() / "no" / "such" / "x.png").string()),
                 std::runtime_error);
}
