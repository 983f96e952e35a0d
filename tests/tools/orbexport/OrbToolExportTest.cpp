// `orbtool export` run as a user runs it, on archives made here.
//
// PCX files written by ImageMagick, packed into an archive, must export to exactly the colours
// ImageMagick itself reads from them. ImageMagick writes an odd bytes-per-line count for odd
// widths, which the PCX format does not allow but readers meet all the same.

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/imagelib/ImageWriter.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char *kConvert = "/usr/bin/convert";
constexpr uint32_t kPcx = MakeFourCharCode("PCX ");
constexpr uint32_t kImg = MakeFourCharCode("IMG ");
constexpr uint32_t kPal = MakeFourCharCode("PAL ");

// Runs the real orbtool and ImageMagick as separate processes with the temporary folder as their
// working directory, so tests pass bare file names and read the results back from the same folder.
class OrbToolExportTest : public testsupport::TempDirTest {
protected:
    testsupport::ProgramOutcome Run(const std::vector<std::string> &args) {
        return testsupport::RunProgram(ORBTOOL_PATH, args, tempDir_.Path().string());
    }
    // ImageMagick, run in the temporary folder on the test's own file names.
    testsupport::ProgramOutcome Convert(const std::vector<std::string> &args) {
        return testsupport::RunProgram(kConvert, args, tempDir_.Path().string());
    }
    // A file that cannot be loaded gives a null image of size 0 x 0, so the size assertions in the
    // tests fail before any pixel is read.
    QImage Png(const std::string &name) {
        return QImage(QString::fromStdString(tempDir_.File(name)));
    }
};

// Pixels are x + y, so a 10 x 7 picture uses the indices 0 to 15.
imagewriter::Picture Diagonal(int32_t w, int32_t h) {
    imagewriter::Picture picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            picture.pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(x + y);
        }
    }
    return picture;
}

} // namespace

TEST_F(OrbToolExportTest, ImageMagickPicturesExportToTheColoursImageMagickReads) {
    ASSERT_TRUE(std::filesystem::exists(kConvert)) << "ImageMagick is missing: run scripts/deps.sh";
    struct Case {
        int32_t width;
        int32_t height;
        int32_t colors;
    };
    // Odd and even widths, one-pixel sides, and a full screen.
    const Case cases[] = {{37, 23, 200}, {64, 48, 256}, {1, 9, 2}, {255, 3, 60}, {640, 480, 200}};
    // The pictures, and what ImageMagick reads from them, once for both byte orders.
    std::vector<std::string> sizes;
    for (const Case &c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        sizes.push_back(size);
        // The width serves as the seed, which keeps the generated picture the same from run to
        // run.
        ASSERT_EQ(Convert({"-seed", std::to_string(c.width), "-size", size, "plasma:fractal",
                           "-colors", std::to_string(c.colors), "-type", "Palette", size + ".pcx"})
                      .status,
                  0);
        ASSERT_EQ(Convert({size + ".pcx", "-depth", "8", "rgb:" + size + ".rgb"}).status, 0);
    }
    // The same PCX bytes go into both archives; only the archive's byte order differs. The second
    // pass writes over the archive and the PNGs of the first.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian archive" : "little-endian archive");
        orb::OrbArchiveWriter writer;
        for (size_t i = 0; i < sizes.size(); ++i) {
            // Ids count up from 200001 in the order of sizes, and the export call below works out
            // the same number to ask for its picture.
            writer.Add(kPcx, static_cast<int32_t>(200001 + i),
                       testsupport::ReadFileBytes(tempDir_.Path() / (sizes[i] + ".pcx")));
        }
        orb::WriteOptions options;
        options.bigEndian = bigEndian;
        writer.Write(tempDir_.File("pictures.orb"), options);

        for (size_t i = 0; i < sizes.size(); ++i) {
            const Case &c = cases[i];
            SCOPED_TRACE(sizes[i]);
            const std::vector<uint8_t> expected =
                testsupport::ReadFileBytes(tempDir_.Path() / (sizes[i] + ".rgb"));
            // Three bytes a pixel, so 640 x 480 needs 921600. The pixel loop indexes this buffer
            // unchecked and relies on the size being right.
            ASSERT_EQ(expected.size(), static_cast<size_t>(c.width) * c.height * 3);

            // The type is typed as three letters here, while the archive holds the four-character
            // code 'PCX ' with a space at the end.
            const testsupport::ProgramOutcome exported = Run(
                {"export", "pictures.orb", "PCX", std::to_string(200001 + i), sizes[i] + ".png"});
            ASSERT_EQ(exported.status, 0) << exported.err;
            const QImage image = Png(sizes[i] + ".png");
            ASSERT_EQ(image.width(), c.width);
            ASSERT_EQ(image.height(), c.height);
            for (int32_t y = 0; y < c.height; ++y) {
                for (int32_t x = 0; x < c.width; ++x) {
                    const size_t at = (static_cast<size_t>(y) * c.width + x) * 3;
                    ASSERT_EQ(image.pixel(x, y),
                              qRgb(expected[at], expected[at + 1], expected[at + 2]))
                        << "at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(OrbToolExportTest, GcdFromABigEndianArchiveWithItsOwnOrAGivenPalette) {
    const imagewriter::Picture picture = Diagonal(10, 7);
    imagewriter::GcdOptions gcd;
    // The picture's own numbers are put in the same byte order as the archive that will hold it.
    gcd.bigEndian = true;
    std::vector<imagewriter::Rgb> own(256);
    std::vector<imagewriter::Rgb> grey(256);
    for (int i = 0; i < 256; ++i) {
        // The two palettes give different colours for every index the picture uses: index 3 is (3,
        // 0, 252) in the first and (3, 3, 3) in the grey one.
        own[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)};
        grey[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                        static_cast<uint8_t>(i)};
    }
    orb::OrbArchiveWriter writer;
    // The picture names palette 9, stored next to it. Palette 10 is used only when the command
    // line asks for it.
    writer.Add(kImg, 30, imagewriter::WriteGcd(picture, 9, gcd));
    writer.Add(kPal, 9, imagewriter::WritePal(own, 4));
    writer.Add(kPal, 10, imagewriter::WritePal(grey, 1));
    orb::WriteOptions options;
    options.bigEndian = true;
    writer.Write(tempDir_.File("g.orb"), options);

    // Both passes write g.png, so the second also shows that a successful export replaces an
    // earlier file.
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "--palette 10" : "own palette");
        std::vector<std::string> args = {"export", "g.orb", "IMG", "30", "g.png"};
        if (given) {
            args.insert(args.end(), {"--palette", "10"});
        }
        const testsupport::ProgramOutcome outcome = Run(args);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const QImage image = Png("g.png");
        ASSERT_EQ(image.size(), QSize(10, 7));
        for (int32_t y = 0; y < 7; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                const int v = picture.At(x, y);
                ASSERT_EQ(image.pixel(x, y), given ? qRgb(v, v, v) : qRgb(v, 0, 255 - v));
            }
        }
    }
}

// One archive holds several kinds of broken or unsuitable resource, and every command names
// keep.png as its output. A failure has to give the expected status and message, and keep.png must
// still hold its old text afterwards.
TEST_F(OrbToolExportTest, FailuresSayWhatIsWrongInOneLineAndLeaveTheOldFile) {
    orb::OrbArchiveWriter writer;
    std::vector<uint8_t> damaged(300, 0); // sizes of 1 x 1 but no palette
    // In a PCX header byte 3 is the bits per pixel, byte 65 the planes and bytes 66 and 67 the
    // bytes per line. The corners stay zero, and as they are inclusive the size is 0 - 0 + 1 = 1
    // each way. A 256-colour palette takes the last 769 bytes, more than the 300 there are.
    damaged[65] = 1;
    damaged[3] = 8;
    damaged[66] = 2;
    writer.Add(kPcx, 5, damaged);
    // Sound in itself, but no palette 99 is added to the archive.
    writer.Add(kImg, 6, imagewriter::WriteGcd(Diagonal(3, 3), 99));
    writer.Add(MakeFourCharCode("TEX "), 7, std::string("text"));
    // 900 bytes that claim 32767 x 32767 (a gigabyte of pixels), a 24-bit picture, and a
    // 68-byte GCD header that claims as much.
    std::vector<uint8_t> huge(900, 0);
    huge[3] = 8;
    huge[65] = 1;
    // The right and bottom corners, low byte first, become 0x7FFE = 32766. Counted inclusively
    // from 0 that makes 32767 each way. After the 128-byte header and 769 bytes of palette, 900
    // bytes leave 3 for the pixels.
    huge[8] = huge[10] = 0xFE;
    huge[9] = huge[11] = 0x7F;
    huge[66] = 0xFF;
    huge[67] = 0x7F;
    writer.Add(kPcx, 8, huge);
    std::vector<uint8_t> deep = imagewriter::WritePcx(Diagonal(4, 4), {});
    // A well-formed 8-bit picture whose plane count alone is changed, so the refusal can come only
    // from that.
    deep[65] = 3;
    writer.Add(kPcx, 9, deep);
    std::vector<uint8_t> hugeGcd = imagewriter::WriteGcd(Diagonal(1, 1), 99);
    // Cut to the header before the sizes are raised, so no pixel data backs the claim. 0xFF
    // followed by 0x7F is 32767, low byte first.
    hugeGcd.resize(68);
    hugeGcd[36] = hugeGcd[38] = 0xFF;
    hugeGcd[37] = hugeGcd[39] = 0x7F;
    hugeGcd[46] = 0xFF;
    hugeGcd[47] = 0x7F;
    writer.Add(kImg, 10, hugeGcd);
    writer.Write(tempDir_.File("a.orb"));
    // Stands for a file the user already has under the output name.
    tempDir_.Write("keep.png", std::string("old"));

    struct Case {
        std::vector<std::string> args;
        int status;
        const char *says;
    };
    // Status 1 is for a request that was understood but failed, 2 for a command line with an
    // unknown option. IMG 10 is asked for with palette 98, which does not exist either, and the
    // message must still be about the size: that is reported first.
    const Case cases[] = {
        {{"export", "a.orb", "PCX", "404", "keep.png"}, 1, "a.orb: holds no resource 'PCX ' 404"},
        {{"export", "a.orb", "PCX", "5", "keep.png"}, 1, "'PCX ' 5 cannot be read"},
        {{"export", "a.orb", "IMG", "6", "keep.png"}, 1, "id 99"},
        {{"export", "a.orb", "IMG", "6", "keep.png", "--palette", "98"}, 1, "id 98"},
        {{"export", "a.orb", "TEX", "7", "keep.png"}, 1, "'PCX ' and 'IMG '"},
        {{"export", "a.orb", "PCX", "8", "keep.png"}, 1, "32767 x 32767, more than its"},
        {{"export", "a.orb", "PCX", "9", "keep.png"}, 1, "3 planes of 8 bits"},
        {{"export", "a.orb", "IMG", "10", "keep.png", "--palette", "98"}, 1, "32767 x 32767"},
        {{"export", "none.orb", "PCX", "5", "keep.png"}, 1, "none.orb"},
        {{"export", "a.orb", "PCX", "5x", "keep.png"}, 1, "5x"},
        {{"export", "a.orb", "PCX", "5", "keep.png", "--pal", "3"}, 2, "usage"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        const testsupport::ProgramOutcome outcome = Run(c.args);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        // The first line break must be the last character, which means exactly one line. An empty
        // text would pass this too, as npos equals 0 - 1, but the search above has already ruled
        // that out. The usage text for status 2 may be longer.
        if (c.status == 1) {
            EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
        }
        EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("keep.png")), "old");
    }
}
