/*
 * Checks the damage classes that collect rectangles to be redrawn: one keeps a single bounding
 * rectangle, one a short list, one an exact region. Each test adds rectangles through the public
 * calls and compares what comes out, often by visiting the pieces in order. The list merges
 * rectangles that lie near each other, so many inputs are spaced to fall on one side or the other
 * of that limit. Further tests pass one form to another and hand a list to a pane.
 */
#include "framework/media/XRectDamage.h"
#include "framework/media/XRectListDamage.h"
#include "framework/media/XRgnDamage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Uses the visiting call of the common base, so the result follows visiting order, and the
// comparisons below depend on that order.
std::vector<XRect> Rects(const XDamage &damage) {
    std::vector<XRect> out;
    damage.ForEachRectDo([&out](const XRect &rect) { out.push_back(rect); });
    return out;
}

// Adds the rectangles one at a time, so merging already happens here and the list may hold fewer
// pieces than were given.
XRectListDamage ListOf(std::initializer_list<XRect> rects) {
    XRectListDamage damage;
    for (const XRect &rect : rects) {
        damage.AddRect(rect);
    }
    return damage;
}

// The two rectangles are added in this order, and expected lists the pieces in the order the list
// keeps them, not sorted by position.
struct MergeCase {
    const char *what;
    XRect first;
    XRect second;
    std::vector<XRect> expected;
};

class RectListMergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(RectListMergeTest, KeepsTheExpectedRectangles) {
    const MergeCase &c = GetParam();
    const XRectListDamage damage = ListOf({c.first, c.second});
    EXPECT_EQ(Rects(damage), c.expected) << c.what;
}

// The limits differ by direction: gaps of 32 across and 4 down still merge, 33 and 5 do not. Both
// directions must be near: gaps of 20 across and 3 down fuse {0,0,10,10} and {30,13,40,20} into
// {0,0,40,20}, while 2 across with 30 down stays apart.
INSTANTIATE_TEST_SUITE_P(
    Gaps, RectListMergeTest,
    testing::Values(
        MergeCase{"gap 30 across merges", {0, 0, 10, 10}, {40, 0, 50, 10}, {{0, 0, 50, 10}}},
        MergeCase{"gap 32 across merges", {0, 0, 10, 10}, {42, 0, 52, 10}, {{0, 0, 52, 10}}},
        MergeCase{"gap 33 across stays apart",
                  {0, 0, 10, 10},
                  {43, 0, 53, 10},
                  {{0, 0, 10, 10}, {43, 0, 53, 10}}},
        MergeCase{"gap 33 to the left stays apart",
                  {43, 0, 53, 10},
                  {0, 0, 10, 10},
                  {{43, 0, 53, 10}, {0, 0, 10, 10}}},
        MergeCase{"gap 5 down stays apart",
                  {0, 0, 10, 10},
                  {0, 15, 10, 20},
                  {{0, 0, 10, 10}, {0, 15, 10, 20}}},
        MergeCase{"gap 4 down merges", {0, 0, 10, 10}, {0, 14, 10, 20}, {{0, 0, 10, 20}}},
        MergeCase{"gap 4 up merges", {0, 14, 10, 20}, {0, 0, 10, 10}, {{0, 0, 10, 20}}},
        MergeCase{"touching edges merge", {0, 0, 10, 10}, {10, 0, 20, 10}, {{0, 0, 20, 10}}},
        MergeCase{
            "diagonal near both ways merges", {0, 0, 10, 10}, {30, 13, 40, 20}, {{0, 0, 40, 20}}},
        MergeCase{"near across, far down stays apart",
                  {0, 0, 10, 10},
                  {12, 40, 20, 50},
                  {{0, 0, 10, 10}, {12, 40, 20, 50}}},
        MergeCase{
            "an empty rectangle adds nothing", {0, 0, 10, 10}, {5, 5, 5, 9}, {{0, 0, 10, 10}}}),
    [](const testing::TestParamInfo<MergeCase> &test) {
        // Names come from the index because gtest accepts only letters, digits and underscores
        // there, and the what texts contain spaces.
        return "Case" + std::to_string(test.index);
    });

TEST(XRectListDamageTest, NewListIsEmptyAndVisitsNothing) {
    XRectListDamage damage;
    EXPECT_TRUE(damage.IsEmpty());
    // An empty list still counts one rectangle, so IsEmpty, and not a count of zero, tells that
    // nothing is damaged.
    EXPECT_EQ(damage.GetCount(), 1);
    EXPECT_EQ(damage.GetBounds(), kEmptyRect);
    EXPECT_TRUE(Rects(damage).empty());
    EXPECT_FALSE(damage.Intersects({0, 0, 10, 10}));
}

TEST(XRectListDamageTest, SeventeenFarApartRectanglesCollapseToTheirBounds) {
    XRectListDamage damage;
    for (int i = 0; i < 16; ++i) {
        // Steps of 100 leave gaps of 95 both ways, far beyond the merging limits, so sixteen
        // separate pieces remain.
        damage.AddRect({i * 100, i * 100, i * 100 + 5, i * 100 + 5});
    }
    EXPECT_EQ(damage.GetCount(), 16);
    // Sixteen is the most the list holds; the next piece that cannot merge turns the whole list
    // into one rectangle round everything, from 0,0 to 5010,5010.
    damage.AddRect({5000, 5000, 5010, 5010});
    EXPECT_EQ(damage.GetCount(), 1);
    EXPECT_EQ(damage.GetRect(0), (XRect{0, 0, 5010, 5010}));
}

TEST(XRectListDamageTest, ABridgingRectangleFusesAllThree) {
    XRectListDamage damage = ListOf({{0, 0, 10, 10}, {100, 0, 110, 10}});
    ASSERT_EQ(damage.GetCount(), 2);
    // The new piece lies 10 from each neighbour, while those two are 90 apart. Merging with only
    // one of them would leave two pieces that are themselves near enough to merge.
    damage.AddRect({20, 0, 90, 10});
    EXPECT_EQ(Rects(damage), (std::vector<XRect>{{0, 0, 110, 10}}));
}

TEST(XRectListDamageTest, CompactionKeepsOrderOfTheSurvivors) {
    XRectListDamage damage =
        ListOf({{0, 0, 10, 10}, {200, 0, 210, 10}, {400, 0, 410, 10}, {0, 100, 10, 110}});
    // Bridges the first two; the other two keep their order behind the fused one.
    damage.AddRect({10, 0, 200, 10});
    EXPECT_EQ(Rects(damage),
              (std::vector<XRect>{{0, 0, 210, 10}, {400, 0, 410, 10}, {0, 100, 10, 110}}));
}

TEST(XRectListDamageTest, IntersectClipsAndDropsWhatFallsOutside) {
    XRectListDamage damage = ListOf({{0, 0, 10, 10}, {100, 0, 110, 10}});
    damage.Intersect(kEmptyRect);
    EXPECT_EQ(damage.GetCount(), 2) << "an empty clip changes nothing";

    damage.Intersect({5, 0, 50, 50});
    EXPECT_EQ(Rects(damage), (std::vector<XRect>{{5, 0, 10, 10}}));

    damage.Intersect({500, 500, 600, 600});
    EXPECT_TRUE(damage.IsEmpty());
    EXPECT_TRUE(Rects(damage).empty());
}

TEST(XRectListDamageTest, SubtractRemovesTheAreaInsteadOfKeepingIt) {
    XRectListDamage damage = ListOf({{0, 0, 100, 100}, {200, 0, 300, 100}});
    // The strip spans the first piece's whole width, so what remains is still one rectangle,
    // ending at y = 80.
    damage.Subtract({-10, 80, 110, 120});
    EXPECT_EQ(Rects(damage), (std::vector<XRect>{{0, 0, 100, 80}, {200, 0, 300, 100}}));
    damage.Subtract({150, -10, 400, 200});
    EXPECT_EQ(Rects(damage), (std::vector<XRect>{{0, 0, 100, 80}}));
}

TEST(XRectListDamageTest, QueriesOffsetAndSet) {
    XRectListDamage damage = ListOf({{0, 0, 10, 10}, {100, 0, 110, 10}});
    EXPECT_TRUE(damage.Contains({105, 5}));
    EXPECT_FALSE(damage.Contains({110, 5})) << "right edge is outside";
    EXPECT_TRUE(damage.Intersects({10, 10, 20, 20})) << "touching counts";
    EXPECT_FALSE(damage.Intersects({50, 0, 60, 10}));
    damage.Offset({5, 7});
    EXPECT_EQ(damage.GetBounds(), (XRect{5, 7, 115, 17}));
    damage.SetRect({1, 2, 3, 4});
    EXPECT_EQ(Rects(damage), (std::vector<XRect>{{1, 2, 3, 4}}));
    damage.MakeEmpty();
    EXPECT_TRUE(damage.IsEmpty());
}

TEST(XRectDamageTest, AddingUnitesAndClippingCuts) {
    XRectDamage damage({0, 0, 5, 5});
    damage.AddRect({10, 10, 12, 12});
    EXPECT_EQ(damage.GetBounds(), (XRect{0, 0, 12, 12}));
    damage.Subtract({-1, 6, 20, 20});
    EXPECT_EQ(damage.GetBounds(), (XRect{0, 0, 12, 6}));
    damage.Intersect({2, 2, 4, 4});
    EXPECT_EQ(damage.GetBounds(), (XRect{2, 2, 4, 4}));
}

TEST(XDamageDispatchTest, EachFormAddsItselfToEveryOther) {
    const XRectListDamage list = ListOf({{0, 0, 10, 10}, {100, 0, 110, 10}});

    XRectListDamage intoList;
    intoList.AddDamage(list);
    EXPECT_EQ(Rects(intoList), Rects(list)) << "a list keeps the other list's pieces";

    XRectDamage intoRect;
    intoRect.AddDamage(list);
    EXPECT_EQ(intoRect.GetBounds(), (XRect{0, 0, 110, 10}));

    XRgnDamage intoRegion;
    intoRegion.AddDamage(list);
    EXPECT_EQ(intoRegion.GetBounds(), (XRect{0, 0, 110, 10}));

    // A region reaches a list as its bounding rectangle, so the undamaged gap from x = 10 to 100
    // now counts as damage too.
    XRectListDamage fromRegion;
    fromRegion.AddDamage(intoRegion);
    EXPECT_EQ(Rects(fromRegion), (std::vector<XRect>{{0, 0, 110, 10}}));

    XRgnDamage regionToRegion;
    regionToRegion.AddDamage(intoRegion);
    EXPECT_EQ(regionToRegion.GetBounds(), (XRect{0, 0, 110, 10}));
}

TEST(XDamageDispatchTest, AListAddedToItselfIsUnchanged) {
    XRectListDamage list = ListOf({{0, 0, 10, 10}, {100, 0, 110, 10}});
    // Source and target are the same object, so pieces are added to the list that supplies them;
    // none may be lost or doubled.
    list.AddDamage(list);
    EXPECT_EQ(Rects(list), (std::vector<XRect>{{0, 0, 10, 10}, {100, 0, 110, 10}}));
}

TEST(XRgnDamageTest, WithoutRegionItIsEmptyAndClippingFails) {
    XRgnDamage damage;
    EXPECT_TRUE(damage.IsEmpty());
    damage.MakeEmpty();
    EXPECT_FALSE(damage.GetRegion().HasHandle()) << "emptying makes no region";
    // Both clipping calls return 0 when there is no region to work on; with one, the next test
    // gets 1.
    EXPECT_EQ(damage.Intersect({0, 0, 5, 5}), 0);
    EXPECT_EQ(damage.Subtract({0, 0, 5, 5}), 0);
    EXPECT_FALSE(damage.Contains({0, 0}));
}

TEST(XRgnDamageTest, KeepsTheExactShape) {
    XRgnDamage damage;
    damage.AddRect({0, 0, 10, 10});
    damage.AddRect({50, 50, 60, 60});
    EXPECT_TRUE(damage.Contains({55, 55}));
    EXPECT_FALSE(damage.Contains({30, 30})) << "the gap between the pieces is not damaged";
    EXPECT_FALSE(damage.Intersects({20, 20, 40, 40}));
    // This leaves {0,5,10,10} and {50,50,60,60}. The clip to 55,55 below trims the second piece,
    // hence the bounds {0,5,55,55}.
    EXPECT_EQ(damage.Subtract({0, 0, 10, 5}), 1);
    EXPECT_FALSE(damage.Contains({2, 2}));
    EXPECT_TRUE(damage.Contains({2, 7}));
    EXPECT_EQ(damage.Intersect({0, 0, 55, 55}), 1);
    EXPECT_EQ(damage.GetBounds(), (XRect{0, 5, 55, 55}));
    damage.Offset({1, 1});
    EXPECT_EQ(damage.GetBounds(), (XRect{1, 6, 56, 56}));
    damage.MakeEmpty();
    EXPECT_TRUE(damage.IsEmpty());
}

// Has no base class: InvalidatePane needs just an InvalidateRect that takes these arguments. The
// rectangles are copied so that they can be checked after the call.
struct RecordingPane {
    std::vector<std::pair<XRect, int>> calls;
    void InvalidateRect(const XRect &rect, int erase) { calls.emplace_back(rect, erase); }
};

TEST(XDamageTest, InvalidatePaneDamagesEachKeptRectangleWithErase) {
    const XRectListDamage list = ListOf({{0, 0, 10, 10}, {100, 0, 110, 10}});
    RecordingPane pane;
    list.InvalidatePane(&pane);
    ASSERT_EQ(pane.calls.size(), 2u);
    EXPECT_EQ(pane.calls[1].first, (XRect{100, 0, 110, 10}));
    EXPECT_EQ(pane.calls[1].second, 1);
}

} // namespace
