/*
 * Checks 8-bit pixel buffers from creation and loading to drawing on a 16 x 8 palette screen, a
 * memory page or a printing context. Row orientation, the display palette and the RGB header are
 * static and shared by the buffers, so the fixture sets the display up before a test and clears it
 * afterwards. Most checks number the pixels, draw or load them, and compare the values that come
 * back with ones worked out by hand.
 */
#include "framework/media/CDibG.h"

#include "framework/media/CDibGX.h"
#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "platform/Exceptions.h"
#include "platform/PaletteDisplay.h"

#include "tests/framework/media/GreyDisplay.h"

#include <gtest/gtest.h>

#include <vector>

using platform::PaletteDisplay;

namespace {

// Every test starts on a fresh display, set up as the program sets it up.
class CDibGTest : public ::testing::Test {
protected:
    void SetUp() override {
        PaletteDisplay::Instance().Reset(16, 8);
        // After this call new buffers are top-down; after ResetDisplay they are bottom-up. Tests
        // that expect a negative header height or rising row offsets depend on it.
        CDibG::InitDisplay("Tovane is optimizing your display");
    }
    void TearDown() override {
        // Tests pass the address of a local palette, which is gone by now, so the static pointer
        // is dropped before anything else is reset.
        SetDisplayPalette(nullptr);
        CDibG::ResetDisplay();
        PaletteDisplay::Instance().Reset();
    }

    // Pixel (x, y) = 10 y + x + 1.
    static void Number(CDibG &dib) {
        // Numbers start at 1 to stand apart from the 0 read outside the buffer. They stay distinct
        // for widths up to 10 and fit a byte up to row 24.
        for (int32_t y = 0; y < dib.GetHeight(); ++y) {
            for (int32_t x = 0; x < dib.GetWidth(); ++x) {
                *dib.GetPixelAddress(x, y) = static_cast<uint8_t>(10 * y + x + 1);
            }
        }
    }

    // A bitmap resource: header, 256 quads (colour i = (i, 255 - i, 3)), bottom-up rows with
    // pixel (x, y) = 10 y + x + 1.
    static std::vector<uint8_t> BitmapResource(int32_t width, int32_t height) {
        // Rows are padded to four bytes: 3 pixels give (24 + 31) / 32 = 1 unit, 4 bytes; 5 pixels
        // give 2 units, 8 bytes.
        const int32_t rowBytes = ((width * 8 + 31) / 32) * 4;
        // The pixels start at 40 + 1024 = 1064, and header fields not set below stay zero.
        std::vector<uint8_t> data(40 + 1024 + static_cast<size_t>(rowBytes * height), 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                // Header numbers are stored low byte first, whatever the host's byte order.
                data[at + i] = static_cast<uint8_t>(v >> (8 * i));
            }
        };
        put32(0, 40);
        put32(4, static_cast<uint32_t>(width));
        put32(8, static_cast<uint32_t>(height));
        data[12] = 1; // planes
        data[14] = 8; // bits per pixel
        for (size_t i = 0; i < 256; ++i) {
            data[40 + i * 4] = 3;                                 // blue
            data[40 + i * 4 + 1] = static_cast<uint8_t>(255 - i); // green
            data[40 + i * 4 + 2] = static_cast<uint8_t>(i);       // red
        }
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // The top row goes last: with height 2 and 4-byte rows, y = 0 is written at 1064 +
                // 4 = 1068.
                data[1064 + static_cast<size_t>((height - 1 - y) * rowBytes + x)] =
                    static_cast<uint8_t>(10 * y + x + 1);
            }
        }
        return data;
    }
};

} // namespace

TEST_F(CDibGTest, RowBytesAndStoredHeight) {
    struct Case {
        int32_t width, rowBytes;
    };
    // The widths lie on both sides of a four-byte boundary, and 640 needs no padding.
    for (const Case c : {Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{640, 640}}) {
        CDibG dib(1);
        dib.Create(c.width, 100, nullptr);
        EXPECT_EQ(dib.GetRowBytes(), c.rowBytes) << c.width;
        EXPECT_EQ(dib.GetHeight(), 100);
        // The header marks a top-down buffer with a negative height, while GetHeight gives the
        // plain count of rows.
        EXPECT_EQ(dib.GetHeader()->header.height, -100);
        EXPECT_EQ(dib.GetHeader()->header.width, c.width);
        EXPECT_EQ(dib.GetImageSize(), c.rowBytes * 100);
        EXPECT_TRUE(dib.IsValid());
    }
}

TEST_F(CDibGTest, RowTableFollowsTheOrientation) {
    CDibG topDown;
    topDown.Create(5, 3, nullptr);
    EXPECT_EQ(CDibG::GetOrientation(), CDibG::kTopDown);
    for (int32_t y = 0; y < 3; ++y) {
        EXPECT_EQ(topDown.GetRowTable()[y], y * 8);
        EXPECT_EQ(topDown.GetRowOffset(y), y * 8);
    }

    // Orientation counts at creation, so the second buffer is made after the reset. Its row 0 is
    // stored last, at (3 - 1) * 8 = 16 bytes.
    CDibG::ResetDisplay();
    EXPECT_EQ(CDibG::GetOrientation(), CDibG::kBottomUp);
    CDibG bottomUp;
    bottomUp.Create(5, 3, nullptr);
    for (int32_t y = 0; y < 3; ++y) {
        EXPECT_EQ(bottomUp.GetRowOffset(y), (2 - y) * 8);
    }
    EXPECT_EQ(bottomUp.GetRowAddress(0), bottomUp.GetBits() + 16);
}

TEST_F(CDibGTest, CreateOnceThenFreeDropsTheHeader) {
    CDibG dib(1);
    dib.Create(4, 4, nullptr);
    uint8_t *bits = dib.GetBits();
    // Create on a created buffer does nothing: size and memory stay, so pointers to the bits
    // remain good. Only after Free does a new size take effect.
    dib.Create(10, 10, nullptr);
    EXPECT_EQ(dib.GetSize(), XSize(4, 4));
    EXPECT_EQ(dib.GetBits(), bits);
    EXPECT_TRUE(dib.IsCreated());

    // Free also gives up the header this buffer had from its constructor, and the next Create does
    // not bring it back.
    dib.Free();
    EXPECT_FALSE(dib.IsCreated());
    EXPECT_FALSE(dib.IsValid());
    EXPECT_EQ(dib.GetHeader(), nullptr);
    dib.Create(6, 2, nullptr);
    EXPECT_EQ(dib.GetHeader(), nullptr); // plain memory until drawn
    // Here the right and bottom are the last pixel, 6 - 1 and 2 - 1, unlike the exclusive bounds
    // of CDibGX below.
    EXPECT_EQ(dib.GetBounds(), XRect(0, 0, 5, 1));
}

TEST_F(CDibGTest, PixelsOutsideTheBufferReadAsZero) {
    CDibG dib;
    dib.Create(3, 2, nullptr);
    Number(dib);
    EXPECT_EQ(dib.GetPixel(2, 1), 13);
    EXPECT_EQ(dib.GetPixel(XPoint(0, 1)), 11);
    // x = 3 is one past the width although the padded row has four bytes: padding counts as
    // outside.
    EXPECT_EQ(dib.GetPixel(3, 0), 0);
    EXPECT_EQ(dib.GetPixel(0, -1), 0);
    EXPECT_EQ(dib.GetPixel(0, 2), 0);
}

TEST_F(CDibGTest, AbsurdSizesThrowAndLeaveTheBufferUncreated) {
    CDibG dib;
    // 100000 x 100000 is ten billion bytes, more than 32 bits can count, so the size must be
    // refused before it is used. The same buffer is tried again to show that a failed Create
    // leaves it usable.
    EXPECT_THROW(dib.Create(100000, 100000, nullptr), CMemoryException);
    EXPECT_FALSE(dib.IsCreated());
    EXPECT_THROW(dib.Create(-5, 10, nullptr), CMemoryException);
    EXPECT_FALSE(dib.IsCreated());
}

TEST_F(CDibGTest, SetBitsReversesRowsOfTheOtherOrder) {
    CDibG dib;
    dib.Create(3, 2, nullptr);
    // Two rows of three pixels, each with the padding byte that the buffer's own rows have.
    const std::vector<uint8_t> rows = {1, 2, 3, 0, 4, 5, 6, 0};
    // The buffer is top-down, so the first source row, 1 2 3, lands at y = 1 and 4 5 6 becomes the
    // top. With kTopDown the orders agree and the rows stay as they are.
    dib.SetBits(rows.data(), CDibG::kBottomUp);
    EXPECT_EQ(dib.GetPixel(0, 0), 4);
    EXPECT_EQ(dib.GetPixel(2, 1), 3);
    dib.SetBits(rows.data(), CDibG::kTopDown);
    EXPECT_EQ(dib.GetPixel(0, 0), 1);
}

TEST_F(CDibGTest, LoadsABitmapResourceAndItsColours) {
    const auto data = BitmapResource(3, 2);
    CPalId palette;
    CDibG dib;
    // The palette has no colours yet, so it is filled from the resource. The rows are stored
    // bottom-up, and reading 1 at (0, 0) shows that they were turned over.
    dib.LoadFromResource(data.data(), data.size(), &palette);
    EXPECT_EQ(dib.GetSize(), XSize(3, 2));
    EXPECT_EQ(dib.GetPixel(0, 0), 1);
    EXPECT_EQ(dib.GetPixel(2, 1), 13);
    ASSERT_TRUE(palette.IsCreated());
    platform::PaletteEntry e;
    palette.GetPaletteEntries(100, 1, &e);
    // The quad holds blue, green, red, the entry red first: colour 100 is red 100, green 255 - 100
    // = 155, blue 3.
    EXPECT_EQ(e, (platform::PaletteEntry{100, 155, 3, 5}));
    EXPECT_EQ(dib.GetPalette(), &palette);

    // A palette that has colours keeps them.
    CDibG again;
    auto other = data;
    // Changes the red of colour 100 in the resource, so a palette that was overwritten would read
    // 7.
    other[40 + 100 * 4 + 2] = 7;
    again.LoadFromResource(other.data(), other.size(), &palette);
    palette.GetPaletteEntries(100, 1, &e);
    EXPECT_EQ(e.red, 100);
}

TEST_F(CDibGTest, BadBitmapResourcesAreRefused) {
    const auto good = BitmapResource(3, 2);
    auto truncated = good;
    // The byte cut off is only padding of the last row, yet the resource is refused: whole padded
    // rows are required.
    truncated.resize(good.size() - 1);
    auto fourBit = good;
    fourBit[14] = 4;
    auto noWidth = good;
    noWidth[4] = 0;
    CDibG dib;
    for (const auto *data : {&truncated, &fourBit, &noWidth}) {
        EXPECT_THROW(dib.LoadFromResource(data->data(), data->size(), nullptr), CResourceException);
        EXPECT_FALSE(dib.IsCreated());
    }
    // 20 bytes do not even hold the 40-byte header, so the length has to be checked before the
    // fields are read.
    EXPECT_THROW(dib.LoadFromResource(good.data(), 20, nullptr), CResourceException);
    // A failed lookup, by number or by "#" name, throws the same exception as bad data.
    EXPECT_THROW(dib.LoadBitmap(1021, nullptr), CResourceException);
    EXPECT_THROW(dib.LoadBitmap("#9999", nullptr), CResourceException);
}

TEST_F(CDibGTest, DrawsThroughTheIdentityPaletteOntoTheScreen) {
    CPalId palette;
    platform::DeviceContext dc;
    testsupport::InstallGreyDisplay(palette, dc);

    CDibG dib; // no header: it gains one when first drawn
    dib.Create(4, 3, &palette);
    Number(dib);
    // The draw returns the number of rows drawn. Pixel (3, 2) is 20 + 3 + 1 = 24 and lands at (2 +
    // 3, 1 + 2) = (5, 3).
    EXPECT_EQ(dib.DrawAt(&dc, 2, 1), 3);
    ASSERT_NE(dib.GetHeader(), nullptr);
    EXPECT_EQ(dib.GetHeader()->PaletteIndex(77), 77); // palette indices on a palette device
    const auto surface = PaletteDisplay::Instance().GetSurface();
    auto screen = [&](int x, int y) { return surface.bits[y * surface.pitch + x]; };
    EXPECT_EQ(screen(2, 1), 1);
    EXPECT_EQ(screen(5, 3), 24);
    EXPECT_EQ(screen(1, 1), 0);

    // A clipped, doubled draw of the source's right half: the clip cuts the destination to two
    // columns, and the source to the one column they show.
    PaletteDisplay::Instance().Reset(16, 8);
    dc = platform::DeviceContext();
    // A new context has no palette of ours, so it is selected and realised again before the draw.
    dc.SelectPalette(palette.GetHandle(), false);
    dc.RealizePalette();
    const XRect clip(0, 0, 2, 8);
    // Source columns 2 and 3 are doubled to four, and the clip keeps the two that show column 2.
    // Destination row 5 shows source row 2, hence 23 at (1, 5). The result is still all 6 rows, as
    // the clip does not cut the height.
    EXPECT_EQ(dib.Draw(&dc, 0, 0, 4, 6, 2, 0, 2, 3, &clip), 6);
    EXPECT_EQ(screen(0, 0), 3);
    EXPECT_EQ(screen(1, 1), 3);
    EXPECT_EQ(screen(1, 5), 23);
    EXPECT_EQ(screen(2, 0), 0); // clipped
}

TEST_F(CDibGTest, PrinterAndTrueColourPathsTranslateColours) {
    CPalId palette;
    std::vector<uint8_t> rgb(768, 0);
    rgb[3 * 20] = 200;     // index 20 is red-ish
    rgb[3 * 21 + 2] = 200; // index 21 blue-ish
    palette.SetRGBColors(rgb.data());
    SetDisplayPalette(&palette);
    CDibG dib(1);
    dib.Create(2, 2, &palette);
    *dib.GetPixelAddress(0, 0) = 20;
    *dib.GetPixelAddress(1, 0) = 21;
    *dib.GetPixelAddress(0, 1) = 21;
    *dib.GetPixelAddress(1, 1) = 20;

    // A memory "printer": DrawRGB hands it true colours and the buffer's palette, so the pixels
    // come back as the nearest entries of that palette.
    std::vector<uint8_t> page(4 * 4, 9);
    platform::DeviceContext printer(platform::Surface8{page.data(), 4, 4, 4});
    // Pixels are doubled, so page[2] is source (1, 0) and page[15], at (3, 3), is source (1, 1).
    EXPECT_EQ(dib.DrawRGB(&printer, 0, 0, 4, 4, 0, 0, 2, 2), 4);
    EXPECT_EQ(printer.GetCurrentPalette(), palette.GetHandle());
    EXPECT_EQ(page[0], 20);
    EXPECT_EQ(page[2], 21);
    EXPECT_EQ(page[15], 20);
    // A source rectangle reaching past the buffer draws black there, never outside memory.
    EXPECT_EQ(dib.DrawRGB(&printer, 0, 0, 4, 4, 1, 1, 2, 2), 4);
    // Only source (1, 1) lies inside the buffer and fills the top-left 2 x 2; the rest becomes 0,
    // not the values of the draw before.
    EXPECT_EQ(page[0], 20);
    EXPECT_EQ(page[2], 0);
    EXPECT_EQ(page[15], 0);

    // On a printing DC Draw takes the printer path, with the shared headers.
    std::fill(page.begin(), page.end(), 9);
    platform::DeviceContext printing(platform::Surface8{page.data(), 4, 4, 4});
    printing.SetPrinting(true);
    EXPECT_EQ(dib.Draw(&printing, 0, 0, 2, 2, 0, 0, 2, 2, nullptr), 2);
    EXPECT_EQ(page[0], 20);
    EXPECT_EQ(page[5], 20);
    EXPECT_EQ(page[1], 21);
    EXPECT_EQ(dib.DrawStretched(&printing, XRect(0, 0, 4, 4), nullptr), 4);
    // Row 3 of the page shows source row 1, whose first pixel is 21.
    EXPECT_EQ(page[4 * 3 + 0], 21);
}

// A clip only cuts a stretched draw: inside it every pixel is the one the whole draw puts there,
// on the screen path and on the printer path, whatever the destination's offset.
TEST_F(CDibGTest, ClippedStretchedDrawsShowTheWholeDrawsPixels) {
    CPalId palette;
    platform::DeviceContext screen;
    testsupport::InstallGreyDisplay(palette, screen);
    CDibG dib;
    dib.Create(4, 3, &palette);
    Number(dib);
    struct Case {
        XRect dest;
        XRect source;
        XRect clip;
    };
    // In the first case the cut at column 1 falls inside source column 0, as 1 / 1.5 is about
    // 0.67. Scaling afresh from a rounded source corner would shift the pixels, which the
    // comparison with the whole draw catches.
    const Case cases[] = {
        {XRect(0, 0, 6, 3), XRect(0, 0, 4, 3), XRect(1, 0, 5, 3)},  // 1.5 times, cut at 1
        {XRect(3, 1, 11, 7), XRect(1, 0, 4, 3), XRect(4, 2, 9, 6)}, // moved, cut on all sides
        {XRect(2, 0, 5, 2), XRect(0, 0, 4, 3), XRect(3, 1, 16, 8)}, // shrunk
    };
    for (const bool printing : {false, true}) {
        for (const Case &c : cases) {
            // 99 marks untouched pixels, as the buffer's numbers end at 24.
            std::vector<uint8_t> whole(16 * 8, 99);
            std::vector<uint8_t> clipped(16 * 8, 99);
            for (std::vector<uint8_t> *page : {&whole, &clipped}) {
                platform::DeviceContext dc(platform::Surface8{page->data(), 16, 8, 16});
                dc.SetPrinting(printing);
                dib.Draw(&dc, c.dest.left, c.dest.top, c.dest.Width(), c.dest.Height(),
                         c.source.left, c.source.top, c.source.Width(), c.source.Height(),
                         page == &clipped ? &c.clip : nullptr);
            }
            // Without this, two blank pages would agree and the comparison below would pass.
            EXPECT_NE(clipped, std::vector<uint8_t>(16 * 8, 99)) << "nothing drawn";
            for (int32_t y = 0; y < 8; ++y) {
                for (int32_t x = 0; x < 16; ++x) {
                    const size_t i = static_cast<size_t>(y * 16 + x);
                    EXPECT_EQ(clipped[i], c.clip.Contains(XPoint(x, y)) ? whole[i] : 99)
                        << (printing ? "printer " : "screen ") << c.dest.left << "," << c.dest.top
                        << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(CDibGTest, SetColorsTakesTheDisplayPalettesColours) {
    CPalId palette;
    std::vector<uint8_t> rgb(768, 0);
    rgb[3 * 50] = 11, rgb[3 * 50 + 1] = 22, rgb[3 * 50 + 2] = 33;
    palette.SetRGBColors(rgb.data());
    SetDisplayPalette(&palette);
    CDibG screen(1);
    screen.Create(4, 4, nullptr);
    // A null palette means the display palette, and the buffer then keeps that pointer as its own.
    screen.SetColors(0, 256, nullptr);
    EXPECT_EQ(screen.GetPalette(), &palette);
    // Quads store blue first, so the colour (11, 22, 33) reads back reversed.
    EXPECT_EQ(CDibG::GetRgbHeader().Quad(50), (platform::RgbQuad{33, 22, 11, 0}));
    EXPECT_EQ(CDibG::FindColor(XRGBColor(11, 22, 33)), 50);
}

TEST_F(CDibGTest, PositionedBuffersHitTestAndBound) {
    CDibGX dib(7);
    EXPECT_EQ(dib.GetTag(), 7);
    ASSERT_NE(dib.GetHeader(), nullptr);
    dib.Create(4, 3, nullptr);
    dib.Fill(0);
    *dib.GetPixelAddress(1, 1) = 5;
    dib.SetPosition(XPoint(100, 50));
    // The right and bottom are exclusive here: 100 + 4 and 50 + 3, so x = 104 already misses.
    EXPECT_EQ(dib.GetBounds(), XRect(100, 50, 104, 53));
    EXPECT_TRUE(dib.HitTest(100, 50, false));
    // With the last argument true a pixel of 0 is no hit, though it lies within the bounds.
    EXPECT_FALSE(dib.HitTest(100, 50, true));
    EXPECT_TRUE(dib.HitTest(101, 51, true));
    EXPECT_FALSE(dib.HitTest(104, 50, false));
    // The offset is added to the position: (111, 61) less (110, 60) is pixel (1, 1), which holds
    // 5. The point (101, 51) now falls left of and above the buffer.
    EXPECT_TRUE(dib.HitTestAt(111, 61, 10, 10, true));
    EXPECT_FALSE(dib.HitTestAt(101, 51, 10, 10, false));

    // Its bounds are not its pixels: a fill writes only where both agree.
    dib.SetPosition(XPoint(1, 1));
    // The bounds are (1, 1, 5, 4) and the pixels run to (3, 2). The rectangle is cut by both and
    // not shifted by the position, which leaves columns 2 and 3 of rows 1 and 2: four pixels.
    dib.FillRect(XRect(2, 1, 200, 200), 9);
    EXPECT_EQ(dib.GetPixel(3, 2), 9);
    EXPECT_EQ(dib.GetPixel(1, 1), 5);
    EXPECT_EQ(dib.GetPixel(2, 0), 0);
    int nines = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            nines += dib.GetPixel(x, y) == 9;
        }
    }
    EXPECT_EQ(nines, 4);

    CDibBuffer buffer;
    EXPECT_EQ(buffer.GetBackgroundColor(), XRGBColor(192, 192, 192));
    EXPECT_EQ(buffer.GetTag(), 0);
}

TEST_F(CDibGTest, DrawWithPaletteRealisesTheBuffersPaletteAndRestoresTheDc) {
    CPalId palette;
    // Each entry becomes (40, 40, 40), easy to recognise in the system palette.
    std::vector<uint8_t> rgb(768, 40);
    palette.SetRGBColors(rgb.data());
    CDibGX dib;
    dib.Create(2, 1, &palette);
    *dib.GetPixelAddress(0, 0) = 30;
    *dib.GetPixelAddress(1, 0) = 255;
    dib.SetPosition(XPoint(1, 1));
    platform::DeviceContext dc;
    // The offset (2, 0) is added to the position (1, 1), so the row starts at (3, 1), which is
    // pitch + 3 in the surface.
    EXPECT_EQ(dib.DrawWithPalette(&dc, 2, 0), 1);
    // No palette was selected before the draw, so none may remain, while the colours it realised
    // stay in the system palette.
    EXPECT_EQ(dc.GetCurrentPalette(), nullptr);
    const auto surface = PaletteDisplay::Instance().GetSurface();
    EXPECT_EQ(surface.bits[surface.pitch + 3], 30);
    EXPECT_EQ(surface.bits[surface.pitch + 4], 255);
    EXPECT_EQ(PaletteDisplay::Instance().SystemPalette()[30],
              (platform::PaletteEntry{40, 40, 40, 0}));
}
