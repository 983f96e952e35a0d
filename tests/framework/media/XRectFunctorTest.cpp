/*
 * Feeds lists of damaged rectangles to the erase and repaint functors and checks what they ask of
 * a drawer. ForEachRect calls the functor once for each kept rectangle, and the functor passes it
 * on as a fill or as a clipped copy of a pixel map. The recording drawer stores these requests in
 * order and paints nothing, so the tests compare arguments and not pixels.
 */
#include "framework/media/XDrawPixelsFunctor.h"
#include "framework/media/XEraseFunctor.h"

#include "framework/media/XDrawer.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XRectDamage.h"
#include "framework/media/XRectListDamage.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A drawer that records the fills and pixel-map copies it is asked for and draws nothing.
class RecordingDrawer : public XDrawer {
public:
    struct Fill {
        XRect rect;
        XRGBColor color;
        int32_t mode;
    };
    struct Copy {
        // Kept as an address so that a test can check that the very map was passed and not a copy.
        const XPixelMap *map;
        XRect source;
        XRect dest;
        // Holds a copy of the rectangle, because the caller's pointer need not stay valid after
        // the call. No value means that the clip was null.
        std::optional<XRect> clip;
        uint32_t flags;
    };
    std::vector<Fill> fills;
    std::vector<Copy> copies;

    // This answer and the other fixed ones below satisfy the interface; the recorded requests do
    // not depend on them.
    XSize GetSize() override { return XSize(640, 480); }
    XPoint GetOrigin() override { return XPoint(0, 0); }
    void SetOrigin(const XPoint &) override {}
    void OffsetOrigin(const XPoint &) override {}
    void ClipToBounds() override {}
    void GetClip(CRegion &) override {}
    void SetClipRgn(const CRegion &) override {}
    void SetClipRect(const XRect &) override {}
    int32_t ExcludeClipRect(const XRect &) override { return 1; }
    int32_t IntersectClipRect(const XRect &) override { return 1; }
    XRect GetClipBox() override { return XRect(0, 0, 640, 480); }
    bool RectVisible(const XRect &) override { return true; }
    bool PointVisible(const XPoint &) override { return true; }
    void DrawLine(const XPoint &, const XPoint &, const XRGBColor &, int32_t) override {}
    void FrameRect(const XRect &, const XRGBColor &, const XPoint &, int32_t) override {}
    void FillRect(const XRect &rect, const XRGBColor &color, int32_t mode) override {
        fills.push_back({rect, color, mode});
    }
    void FrameRoundRect(const XRect &, int16_t, int16_t, const XRGBColor &, const XPoint &,
                        int32_t) override {}
    void FillRoundRect(const XRect &, int16_t, int16_t, const XRGBColor &, int32_t) override {}
    void FrameOval(const XRect &, const XRGBColor &, const XPoint &, int32_t) override {}
    void FillOval(const XRect &, const XRGBColor &, int32_t) override {}
    void DrawText(const char *, const XRect &, const XTextSpec &) override {}
    void CopyPixMap(const XPixelMap &map, const XRect &source, const XRect &dest, const XRect *clip,
                    uint32_t flags) override {
        copies.push_back({&map, source, dest,
                          clip != nullptr ? std::optional<XRect>(*clip) : std::nullopt, flags});
    }
};

// Two kept rectangles far apart, and one empty slot left by a merge.
XRectListDamage TwoAreas() {
    XRectListDamage damage;
    damage.AddRect(XRect(0, 0, 10, 10));
    damage.AddRect(XRect(200, 100, 220, 130));
    // It begins 2 pixels to the right of the first rectangle's edge, yet the two merge into (0, 0,
    // 20, 10), which covers the gap as well.
    damage.AddRect(XRect(12, 0, 20, 10)); // fuses with the first
    return damage;
}

} // namespace

TEST(XRectFunctorTest, EraseFillsEachDamagedRectangleWithTheColour) {
    RecordingDrawer drawer;
    XEraseFunctor erase(drawer, kBlack);
    // The list is a temporary that lives until the end of this statement, which is enough because
    // the results are kept in the drawer.
    TwoAreas().ForEachRect(erase);
    // Three rectangles were added but two fills are made: the merged pair counts once and the
    // empty slot is skipped.
    ASSERT_EQ(drawer.fills.size(), 2u);
    EXPECT_EQ(drawer.fills[0].rect, XRect(0, 0, 20, 10));
    EXPECT_EQ(drawer.fills[1].rect, XRect(200, 100, 220, 130));
    for (const auto &fill : drawer.fills) {
        EXPECT_EQ(fill.color, kBlack);
        EXPECT_EQ(fill.mode, XDrawer::kCopyMode);
    }

    // An empty list erases nothing; a single rectangle once, in the colour given.
    RecordingDrawer other;
    XEraseFunctor red(other, kRed);
    XRectListDamage().ForEachRect(red);
    EXPECT_TRUE(other.fills.empty());
    // The functor that has just gone over the empty list is used again, so the count of one covers
    // both calls.
    XRectDamage(XRect(1, 2, 3, 4)).ForEachRect(red);
    ASSERT_EQ(other.fills.size(), 1u);
    EXPECT_EQ(other.fills[0].color, kRed);
}

TEST(XRectFunctorTest, DrawPixelsCopiesTheWholeMapAtTheOriginClippedToEachRectangle) {
    // The map is never filled or locked, as the recording drawer looks at no pixels.
    const XPixelMap map(XSize(320, 200));
    RecordingDrawer drawer;
    XDrawPixelsFunctor repaint(drawer, map);
    TwoAreas().ForEachRect(repaint);

    ASSERT_EQ(drawer.copies.size(), 2u);
    const XRect expectedClips[] = {XRect(0, 0, 20, 10), XRect(200, 100, 220, 130)};
    for (size_t i = 0; i < drawer.copies.size(); ++i) {
        const auto &copy = drawer.copies[i];
        EXPECT_EQ(copy.map, &map);
        EXPECT_EQ(copy.source, XRect(0, 0, 320, 200)) << "the whole map";
        EXPECT_EQ(copy.dest, XRect(0, 0, 320, 200)) << "at the origin, at its own size";
        // Stops the test here if there is no clip, since the next check dereferences the optional.
        ASSERT_TRUE(copy.clip.has_value());
        // Source and destination are the same for both copies, so the clip alone limits the
        // repaint to the damaged area, and scaling cannot creep in.
        EXPECT_EQ(*copy.clip, expectedClips[i]);
        EXPECT_EQ(copy.flags, 0u);
    }
}
