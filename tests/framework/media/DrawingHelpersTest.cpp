/*
 * Checks the drawing helpers on small pixel maps, most of them read back as rows of '#' and '.',
 * and with them the byte table and the embedded-object search. The fixture puts a display palette
 * in place first, because blending picks nearest display colours. The blend table outlives a call,
 * so those cases read its build counter beforehand and compare differences, not totals.
 */
#include "framework/media/DrawingHelpers.h"

#include "framework/media/XByteTable2D.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPixelMap.h"
#include "tests/framework/media/PixelMapTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pixeltest::FilledMap;
using pixeltest::PixelAt;
using pixeltest::SetPixel;

namespace {

class DrawingHelpersTest : public ::testing::Test {
protected:
    // Colour 5 is the one the line and frame cases draw with; it shows as '#' and the fill as '.'.
    static std::vector<std::string> Picture(XPixelMap &map) { return pixeltest::Picture(map, 5); }

    pixeltest::DisplayPalette display_{pixeltest::SpreadColours()};
};

using Rows = std::vector<std::string>;

} // namespace

TEST_F(DrawingHelpersTest, LinesDrawBothEndsWithinTheMapAndTheClip) {
    auto map = FilledMap(5, 3);
    DrawLineInPixMap(*map, {2, 2}, {2, 2}, 5, true, nullptr);
    EXPECT_EQ(Picture(*map), (Rows{".....", ".....", "..#.."}));
    auto slope = FilledMap(5, 3);
    // One step down over four columns: y is 0, 1/3, 2/3 and 1, which rounds to 0, 0, 1, 1 and puts
    // two pixels in each row.
    DrawLineInPixMap(*slope, {0, 0}, {3, 1}, 5, true, nullptr);
    EXPECT_EQ(Picture(*slope), (Rows{"##...", "..##.", "....."}));

    auto clipped = FilledMap(6, 2);
    const XRect clip(2, 0, 4, 9);
    // The clip's right edge is exclusive, so columns 2 and 3 are drawn and 4 is not. Both line
    // ends and the clip's bottom lie outside the map.
    DrawLineInPixMap(*clipped, {-50, 1}, {70, 1}, 5, true, &clip);
    EXPECT_EQ(Picture(*clipped)[1], "..##..");
    const XRect away(10, 10, 20, 20);
    DrawLineInPixMap(*clipped, {0, 0}, {5, 0}, 5, true, &away);
    EXPECT_EQ(Picture(*clipped)[0], "......");
    DrawLineInPixMap(*clipped, {0, 0}, {5, 0}, 5, false, nullptr); // not locked: not drawn
    EXPECT_EQ(Picture(*clipped)[0], "......");
    {
        XLocker lock(*clipped);
        // With false as the locking argument the caller has to hold the map's lock; the call that
        // drew nothing above now fills columns 0 to 5.
        DrawLineInPixMap(*clipped, {0, 0}, {5, 0}, 5, false, nullptr);
    }
    EXPECT_EQ(Picture(*clipped)[0], "######");
}

TEST_F(DrawingHelpersTest, FramesAreDrawnInwardRingByRing) {
    auto map = FilledMap(6, 6);
    // Thickness 2 draws the edge ring and the ring one pixel inside it, leaving a 2 x 2 hole in
    // the 6 x 6 frame.
    DrawFrameInPixMap(*map, XRect(0, 0, 6, 6), 5, 2, nullptr);
    EXPECT_EQ(Picture(*map), (Rows{"######", "######", "##..##", "##..##", "######", "######"}));
    auto half = FilledMap(6, 4);
    const XRect clip(0, 0, 3, 4);
    // The left side falls at column -1 and the right side at column 5, beyond the clip, so just
    // the top and bottom rows show.
    DrawFrameInPixMap(*half, XRect(-1, 0, 6, 4), 5, 1, &clip);
    EXPECT_EQ(Picture(*half), (Rows{"###...", "......", "......", "###..."}));

    struct Sprite : MPixMapSprite {
        struct Lock : XLockable {
            void DoLock(void *) override { ++locks; }
            void DoUnlock() override {}
            int locks = 0;
        } lock;
        std::unique_ptr<XPixelMap> map = FilledMap(4, 4);
        XLockable &GetSpriteLock() override { return lock; }
        XPixelMap *GetSpritePixelMap() override { return map.get(); }
    } sprite;
    DrawFrameInSprite(sprite, XRect(0, 0, 4, 4), 5, 1, nullptr);
    // One lock covers all four sides and is released before the call returns.
    EXPECT_EQ(sprite.lock.locks, 1);
    EXPECT_FALSE(sprite.lock.IsLocked());
    EXPECT_EQ(Picture(*sprite.map), (Rows{"####", "#..#", "#..#", "####"}));
}

TEST_F(DrawingHelpersTest, CheckerboardClearsEveryOtherPixel) {
    auto map = FilledMap(2, 2, 9);
    MaskCheckerboard(*map);
    EXPECT_EQ(PixelAt(*map, 0, 0), 9);
    EXPECT_EQ(PixelAt(*map, 1, 0), 0);
    EXPECT_EQ(PixelAt(*map, 0, 1), 0);
    EXPECT_EQ(PixelAt(*map, 1, 1), 9);
}

TEST_F(DrawingHelpersTest, BlendTableMixesColoursAndIsBuiltOncePerPaletteAndOpacity) {
    auto source = FilledMap(4, 3, 249); // static red
    auto dest = FilledMap(4, 3, 252);   // static blue
    const int32_t builds = GetBlendTableBuildCount();
    BlendPixMapAt(*source, *dest, {0, 0}, 0.4f);
    EXPECT_EQ(GetBlendTableBuildCount(), builds + 1);
    // Opacity weighs the source: 0.4 of red 255 is 102 and 0.6 of blue 255 is 153. The table holds
    // the palette index nearest to that mix.
    const uint8_t mixed = FindNearestDisplayIndex(XRGBColor(102, 0, 153));
    EXPECT_EQ(GetBlendTableEntry(249, 252), mixed);
    EXPECT_EQ(PixelAt(*dest, 0, 0), mixed);
    EXPECT_EQ(PixelAt(*dest, 3, 2), mixed);

    BlendPixMapAt(*source, *dest, {0, 0}, 0.4f); // same palette and opacity: no rebuild
    EXPECT_EQ(GetBlendTableBuildCount(), builds + 1);
    // The first blend left the mixed colour in the destination, so this one lays red over that,
    // not over blue.
    EXPECT_EQ(PixelAt(*dest, 1, 1), GetBlendTableEntry(249, mixed));

    BlendPixMapAt(*source, *dest, {0, 0}, 0.5f);
    EXPECT_EQ(GetBlendTableBuildCount(), builds + 2);

    std::vector<uint8_t> rgb(768, 0);
    rgb[3 * 100] = 200;
    CPalId other;
    other.SetRGBColors(rgb.data());
    SetDisplayPalette(&other); // new display colours: rebuilt
    BlendPixMapAt(*source, *dest, {0, 0}, 0.5f);
    EXPECT_EQ(GetBlendTableBuildCount(), builds + 3);
}

TEST_F(DrawingHelpersTest, NearlyOpaqueCopiesPlainly) {
    auto source = FilledMap(3, 3, 40);
    auto dest = FilledMap(5, 5, 7);
    const int32_t builds = GetBlendTableBuildCount();
    // Opacities within 0.005 of 1, on either side, take the plain copy and build no table.
    for (float opacity : {1.0f, 0.995f, 1.005f}) {
        BlendPixMapAt(*source, *dest, {1, 1}, opacity);
    }
    EXPECT_EQ(GetBlendTableBuildCount(), builds);
    EXPECT_EQ(PixelAt(*dest, 1, 1), 40);
    EXPECT_EQ(PixelAt(*dest, 3, 3), 40);
    EXPECT_EQ(PixelAt(*dest, 4, 4), 7);
}

TEST_F(DrawingHelpersTest, PartialBlendsLineUpFromTheRectanglesCorners) {
    auto source = FilledMap(4, 4, 0);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            // The values 20 to 35 are all different, so a pixel taken from the wrong place shows.
            SetPixel(*source, x, y, static_cast<uint8_t>(20 + 4 * y + x));
        }
    }
    auto dest = FilledMap(6, 5, 252);
    // The source rectangle starts off the map: its first column and row are cut, and the rest
    // keep their places relative to the destination rectangle at (3, 2).
    BlendPixMapRect(*source, XRect(-1, -1, 3, 3), *dest, XRect(3, 2, 7, 6), 0.4f);
    EXPECT_EQ(PixelAt(*dest, 3, 2), 252);
    EXPECT_EQ(PixelAt(*dest, 4, 3), GetBlendTableEntry(20, 252)); // source (0, 0)
    // This is offset (2, 2) in the destination rectangle, hence source (-1 + 2, -1 + 2), whose
    // value is 20 + 4 + 1 = 25.
    EXPECT_EQ(PixelAt(*dest, 5, 4), GetBlendTableEntry(25, 252)); // source (1, 1)
    EXPECT_EQ(PixelAt(*dest, 2, 3), 252);
    // Rectangles outside either map blend nothing.
    BlendPixMapRect(*source, XRect(10, 10, 20, 20), *dest, XRect(0, 0, 6, 5), 0.4f);
    BlendPixMapRect(*source, XRect(0, 0, 4, 4), *dest, XRect(-9, -9, -5, -5), 0.4f);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 252);
}

TEST(XByteTable2D, EntriesAndAssignmentCopies) {
    XByteTable2D a(3, 2);
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            *a.Entry(c, r) = static_cast<uint8_t>(10 * r + c);
        }
    }
    // Rows follow each other without padding: row 1, column 2 of a table 3 wide is byte 1 * 3 + 2
    // = 5.
    EXPECT_EQ(a.Entry(2, 1), a.Entry(0, 0) + 5);
    XByteTable2D b(1, 1);
    b = a;
    EXPECT_EQ(b.GetWidth(), 3);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(*b.Entry(1, 1), 11);
    EXPECT_FALSE(b.SharesBytesWith(a));
    *a.Entry(1, 1) = 99;
    EXPECT_EQ(*b.Entry(1, 1), 11);
    const uint8_t *before = b.Entry(0, 0);
    // Assigning a table to itself must keep its buffer, so the entry's address stays the same.
    b = b;
    EXPECT_EQ(b.Entry(0, 0), before);
    XByteTable2D none(-4, 7);
    EXPECT_EQ(none.GetWidth(), 0);
}

namespace {

struct Text : MEmbeddedText {
    explicit Text(std::string s) : value(std::move(s)) {}
    // Returns 1 for equal texts, unlike strcmp. The cast requires the other text to be of this
    // type too.
    int32_t Compare(const MEmbeddedText &other, int32_t mode) const override {
        EXPECT_EQ(mode, 1);
        return value == static_cast<const Text &>(other).value ? 1 : 0;
    }
    std::string value;
};

struct Box : MEmbeddedObjectBox {
    const XEmbeddedNode *GetEmbeddedObjects() const override { return head; }
    const XEmbeddedNode *head = nullptr;
};

struct Ref : MEmbeddedObjectRef {
    void SetNode(const XEmbeddedNode *n) override { node = n; }
    const XEmbeddedNode *node = nullptr;
};

} // namespace

TEST(FindEmbeddedObject, ByTextOrByIndexUntilTheFirstEmptyNode) {
    int objects[4];
    Text apple("apple");
    Text pear("pear");
    Text late("late");
    XEmbeddedNode n3{nullptr, &late, 9, nullptr}; // no object: ends the walk
    XEmbeddedNode n4{&objects[3], &late, 9, nullptr};
    n3.next = &n4;
    XEmbeddedNode n2{&objects[1], &pear, 5, &n3};
    XEmbeddedNode n1{&objects[0], &apple, 5, &n2};
    Box box;
    Ref ref;
    EXPECT_EQ(FindEmbeddedObject(box, ref, -1, &apple), 0); // no list
    box.head = &n1;
    EXPECT_EQ(FindEmbeddedObject(box, ref, -1, &pear), 1);
    EXPECT_EQ(ref.node, &n2);
    EXPECT_EQ(FindEmbeddedObjectByIndex(box, ref, 5), 1);
    EXPECT_EQ(ref.node, &n1); // the first match
    // Cleared so that the failed searches below can be seen to leave the reference alone.
    ref.node = nullptr;
    EXPECT_EQ(FindEmbeddedObject(box, ref, -1, &late), 0);
    EXPECT_EQ(FindEmbeddedObjectByIndex(box, ref, 9), 0);
    EXPECT_EQ(ref.node, nullptr);
}
