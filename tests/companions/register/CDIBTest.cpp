/*
 * Checks the bitmap class CDIB: parsing and writing BMP bytes, loading and saving files,
 * addressing and copying pixels, painting, and mapping onto a palette. MakeBmp builds input from a
 * Bmp record whose defaults describe a valid 3 by 2 picture at 8 bits, so a case names only the
 * fields it changes. The fixture collects the messages that loading and saving raise. Many
 * expected values follow from the BMP layout, in which rows are stored bottom first and padded to
 * four bytes, while CDIB's coordinates count rows from the top.
 */
#include "companions/register/CDIB.h"

#include "companions/register/CDIBPalette.h"
#include "companions/register/RegisterMessages.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TempDir.h"
#include "tools/imagelib/ImageWriter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

using testsupport::ByteWriter;

// What a BMP fixture claims; each case changes a field or two.
struct Bmp {
    uint32_t headerSize = 40;
    int32_t width = 3;
    int32_t height = 2;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    // Zero stands for the full table of the depth, as in the BMP format: 256 entries at 8 bits.
    uint32_t usedColors = 0;
    uint32_t tableEntries = 256;         // entries actually written
    int64_t sizeAdjust = 0;              // added to the file-size field
    size_t pixelBytesWritten = SIZE_MAX; // default: stride x height
    // Lands in the first stored byte, which belongs to the bottom-left pixel; the pixel bytes
    // after it are 1.
    uint8_t firstPixel = 7;
};

// Rounds a row up to whole 32-bit words. Width 3 at 8 bits is 24 bits, and (24 + 31) / 32 * 4
// gives 4 bytes; width 9 at 1 bit also gives 4, and width 10 at 8 bits gives 12.
size_t Stride(int32_t width, uint16_t bitCount) {
    return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
}

// Writes what the record claims even where its fields contradict each other, which is how the
// broken files are made. With the defaults the pixels start at 14 + 40 + 256 * 4 = 1078 and the
// file is 1086 bytes long.
std::vector<uint8_t> MakeBmp(const Bmp &b) {
    const bool core = b.headerSize == 12;
    const size_t entry = core ? 3 : 4;
    const uint32_t offset = 14 + b.headerSize + static_cast<uint32_t>(b.tableEntries * entry);
    // SIZE_MAX marks the default because 0 is a real request: the cut colour table case writes no
    // pixels. Cases with a huge or negative size give a count of their own, so the product is not
    // computed for them.
    const size_t pixels = b.pixelBytesWritten != SIZE_MAX
                              ? b.pixelBytesWritten
                              : Stride(b.width, b.bitCount) * static_cast<size_t>(b.height);
    ByteWriter w;
    w.Str("BM").U32LE(static_cast<uint32_t>(offset + pixels + b.sizeAdjust)).U32LE(0).U32LE(offset);
    // The 12-byte header holds 16-bit sizes and has no room for compression or a colour count, so
    // those fields of the record are ignored with it. Its table entries are three bytes long
    // instead of four.
    if (core) {
        w.U32LE(12).U16LE(static_cast<uint16_t>(b.width)).U16LE(static_cast<uint16_t>(b.height));
        w.U16LE(1).U16LE(b.bitCount);
    } else {
        w.U32LE(b.headerSize).I32LE(b.width).I32LE(b.height).U16LE(1).U16LE(b.bitCount);
        w.U32LE(b.compression).U32LE(0).U32LE(0).U32LE(0).U32LE(b.usedColors).U32LE(0);
        // Fills a longer header up to its claimed size, so that the table and pixels still lie
        // where the offset says. A 64-byte header gets 24 zeros.
        w.Zeros(b.headerSize > 40 ? b.headerSize - 40 : 0);
    }
    for (uint32_t i = 0; i < b.tableEntries; ++i) {
        const auto v = static_cast<uint8_t>(i);
        // Gives each entry a colour that can be worked out from its index: entry 1 is red 0, green
        // 254, blue 1. The cast to a byte wraps, so entry 256 of a 300-entry table repeats entry
        // 0.
        w.U8(v).U8(static_cast<uint8_t>(255 - v)).U8(static_cast<uint8_t>(v / 2)); // b, g, r
        if (!core) {
            w.U8(0);
        }
    }
    // Without this test, zero pixels would make pixels - 1 wrap round to a huge fill count.
    if (pixels > 0) {
        w.U8(b.firstPixel).Fill(pixels - 1, 1);
    }
    return w.Bytes();
}

class CDIBTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        previous_ = reg::SetRegisterMessageHandler(
            [this](const std::string &text) { messages_.push_back(text); });
    }
    // The handler set above captures this fixture, so the previous one has to return before the
    // fixture is destroyed.
    void TearDown() override { reg::SetRegisterMessageHandler(previous_); }

    reg::MessageHandler previous_;
    std::vector<std::string> messages_;
};

TEST_F(CDIBTest, ANewPictureIsASixteenSquareGreyRamp) {
    const CDIB dib;
    EXPECT_EQ(dib.GetWidth(), 16);
    EXPECT_EQ(dib.GetHeight(), 16);
    EXPECT_EQ(dib.GetBitCount(), 8);
    EXPECT_EQ(dib.NumColors(), 256u);
    // A 40-byte header followed by 256 colours of 4 bytes: 40 + 1024 = 1064.
    EXPECT_EQ(dib.HeaderBlock().size(), 1064u);
    EXPECT_EQ(dib.Pixels(), std::vector<uint8_t>(256, 0));
    EXPECT_EQ(dib.GetColor(200).red, 200);
    EXPECT_EQ(dib.GetColor(200).blue, 200);
    DIBRect rect;
    dib.GetRect(rect);
    EXPECT_EQ(rect.right, 16);
    EXPECT_EQ(rect.bottom, 16);
}

TEST_F(CDIBTest, ReadsWhatIsWellFormedAndRefusesTheRestUnchanged) {
    struct Case {
        const char *name;
        Bmp bmp;
        bool loads;
        // Expected table size. It is 0 for 24-bit pictures, which have no table, and is not looked
        // at for refused files.
        uint32_t colors;
    } cases[] = {
        {"8-bit", {}, true, 256},
        {"4-bit core header",
         {.headerSize = 12, .width = 5, .height = 3, .bitCount = 4, .tableEntries = 16},
         true,
         16},
        {"used colours 20", {.usedColors = 20, .tableEntries = 20}, true, 20},
        {"1-bit", {.width = 9, .bitCount = 1, .tableEntries = 2}, true, 2},
        {"24-bit", {.bitCount = 24, .tableEntries = 0}, true, 0},
        {"longer pixel data", {.sizeAdjust = 0, .pixelBytesWritten = 64}, true, 256},
        {"size below offset", {.sizeAdjust = -(1078 + 8 + 1)}, false, 0},
        {"size beyond the file", {.sizeAdjust = 1}, false, 0},
        {"short pixels", {.pixelBytesWritten = 7}, false, 0},
        {"300 colours", {.usedColors = 300, .tableEntries = 300}, false, 0},
        {"colour table cut",
         {.usedColors = 200, .tableEntries = 10, .pixelBytesWritten = 0},
         false,
         0},
        {"height 0", {.height = 0}, false, 0},
        {"negative height", {.height = -2, .pixelBytesWritten = 8}, false, 0},
        {"width 0", {.width = 0, .pixelBytesWritten = 8}, false, 0},
        {"RLE8", {.compression = 1}, false, 0},
        {"16-bit", {.bitCount = 16, .tableEntries = 0}, false, 0},
        {"header size 64", {.headerSize = 64}, false, 0},
        {"huge claimed size",
         {.width = 0x7fffffff, .height = 0x7fffffff, .pixelBytesWritten = 16},
         false,
         0},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> file = MakeBmp(c.bmp);
        CDIB dib;
        // Marks the new picture, so that a refused read that had already overwritten pixels would
        // be noticed.
        dib.GetPixelAddress(0, 0)[0] = 42;
        const std::vector<uint8_t> headerBefore = dib.HeaderBlock();
        EXPECT_EQ(dib.Read(file), c.loads ? 1 : 0) << c.name;
        if (!c.loads) {
            EXPECT_EQ(dib.HeaderBlock(), headerBefore) << c.name;
            EXPECT_EQ(dib.GetPixelAddress(0, 0)[0], 42) << c.name;
            continue;
        }
        EXPECT_EQ(dib.GetWidth(), c.bmp.width) << c.name;
        EXPECT_EQ(dib.GetHeight(), c.bmp.height) << c.name;
        EXPECT_EQ(dib.NumColors(), c.colors) << c.name;
        // Pixels are cut to what the size needs: the file with 64 pixel bytes still gives 4 * 2 =
        // 8.
        EXPECT_EQ(dib.Pixels().size(), Stride(c.bmp.width, c.bmp.bitCount) * c.bmp.height)
            << c.name;
        EXPECT_EQ(dib.Pixels()[0], 7) << c.name;
        // The block keeps room for 256 colours even when the file has 2 or none, so its size does
        // not depend on the depth.
        EXPECT_EQ(dib.HeaderBlock().size(), 1064u);
        EXPECT_EQ(dib.HeaderBlock()[0], 40) << c.name << ": always the 40-byte form";
        // Entry 1 exists only in pictures with a table, and its expected colour comes from the
        // formula in MakeBmp.
        if (c.colors > 1) {
            EXPECT_EQ(dib.GetColor(1).red, 0) << c.name;
            EXPECT_EQ(dib.GetColor(1).green, 254) << c.name;
            EXPECT_EQ(dib.GetColor(1).blue, 1) << c.name;
        }
        CDIBPalette palette;
        // A 24-bit picture loads but has no colours to build a palette from, so Create returns 0
        // for it.
        EXPECT_EQ(palette.Create(dib) != 0, c.colors != 0) << c.name;
        EXPECT_EQ(palette.GetEntryCount(), c.colors) << c.name;
    }
}

TEST_F(CDIBTest, ReadsFromAPositionInsideALargerFile) {
    std::vector<uint8_t> file(5, 0xEE);
    const std::vector<uint8_t> bmp = MakeBmp({});
    file.insert(file.end(), bmp.begin(), bmp.end());
    CDIB dib;
    // Offsets inside the bitmap count from its own start, not from the start of the buffer. A
    // start beyond the end of the buffer is refused.
    EXPECT_EQ(dib.Read(file, 5), 1);
    EXPECT_EQ(dib.Read(file, file.size() + 1), 0);
}

TEST_F(CDIBTest, WritesTenByThreeAsElevenHundredFourteenBytesAndReadsItBack) {
    CDIB dib;
    ASSERT_EQ(dib.Create(10, 3), 1);
    // Ten bytes are padded to 12, so the pixels take 36 bytes and the file 1078 + 36 = 1114.
    EXPECT_EQ(dib.GetStride(), 12u);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 10; ++x) {
            *dib.GetPixelAddress(x, y) = static_cast<uint8_t>(y * 10 + x);
        }
    }
    std::vector<uint8_t> bytes;
    ASSERT_EQ(dib.Write(bytes), 1);
    ASSERT_EQ(bytes.size(), 1114u);
    // Joins the two low bytes of the little-endian size field: 90 + 4 * 256 = 1114. The two bytes
    // are enough because the value is below 65536.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 1114);
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 1078);

    const std::filesystem::path path = tempDir_.Path() / "ten.bmp";
    ASSERT_EQ(dib.Save(path), 1);
    CDIB back;
    ASSERT_EQ(back.Load(tempDir_.Path() / "TEN.BMP"), 1) << "found whatever its case";
    EXPECT_EQ(back.HeaderBlock(), dib.HeaderBlock());
    EXPECT_EQ(back.Pixels(), dib.Pixels());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CDIBTest, LoadAndSaveReportFailuresByTheirMessages) {
    CDIB dib;
    EXPECT_EQ(dib.Load(tempDir_.Path() / "missing.bmp"), 0);
    EXPECT_EQ(dib.Load(""), 0);
    EXPECT_TRUE(messages_.empty()) << "a file that can't be opened shows nothing";

    // The text begins with the BMP signature, so the refusal has to come from the fields after it.
    // Unlike a missing file, a file that opens but can't be read does show a message.
    tempDir_.Write("junk.bmp", "BM not a picture at all, just some text padding it out....");
    EXPECT_EQ(dib.Load(tempDir_.Path() / "junk.bmp"), 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0],
              "Failed to load file.   Please reinstall the software and try registering again.\n");

    const std::filesystem::path nowhere = tempDir_.Path() / "no-folder" / "x.bmp";
    EXPECT_EQ(dib.Save(nowhere), 0);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_NE(messages_[1].find(nowhere.string()), std::string::npos);

    // A 24-bit picture can be read but not saved, and the refusal must leave no file behind.
    ASSERT_EQ(dib.Read(MakeBmp({.bitCount = 24, .tableEntries = 0})), 1);
    EXPECT_EQ(dib.Save(tempDir_.Path() / "deep.bmp"), 0);
    ASSERT_EQ(messages_.size(), 3u);
    EXPECT_EQ(messages_[2], "Failed to save file.");
    EXPECT_FALSE(std::filesystem::exists(tempDir_.Path() / "deep.bmp"));
}

TEST_F(CDIBTest, PixelAddressesCountRowsFromTheTop) {
    CDIB dib;
    ASSERT_EQ(dib.Create(5, 4), 1);
    const uint8_t *base = dib.Pixels().data();
    // Width 5 gives a stride of 8. The top row is stored last, so it starts at (4 - 1 - 0) * 8 =
    // 24 bytes, while the bottom row starts at the base.
    EXPECT_EQ(dib.GetPixelAddress(0, 0), base + 3 * 8) << "the first pixel of the last row";
    EXPECT_EQ(dib.GetPixelAddress(4, 3), base + 4);
    // Each pair is just one step outside the 5 by 4 picture, on the right, below, on the left and
    // above.
    for (const auto &[x, y] : {std::pair{5, 0}, {0, 4}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(dib.GetPixelAddress(x, y), nullptr) << x << "," << y;
    }
    ASSERT_EQ(dib.Read(MakeBmp({.bitCount = 24, .tableEntries = 0})), 1);
    EXPECT_EQ(dib.GetPixelAddress(0, 0), nullptr) << "pixels are bytes only at 8 bits";
}

TEST_F(CDIBTest, CopyBitsSkipsTheTransparentIndexAndClipsToBothPictures) {
    CDIB source;
    ASSERT_EQ(source.Create(4, 3), 1);
    // Lays out a checkerboard: where x + y is even the byte is 0, the index later skipped as
    // transparent, and elsewhere it is 10 + x, which tells the columns apart.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            *source.GetPixelAddress(x, y) = static_cast<uint8_t>((x + y) % 2 == 0 ? 0 : 10 + x);
        }
    }
    CDIB dest;
    ASSERT_EQ(dest.Create(6, 5), 1);
    std::fill(dest.Pixels().begin(), dest.Pixels().end(), 99);

    // The numbers are the place in the destination, the width and height, the place in the source,
    // and the index to skip. Places where the source holds 0 must keep the destination's 99.
    source.CopyBits(dest, 1, 1, 4, 3, 0, 0, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t expected = (x + y) % 2 == 0 ? 99 : static_cast<uint8_t>(10 + x);
            EXPECT_EQ(*dest.GetPixelAddress(1 + x, 1 + y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(*dest.GetPixelAddress(0, 0), 99);

    std::fill(dest.Pixels().begin(), dest.Pixels().end(), 99);
    source.CopyBits(dest, 1, 1, 4, 3, 0, 0, -1);
    EXPECT_EQ(*dest.GetPixelAddress(1, 1), 0) << "-1 copies every byte";

    // Rectangles reaching outside either picture copy only what lies inside both.
    std::fill(dest.Pixels().begin(), dest.Pixels().end(), 99);
    // Starting at row -1 cuts off source row 0, so destination (4, 0) takes source (0, 1). The
    // destination is 6 wide, so only columns 4 and 5 of the four are written.
    source.CopyBits(dest, 4, -1, 4, 3, 0, 0, -1);
    EXPECT_EQ(*dest.GetPixelAddress(4, 0), *source.GetPixelAddress(0, 1));
    EXPECT_EQ(*dest.GetPixelAddress(5, 1), *source.GetPixelAddress(1, 2));
    // With the source starting at column -2, destination columns 0 and 1 have nothing to take, and
    // column 2 pairs with source column 0.
    source.CopyBits(dest, 0, 0, 100, 100, -2, 1, -1);
    EXPECT_EQ(*dest.GetPixelAddress(2, 0), *source.GetPixelAddress(0, 1));
    // Nothing is compared after these three calls; they have to return without touching memory
    // outside either picture. In the first, start plus width is 0x7fffffff twice over, which does
    // not fit an int, and the others ask for an empty and a negative width.
    source.CopyBits(dest, 0, 0, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0, -1);
    source.CopyBits(dest, 0, 0, 0, 3, 0, 0, -1);
    source.CopyBits(dest, 0, 0, -5, 3, 0, 0, -1);
}

TEST_F(CDIBTest, PaintsEveryDepthTopRowFirst) {
    QImage canvas(8, 6, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    CDIB dib;
    ASSERT_EQ(dib.Read(MakeBmp({.firstPixel = 3})), 1); // first byte: bottom-left
    {
        // The painter has a block of its own so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&canvas);
        // Both successful calls return the height of the picture, here 2 and below 1.
        EXPECT_EQ(dib.Paint(&painter, 2, 1), 2);
    }
    // The picture is drawn at (2, 1) and is two rows high, so its first stored byte, the
    // bottom-left pixel, shows at (2, 2). The other pixels use entry 1, and the canvas at (1, 1),
    // left of the picture, stays black.
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(1, 252, 3)) << "entry 3: red 1, green 252, blue 3";
    EXPECT_EQ(canvas.pixel(2, 1), qRgb(0, 254, 1));
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(0, 0, 0));

    ByteWriter w;
    // Without a colour table the pixels start at 14 + 40 = 54. Two pixels of three bytes make 6,
    // padded to 8.
    w.Str("BM").U32LE(54 + 8).U32LE(0).U32LE(54);
    w.U32LE(40).I32LE(2).I32LE(1).U16LE(1).U16LE(24).U32LE(0).Zeros(20);
    w.U8(10).U8(20).U8(30).U8(40).U8(50).U8(60).Zeros(2); // blue, green, red
    ASSERT_EQ(dib.Read(w.Bytes()), 1);
    {
        QPainter painter(&canvas);
        EXPECT_EQ(dib.Paint(&painter, 0, 0), 1);
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(30, 20, 10));
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(60, 50, 40));
    CDIBPalette palette;
    EXPECT_EQ(palette.Create(dib), 0);
    EXPECT_FALSE(palette.HasHandle());
    EXPECT_EQ(dib.Paint(nullptr, 0, 0), 0);
}

TEST_F(CDIBTest, MapsPixelsOntoAPalette) {
    CDIB dib;
    ASSERT_EQ(dib.Create(3, 1), 1);
    dib.Pixels()[0] = 0;
    dib.Pixels()[1] = 128;
    dib.Pixels()[2] = 255;
    CDIBPalette palette;
    // The palette puts white before black, the reverse of the picture's grey ramp, so an index
    // left unmapped would show up.
    platform::LogPalette log;
    log.numEntries = 2;
    log.entries[0] = {255, 255, 255, 0};
    log.entries[1] = {0, 0, 0, 0};
    ASSERT_TRUE(palette.CreatePalette(log));
    EXPECT_EQ(dib.MapColorsToPalette(nullptr), 0);
    ASSERT_EQ(dib.MapColorsToPalette(&palette), 1);
    // Each pixel gets the index of the nearest palette colour. Grey 128 is 127 away from white and
    // 128 from black, so it becomes 0, the entry for white.
    EXPECT_EQ(dib.Pixels()[0], 1);
    EXPECT_EQ(dib.Pixels()[1], 0);
    EXPECT_EQ(dib.Pixels()[2], 0);
    // The palette's own entries replace the first colours of the picture, so the new indices show
    // the matched colours.
    EXPECT_EQ(dib.GetColor(0).red, 255);
    EXPECT_EQ(dib.GetColor(1).red, 0);
    EXPECT_EQ(dib.GetColor(2).red, 2) << "entries beyond the palette keep their colours";
    EXPECT_EQ(dib.NumColors(), 256u);
}

TEST_F(CDIBTest, TheSampleArtLoads) {
    imagewriter::Picture picture{4, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    std::array<imagewriter::Rgb, 256> colors{};
    colors[5] = {10, 20, 30};
    const std::vector<uint8_t> file = imagewriter::WriteBmp(picture, colors);
    CDIB dib;
    ASSERT_EQ(dib.Read(file), 1);
    // The picture's bytes are listed from the top row, four to a row, so the fifth value is the
    // first pixel of row 1.
    EXPECT_EQ(*dib.GetPixelAddress(0, 1), 5);
    EXPECT_EQ(dib.GetColor(5).green, 20);
    std::vector<uint8_t> written;
    ASSERT_EQ(dib.Write(written), 1);
    // Equal byte for byte, so the image writer and CDIB have to agree on every header field as
    // well as on the pixels.
    EXPECT_EQ(written, file);
}

TEST_F(CDIBTest, CreateRefusesEmptySizes) {
    CDIB dib;
    EXPECT_EQ(dib.Create(0, 5), 0);
    EXPECT_EQ(dib.Create(5, -1), 0);
    EXPECT_EQ(dib.GetWidth(), 16) << "a refused size changes nothing";
}

} // namespace
