#include "framework/core/XMenu.h"

#include "framework/controls/XTextBox.h"
#include "framework/core/XException.h"
#include "framework/display/XCellSelection.h"
#include "framework/display/XSimpleAnimationTable.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Menu resource 10001: "File" (New 100, a separator, Quit 101) and "Edit" (Cut, Copy, Paste,
// Select All with the framework's ids), and one item of its own at the top level.
platform::MenuItem Item(const char *text, uint32_t id, uint32_t state = platform::MF_ENABLED) {
    platform::MenuItem item;
    item.text = text;
    item.id = id;
    item.state = state;
    return item;
}

platform::MenuItem Separator() {
    platform::MenuItem item;
    item.separator = true;
    return item;
}

platform::MenuItem Popup(const char *text, platform::MenuHandle menu) {
    platform::MenuItem item;
    item.text = text;
    item.popup = std::move(menu);
    return item;
}

platform::MenuHandle EditMenuResource() {
    auto file = platform::CreateMenu();
    file->items = {Item("New", 100), Separator(), Item("Quit", 101)};
    auto edit = platform::CreateMenu();
    edit->items = {Item("Cut", static_cast<uint32_t>(kEditCutCommand)),
                   Item("Copy", static_cast<uint32_t>(kEditCopyCommand)),
                   Item("Paste", static_cast<uint32_t>(kEditPasteCommand)),
                   Item("Select All", static_cast<uint32_t>(kEditSelectAllCommand))};
    auto bar = platform::CreateMenu();
    bar->items = {Popup("File", file), Popup("Edit", edit), Item("Help", 102, platform::MF_GRAYED)};
    return bar;
}

uint32_t StateOf(uint32_t id) {
    XMenu *menu = XMenu::FindByID(id);
    return menu->GetHandle()->items[static_cast<size_t>(menu->PositionOf(id))].state;
}

class XMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterMenuResource(10001, EditMenuResource);
        platform::RegisterMenuResource(10002, EditMenuResource);
        platform::GetFrameMenuBar()->items.clear();
    }
    void TearDown() override {
        platform::RegisterMenuResource(10001, nullptr);
        platform::RegisterMenuResource(10002, nullptr);
        platform::GetFrameMenuBar()->items.clear();
    }
};

TEST_F(XMenuTest, ResourceIdsAndTheMenuBar) {
    EXPECT_THROW(XMenu{9999}, XDomainException);
    EXPECT_THROW(XMenu{32768}, XDomainException);
    EXPECT_THROW(XMenu{10000}, CException); // in range, but the program has no such menu
    {
        XMenu bar(10001);
        EXPECT_EQ(XMenu::GetMenuBar(), &bar);
        EXPECT_EQ(bar.GetTitle(), "10001");
        // Its submenus hang at the end of the frame's bar; its own item stays and is enabled.
        const auto &frame = platform::GetFrameMenuBar()->items;
        ASSERT_EQ(frame.size(), 2u);
        EXPECT_EQ(frame[0].text, "File");
        EXPECT_EQ(bar.ItemCount(), 1);
        EXPECT_EQ(StateOf(102), platform::MF_ENABLED);
        {
            XMenu second(10002);
            EXPECT_EQ(XMenu::GetMenuBar(), &bar) << "the first stays the menu bar";
            EXPECT_FALSE(second.IsInstalled());
        }
        EXPECT_THROW(bar.AddItem(XString("x"), 5, -1), CException);

        // Enabling and checking by id.
        XMenu::EnableItem(kEditCutCommand, 0);
        EXPECT_EQ(StateOf(kEditCutCommand), platform::MF_DISABLED);
        XMenu::EnableItem(kEditCutCommand, 1);
        EXPECT_EQ(StateOf(kEditCutCommand), platform::MF_ENABLED);
        XMenu::CheckItem(100, XMenu::kChecked);
        EXPECT_EQ(StateOf(100), platform::MF_CHECKED);
        EXPECT_THROW(XMenu::CheckItem(100, 3), CException);
        XMenuItem quit = XMenu::ItemByID(101);
        EXPECT_EQ(quit.position, 3);
        EXPECT_EQ(quit.GetMenuTitle(), "File");
        quit.SetText(XString("Exit"));
        EXPECT_EQ(XMenu::FindByID(101)->GetHandle()->items[2].text, "Exit");
        EXPECT_THROW(XMenu::ItemByID(102), CException); // the bar's own item
        XMenu::RemoveItemByID(100);
        EXPECT_EQ(XMenu::FindByID(100), nullptr);
    }
    // Gone: the submenus went back, and no id names a dead menu.
    EXPECT_EQ(XMenu::GetMenuBar(), nullptr);
    EXPECT_TRUE(platform::GetFrameMenuBar()->items.empty());
    EXPECT_EQ(XMenu::FindByID(kEditCutCommand), nullptr);
}

TEST_F(XMenuTest, UnknownIdsAreHarmlessOnlyForEnabling) {
    XMenu::EnableItem(4242, 1); // no menu installed: nothing happens
    EXPECT_THROW(XMenu::CheckItem(4242, 0), CException);
    EXPECT_THROW(XMenu::RemoveItemByID(4242), CException);
    EXPECT_THROW(XMenu::ItemByID(4242), CException);

    // A text box's command set-up runs with no menu at all, and sets the edit menu's items
    // when one is installed.
    XTextBox box(1, nullptr, XRect(0, 0, 50, 20), 10, XFontSpec(), kBlack, kWhite);
    box.SetupCommands();
    XMenu bar(10001);
    box.SetupCommands();
    EXPECT_EQ(StateOf(kEditCutCommand), platform::MF_DISABLED);
    EXPECT_EQ(StateOf(kEditSelectAllCommand), platform::MF_ENABLED);
    box.SetText(XString("ab"), false);
    box.SetSelection(0, 1, false);
    box.SetupCommands();
    EXPECT_EQ(StateOf(kEditCutCommand), platform::MF_ENABLED);
}

TEST_F(XMenuTest, ItemsAndSubmenus) {
    XMenu menu(XString("Tools"));
    menu.AddItem(XString("A"), 1, 5); // into an empty menu: appended
    menu.AddItem(XString("B"), 2, -1);
    menu.AddItem(XString("C"), 3, 0);
    EXPECT_EQ(menu.ItemCount(), 3);
    EXPECT_EQ(menu.ItemIDAt(0), 3u);
    EXPECT_EQ(menu.PositionOf(2), 2);
    EXPECT_THROW(menu.AddItem(XString("D"), 4, 5), CException);
    EXPECT_THROW(menu.PositionOf(99), CException);
    EXPECT_THROW(menu.RemoveItem(3), CException);
    EXPECT_EQ(menu.ItemAt(1).position, 2);

    auto *sub = new XMenu(XString("A title much longer than twenty-nine characters"));
    menu.InsertSubmenu(sub, 1);
    EXPECT_EQ(menu.GetSubmenus().size(), 1u);
    EXPECT_THROW(menu.RemoveItem(1), CException);          // a submenu is no item
    EXPECT_THROW(menu.InsertSubmenu(sub, -1), CException); // it already hangs somewhere
    menu.RemoveSubmenu(sub);
    EXPECT_EQ(menu.ItemCount(), 3);
    EXPECT_EQ(sub->GetParent(), nullptr);
    delete sub;

    // Hung into the installed bar, a menu's ids become reachable; taken out, they go.
    XMenu bar(10001);
    auto *tools = new XMenu(XString("Tools2"));
    tools->AddItem(XString("T"), 300, -1);
    bar.InsertSubmenu(tools, 0);
    EXPECT_EQ(platform::GetFrameMenuBar()->items[0].text, "Tools2");
    EXPECT_EQ(XMenu::FindByID(300), tools);
    bar.RemoveSubmenu(tools);
    EXPECT_EQ(XMenu::FindByID(300), nullptr);
    delete tools;
}

} // namespace

namespace {

class BlankTable : public XSimpleAnimationTable<int> {
public:
    using XSimpleAnimationTable<int>::XSimpleAnimationTable;
    void DrawCell(XDrawer &, const XRect &, const XPoint &, bool) override {}
};

TEST_F(XMenuTest, TablesEnableSelectAllWhileTheyHaveASelection) {
    XMenu bar(10001);
    BlankTable table(nullptr, nullptr, XRect(0, 0, 40, 40), XPoint(10, 10));
    table.SetupCommands();
    EXPECT_EQ(StateOf(kEditSelectAllCommand), platform::MF_DISABLED);
    table.SetSelection(new XCellSelection(&table, 1));
    table.SetupCommands();
    EXPECT_EQ(StateOf(kEditSelectAllCommand), platform::MF_ENABLED);
}

} // namespace
