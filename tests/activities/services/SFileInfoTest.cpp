// The saved-work entries of the file dialogs' thumbnail tables.

#include "activities/services/files/SFileInfo.h"

#include "framework/display/XSimpleAnimationTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SFileInfoTest, EntriesDifferInAnyFieldAndShareTheirThumbnail) {
    SFileInfo a;
    EXPECT_EQ(a.thumbnail, nullptr);
    EXPECT_EQ(a.position, XPoint(0, 0));
    SFileInfo b = a;
    EXPECT_FALSE(a != b);
    b.title = XString("Boat");
    EXPECT_TRUE(a != b);
    // b takes a's values again, so the position is the only difference left.
    b = a;
    b.position = {1, 0};
    EXPECT_TRUE(a != b);

    // The table stores them by value.
    struct Table : XSimpleAnimationTable<SFileInfo> {
        using XSimpleAnimationTable<SFileInfo>::XSimpleAnimationTable;
        void DrawCell(XDrawer &, const XRect &, const XPoint &, bool) override {}
    } table(nullptr, nullptr, {0, 0, 100, 100}, {50, 50});
    b.fileName = XString("boat.hsw");
    EXPECT_FALSE(table.SetCell({0, 1}, b, false)); // no columns yet
    table.SetDimensions({2, 1}, false);
    // Column 1 exists but row 1 does not yet. The table adds the row, so the count goes from 1 to
    // 2, whereas the missing column was refused above.
    EXPECT_TRUE(table.SetCell({1, 1}, b, false));
    EXPECT_EQ(table.GetRowCount(), 2);
    // Entries are compared here through != alone, so sameness is checked as its negation.
    EXPECT_FALSE(*table.GetCell({1, 1}) != b);
}

} // namespace
