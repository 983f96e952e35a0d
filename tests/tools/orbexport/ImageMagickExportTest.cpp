// PCX files written by ImageMagick decode, through the export, to exactly the colours
// ImageMagick itself reads from them. ImageMagick writes an odd bytes-per-line count for odd
// widths, which the PCX format does not allow but readers must take.

#include "tools/orbexport/ImageExport.h"

#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/TempDir.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace restest;

namespace {

constexpr const char *kConvert = "/usr/bin/convert";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector and no
// error, so callers have to check the size.
std::vector<uint8_t> ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs ImageMagick; the paths are the test's own temporary files.
bool Convert(const std::string &arguments) {
    // The line goes through the shell, which is why callers put single quotes around paths. Error
    // output is dropped, so a failure shows only as false.
    const std::string command = std::string(kConvert) + " " + arguments + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

class ImageMagickExportTest : public ChainFixture {
protected:
    void TearDown() override {
        // Readers, colour set-up and gamma are global and would otherwise carry over into the next
        // test.
        GetImageReaders().DeleteAll();
        DeleteColorsInitters();
        SetGamma(1.4);
        ChainFixture::TearDown();
    }
    testsupport::TempDir dir_;
};

} // namespace

TEST_F(ImageMagickExportTest, ExportMatchesImageMagicksOwnReading) {
    // A missing program fails the test; it is not skipped.
    ASSERT_TRUE(std::filesystem::exists(kConvert)) << "ImageMagick is missing: run scripts/deps.sh";
    struct Case {
        int32_t width;
        int32_t height;
        int32_t colors;
    };
    // Odd and even widths, one-pixel sides, and a full screen.
    const Case cases[] = {{37, 23, 200}, {64, 48, 256}, {1, 9, 2}, {255, 3, 60}, {640, 480, 200}};
    auto *fetcher = new MemoryFetcher();
    AddResourceFetcher(fetcher);
    // Raised before each use, so the first picture is 200001 and every picture has an id of its
    // own in the one fetcher.
    int32_t id = 200000;
    for (const Case &c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        const std::filesystem::path pcx = dir_.Path() / (size + ".pcx");
        const std::filesystem::path rgb = dir_.Path() / (size + ".rgb");
        const std::filesystem::path png = dir_.Path() / (size + ".png");
        // The seed is fixed by the width, so the plasma does not depend on chance. The Palette
        // type with at most 256 colours asks for an indexed picture.
        ASSERT_TRUE(Convert("-seed " + std::to_string(c.width) + " -size " + size +
                            " plasma:fractal -colors " + std::to_string(c.colors) +
                            " -type Palette '" + pcx.string() + "'"));
        // The rgb output is bare samples, three bytes a pixel with no header: 37 x 23 gives 2553
        // bytes.
        ASSERT_TRUE(Convert("'" + pcx.string() + "' -depth 8 'rgb:" + rgb.string() + "'"));
        const std::vector<uint8_t> expected = ReadFile(rgb);
        // Has to hold before the loop below, which indexes this buffer without a check of its own.
        // It also catches a file that could not be read.
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.width) * c.height * 3);

        const std::vector<uint8_t> file = ReadFile(pcx);
        fetcher->Put(Code("PCX "), ++id, std::string(file.begin(), file.end()));
        // No palette is passed, so the colours can come only from the PCX itself.
        orbexport::WritePng(orbexport::DecodeForExport(Code("PCX "), id, std::nullopt),
                            png.string());

        const QImage image(QString::fromStdString(png.string()));
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                // Rows follow one another without padding. In the 37-wide picture, x = 5, y = 2
                // starts at (2 * 37 + 5) * 3 = 237.
                const size_t at = (static_cast<size_t>(y) * c.width + x) * 3;
                ASSERT_EQ(image.pixel(x, y), qRgb(expected[at], expected[at + 1], expected[at + 2]))
                    << "at " << x << "," << y;
            }
        }
    }
}
