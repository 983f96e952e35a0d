/*
 * Fills a temporary folder with saved works, builds the table from it and checks where each work
 * lands, how cells are drawn and what presses and drags do. Files have to be written before
 * MakeTable, since the table takes its works from the folder as it is built. Cells are given as
 * column, then row. A press on a work starts the drag at once and empties the cell; the release
 * either fills a new cell or puts the work back. The dialog's command log shows what was reported
 * and in which order.
 */
#include "activities/services/files/CThumbnailTable.h"

#include "activities/services/files/CThumbnailSelection.h"
#include "framework/core/XPostedCallback.h"
#include "tests/activities/services/FileDialogScene.h"
#include "tests/support/FakeSystemProbe.h"

#include <map>

namespace {

using namespace filedialogtest;

class CThumbnailTableTest : public FileDialogScene {
protected:
    // The title of every work in the table, by cell.
    std::map<std::pair<int32_t, int32_t>, std::string> Works() const {
        // A null thumbnail marks an empty cell. Leaving those out lets one comparison catch both a
        // missing work and a stray one.
        std::map<std::pair<int32_t, int32_t>, std::string> works;
        for (int32_t row = 0; row < table_->GetRowCount(); ++row) {
            for (int32_t column = 0; column < table_->GetColumnCount(); ++column) {
                const SFileInfo &e = table_->GetItem({column, row});
                if (e.thumbnail != nullptr) {
                    works[{column, row}] = std::string(e.title.CStr());
                }
            }
        }
        return works;
    }
};

TEST_F(CThumbnailTableTest, PlacesEachWorkOfTheFolderByItsStoredCell) {
    struct File {
        std::string name;
        XPoint cell;
        std::string title;
    };
    struct Case {
        const char *name;
        std::vector<File> files;
        int32_t rows;
        std::map<std::pair<int32_t, int32_t>, std::string> expected;
    };
    // The table has four columns and at least three rows. A free cell in rows 0 to 14 is honoured,
    // and the table grows to reach it: row 7 makes 8 rows. Otherwise the work goes into a new row
    // after the last, keeping its column if that is 0 to 3 and taking column 0 if not. So (2, 15)
    // ends at (2, 3), while (9, -1) ends at (0, 3).
    const Case cases[] = {
        {"empty folder", {}, 3, {}},
        {"row 7 is grown to", {{"a.air", {2, 7}, "A"}}, 8, {{{2, 7}, "A"}}},
        {"row 14 is grown to", {{"a.air", {1, 14}, "A"}}, 15, {{{1, 14}, "A"}}},
        {"row 15 gets a new row", {{"a.air", {2, 15}, "A"}}, 4, {{{2, 3}, "A"}}},
        {"negative row, column kept", {{"a.air", {1, -3}, "A"}}, 4, {{{1, 3}, "A"}}},
        {"negative row, column out of range", {{"a.air", {9, -1}, "A"}}, 4, {{{0, 3}, "A"}}},
        {"column out of range in a row the table has",
         {{"a.air", {4, 1}, "A"}},
         4,
         {{{0, 3}, "A"}}},
        {"the second of two asking for one cell",
         {{"a.air", {1, 1}, "A"}, {"b.air", {1, 1}, "B"}},
         4,
         {{{1, 1}, "A"}, {{1, 3}, "B"}}},
        {"extension in any case, nothing else",
         {{"A.AIR", {0, 0}, "A"},
          {"b.Air", {1, 0}, "B"},
          {"c.airx", {2, 0}, "C"},
          {"dair", {3, 0}, "D"},
          {"e.reb", {0, 1}, "E"}},
         3,
         {{{0, 0}, "A"}, {{1, 0}, "B"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so files of the previous case would otherwise be loaded
        // again.
        for (const auto &entry : std::filesystem::directory_iterator(dir_.Path())) {
            std::filesystem::remove(entry.path());
        }
        for (const File &f : c.files) {
            PutWork(f.name, f.cell, f.title);
        }
        MakeTable();
        EXPECT_EQ(table_->GetDimensions(), XPoint(4, c.rows));
        EXPECT_EQ(Works(), c.expected);
        if (!c.files.empty() && !c.expected.empty()) {
            // The map sorts by column, then row, and its first entry is compared with the first
            // file listed. A new case must therefore list first the file that ends in the lowest
            // column, and in the lowest row within it.
            const auto &[cell, title] = *c.expected.begin();
            EXPECT_EQ(table_->GetItem({cell.first, cell.second}).fileName,
                      XString(c.files.front().name.c_str()));
        }
        delete table_;
    }
}

// Of the eight files three load. The work with the version 1 header asks for the taken cell (0, 0)
// and so gets column 0 of a new row, 3. By name, h.air comes after the damaged files, so a load in
// that order that stopped at the first bad one would lose it.
TEST_F(CThumbnailTableTest, OldHeadersAndDamagedFilesNeverHideTheOtherWorks) {
    PutWork("a.air", {0, 0}, "first");
    savedworks::WorkBytes old;
    old.headerVersion = 1;
    old.title = "old";
    dir_.Write("b.air", savedworks::Work(old)); // version 1: cell (0, 0), taken
    savedworks::WorkBytes newer;
    newer.headerVersion = 3;
    dir_.Write("c.air", savedworks::Work(newer));
    savedworks::WorkBytes huge;
    huge.width = 40000;
    dir_.Write("d.air", savedworks::Work(huge));
    std::vector<uint8_t> cut = savedworks::Work({});
    cut.resize(30);
    dir_.Write("e.air", cut);
    dir_.Write("f.air", std::string("not a saved work at all"));
    savedworks::WorkBytes plain; // no tag: left out quietly
    dir_.Write("g.air", std::vector<uint8_t>{0, 1, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    PutWork("h.air", {3, 2}, "last");

    MakeTable();
    EXPECT_EQ(Works(), (std::map<std::pair<int32_t, int32_t>, std::string>{
                           {{0, 0}, "first"}, {{0, 3}, "old"}, {{3, 2}, "last"}}));
}

TEST_F(CThumbnailTableTest, DrawsThumbnailsInsetWithTheSelectionAndDropPlacesFilled) {
    PutWork("a.air", {1, 0}, "a title far too long for the band under the picture", 90);
    MakeTable();
    // Screen pixels are palette indexes, so the colour has to be looked up before it can be
    // compared.
    const uint8_t blue = IndexOf(XRGBColor(150, 200, 255));
    XRect cell;
    table_->GetCellRect(cell, {1, 0});
    // The cell rectangle is relative to the table; adding the table's position makes it usable for
    // reading the screen.
    cell += table_->GetPosition();
    EXPECT_EQ(ScreenAt(cell.TopLeft() + XPoint(4, 4)), 90);
    // The picture is 64 pixels wide and starts 4 in, so 4 + 63 = 67 is its last pixel and 68
    // already lies outside.
    EXPECT_EQ(ScreenAt(cell.TopLeft() + XPoint(67, 67)), 90);
    EXPECT_NE(ScreenAt(cell.TopLeft() + XPoint(3, 3)), 90);
    EXPECT_NE(ScreenAt(cell.TopLeft() + XPoint(68, 4)), 90);
    EXPECT_NE(ScreenAt(cell.TopLeft() + XPoint(2, 2)), blue);

    dynamic_cast<XCellSelection *>(table_->GetSelection())->Select({1, 0}, true, true);
    // The selection colour fills the border around the picture, and the picture itself stays on
    // top of it.
    EXPECT_EQ(ScreenAt(cell.TopLeft() + XPoint(2, 2)), blue);
    EXPECT_EQ(ScreenAt(cell.TopLeft() + XPoint(4, 4)), 90);
}

TEST_F(CThumbnailTableTest, APressSendsGrabThenDragsAndADoubleClickSendsOnlyItsCommand) {
    PutWork("a.air", {0, 0}, "A");
    MakeTable();
    Down(CellCentre({0, 0}));
    // The whole log is compared, so the order counts: the grab is reported before any selection
    // change.
    EXPECT_EQ(dialog_.commands, (std::vector<std::string>{"GrTn", "SelC", "RszP", "SelC"}));
    ASSERT_NE(CurrentDrag(), nullptr);
    EXPECT_FALSE(table_->HasThumbnail({0, 0})); // it travels with the mouse
    Up(CellCentre({0, 0}));                     // dropped back where it was

    dialog_.commands.clear();
    // The 2 makes this the second press of a double click, which must not lift the thumbnail as a
    // single press does.
    Down(CellCentre({0, 0}), 2);
    EXPECT_EQ(dialog_.commands, (std::vector<std::string>{"DblC"}));
    EXPECT_EQ(CurrentDrag(), nullptr);

    // Presses on empty cells are taken and change nothing.
    dialog_.commands.clear();
    Down(CellCentre({2, 1}));
    EXPECT_TRUE(dialog_.commands.empty());
    EXPECT_EQ(CurrentDrag(), nullptr);
}

TEST_F(CThumbnailTableTest, AMoveWithinTheTableDropsThenReportsTheDragAndSelectsTheNewCell) {
    PutWork("a.air", {0, 0}, "A");
    MakeTable();
    // A copy is needed here, because the press below empties the cell.
    const SFileInfo work = table_->GetItem({0, 0});
    Down(CellCentre({0, 0}));
    Move(CellCentre({0, 0}) + XPoint(3, 3));
    Move(CellCentre({2, 1}));
    // While the drag hovers, the cell that would take the drop is listed as highlighted and
    // painted in the selection colour. The release clears the list.
    EXPECT_EQ(table_->GetHilitedCells(), (std::vector<XPoint>{{2, 1}}));
    XRect place;
    table_->GetCellRect(place, {2, 1});
    place += table_->GetPosition();
    EXPECT_EQ(ScreenAt(place.TopLeft() + XPoint(1, 1)), IndexOf(XRGBColor(150, 200, 255)));
    // Drops the commands of the press, so the log searched below covers the release alone.
    dialog_.commands.clear();
    Up(CellCentre({2, 1}));

    EXPECT_TRUE(table_->GetHilitedCells().empty());
    EXPECT_FALSE(table_->HasThumbnail({0, 0}));
    EXPECT_TRUE(table_->GetItem({2, 1}).IsSameWork(work));
    EXPECT_EQ(table_->GetFirstSelectedCell(), XPoint(2, 1));
    const auto &log = dialog_.commands;
    const auto dropped = std::find(log.begin(), log.end(), "DpTn");
    const auto dragged = std::find(log.begin(), log.end(), "DrTn");
    // Both searches must succeed before the comparison, since a missing entry would give end() and
    // make the order meaningless.
    ASSERT_NE(dropped, log.end());
    ASSERT_NE(dragged, log.end());
    EXPECT_LT(dropped, dragged);
    EXPECT_EQ(table_->FindFirstEmptyCell(), XPoint(0, 0));
}

TEST_F(CThumbnailTableTest, ARefusedDropPutsTheThumbnailBackSelected) {
    PutWork("a.air", {0, 0}, "A");
    PutWork("b.air", {1, 0}, "B");
    MakeTable();
    struct Case {
        const char *name;
        XPoint to;
    };
    const Case cases[] = {
        {"onto a taken cell", CellCentre({1, 0})},
        {"outside the table", {kSceneWidth - 5, kSceneHeight - 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialog_.commands.clear();
        // Both cases run on one table, which works because a refused drop restores it: the second
        // case starts from the state the first one checked.
        Drag(CellCentre({0, 0}), c.to);
        EXPECT_EQ(table_->GetItem({0, 0}).title, "A");
        EXPECT_EQ(table_->GetItem({1, 0}).title, "B");
        EXPECT_EQ(table_->GetFirstSelectedCell(), XPoint(0, 0));
        EXPECT_TRUE(table_->IsCellSelected({0, 0}));
        EXPECT_FALSE(table_->IsCellSelected({1, 0}));
        // Counts cannot be negative, so a sum of 0 means neither command was sent.
        EXPECT_EQ(dialog_.Count("DrTn") + dialog_.Count("DpTn"), 0);
    }
}

TEST_F(CThumbnailTableTest, OnlyTheFirstDraggedThumbnailsFollowAsPicturesByProcessorClass) {
    for (int32_t i = 0; i < 5; ++i) {
        // With four columns, works 0 to 3 fill row 0 and work 4 goes to (0, 1).
        PutWork("w" + std::to_string(i) + ".air", {i % 4, i / 4}, "w" + std::to_string(i));
    }
    MakeTable();
    for (const auto &[processor, pictures] : {std::pair{586, 4}, std::pair{486, 2}}) {
        SCOPED_TRACE(processor);
        testsupport::FakeSystemProbe machine;
        machine.processorClass = processor;
        const testsupport::ScopedSystemProbe scoped(machine);
        // Pressing a cell that is already selected drags the whole selection, hence five items. It
        // is selected anew in each pass because the refused drop leaves just one cell selected.
        table_->SelectAll(true, true);
        Down(CellCentre({1, 0}));
        ASSERT_NE(CurrentDrag(), nullptr);
        const XDragData &data = CurrentDrag()->GetData();
        ASSERT_EQ(data.GetItemCount(), 5);
        int32_t shown = 0;
        for (int32_t i = 0; i < data.GetItemCount(); ++i) {
            // Every work travels as an item, but those beyond the limit carry no picture: four of
            // the five have one for class 586, two for 486.
            shown += data.GetItemPixMap(data.GetItemRef(i)) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(shown, pictures);
        EXPECT_EQ(table_->FindFirstEmptyCell(), XPoint(0, 0)); // all left their cells
        Up({kSceneWidth - 5, kSceneHeight - 5});
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(table_->GetItem({i % 4, i / 4}).title, ("w" + std::to_string(i)).c_str());
        }
        EXPECT_TRUE(table_->HasSingleSelection());
    }
}

} // namespace
