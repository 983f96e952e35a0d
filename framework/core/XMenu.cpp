/*
 * Keeps a tree of menu objects in step with the platform's menus, and a map from command id to the
 * installed menu that holds it. The first menu loaded from a resource while there is no bar
 * becomes the menu bar, and its submenus then stand in the frame's bar instead of its own handle.
 * A submenu is recorded in three places, the parent's list, its own parent pointer and the
 * platform items, which have to change together. The calls that take only a command id go through
 * the map, so they reach installed menus alone. A parent deletes the submenus still hanging in it.
 */
#include "framework/core/XMenu.h"

#include "framework/core/XException.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

XMenu *menuBar = nullptr;

// Built at first use, so it is ready however early a menu is made.
std::map<uint32_t, XMenu *> &IdMap() {
    static std::map<uint32_t, XMenu *> map;
    return map;
}

// Takes the id out of the map when it names this menu (another menu may have taken it since).
void ForgetId(uint32_t id, const XMenu *menu) {
    const auto found = IdMap().find(id);
    if (found != IdMap().end() && found->second == menu) {
        IdMap().erase(found);
    }
}

// Titles were read into a 30-character buffer, so only their first 29 characters count.
constexpr size_t kTitleLength = 29;

// Two titles that differ only from the 30th character on give the same key.
std::string TitleKey(const std::string &title) {
    return title.substr(0, std::min(title.size(), kTitleLength));
}

std::string Text(const XString &text) {
    return std::string(text.GetData(), text.GetLength());
}

bool IsCommand(const platform::MenuItem &item) {
    return !item.popup && !item.separator;
}

// Takes the first submenu with that title out of the menu (the submenu itself lives on).
void RemoveByTitle(platform::Menu &menu, const XString &title) {
    const std::string key = TitleKey(Text(title));
    for (auto it = menu.items.begin(); it != menu.items.end(); ++it) {
        if (!it->popup) {
            continue;
        }
        // An untitled submenu met before the match stops the search, even when it is not the one
        // wanted.
        if (it->text.empty()) {
            throw CException("A submenu without a title cannot be told from the others.");
        }
        if (TitleKey(it->text) == key) {
            menu.items.erase(it);
            return;
        }
    }
}

platform::MenuItem PopupOf(const XMenu &submenu) {
    platform::MenuItem item;
    item.text = Text(submenu.GetTitle());
    item.popup = submenu.GetHandle();
    return item;
}

platform::Menu &FrameBar() {
    return *platform::GetFrameMenuBar();
}

// `what` ends the sentence of the message, as in "no such position for a new text".
void CheckPosition(bool inRange, const char *what) {
    if (!inRange) {
        throw CException(std::string("The menu has no such position for ") + what + ".");
    }
}

} // namespace

const XString &XMenuItem::GetMenuTitle() const {
    return menu->GetTitle();
}

// The position here counts from 1, so position 3 changes items[2]. The text goes by position but
// Enable and Check go by id, so after an insertion or removal earlier in the menu this object may
// name another item's text.
void XMenuItem::SetText(const XString &text) const {
    const platform::MenuHandle &handle = menu->GetHandle();
    CheckPosition(handle && position >= 1 && position <= static_cast<int32_t>(handle->items.size()),
                  "a new text");
    handle->items[static_cast<size_t>(position - 1)].text = Text(text);
    platform::DrawMenuBar();
}

void XMenuItem::Enable(int32_t enable) const {
    XMenu::EnableItem(id, enable);
}

// The id is looked up among installed menus. For a command that none of them holds this throws,
// while Enable does nothing.
void XMenuItem::Check(int32_t mark) const {
    XMenu::CheckItem(id, mark);
}

XMenu::XMenu(int32_t resourceId) {
    if (resourceId < kFirstResourceId || resourceId > kLastResourceId) {
        throw XDomainException("Menu resource ids lie between 10000 and 32767, not " +
                               std::to_string(resourceId) + ".");
    }
    handle_ = platform::LoadMenu(static_cast<uint32_t>(resourceId));
    if (!handle_) {
        throw CException("The program has no menu " + std::to_string(resourceId) + ".");
    }
    // Has to come before BecomeMenuBar, which moves the submenus found here to the frame's bar.
    WrapSubmenus();
    // Only commands directly in this menu are made available; those inside submenus keep the state
    // they were loaded with.
    for (platform::MenuItem &item : handle_->items) {
        if (IsCommand(item)) {
            item.state &= ~(platform::MF_GRAYED | platform::MF_DISABLED);
        }
    }
    if (menuBar == nullptr) {
        BecomeMenuBar();
    }
    // A menu from a resource is titled with its number, so 10001 becomes "10001".
    const std::string title = std::to_string(resourceId);
    title_ = XString(title.c_str());
}

XMenu::XMenu(const XString &title, platform::MenuHandle handle)
    : handle_(std::move(handle)), title_(title) {
    // Wrapping a submenu runs this constructor again, so one call builds the whole tree below a
    // handle.
    WrapSubmenus();
}

// Starts empty and outside the id map; its commands can be found by id once it hangs in an
// installed menu.
XMenu::XMenu(const XString &title) : handle_(platform::CreateMenu()), title_(title) {}

XMenu::~XMenu() {
    const bool isBar = this == menuBar;
    if (isBar) {
        // The submenus go back from the frame's bar into this menu's own handle.
        for (XMenu *submenu : submenus_) {
            SetInstalled(submenu, 0);
            RemoveByTitle(FrameBar(), submenu->title_);
            if (handle_) {
                handle_->items.push_back(PopupOf(*submenu));
            }
        }
        platform::DrawMenuBar();
    }
    // No id may name a dead menu, and no parent may list one. (A submenu destroyed while it
    // still hangs in an installed menu leaves its items where they are.)
    SetInstalled(this, 0);
    if (parent_ != nullptr) {
        auto &siblings = parent_->submenus_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (XMenu *submenu : submenus_) {
        // The parent pointer is cleared first so that the submenu's destructor does not erase from
        // the list this loop is walking. The ids were already forgotten above, so the submenu no
        // longer needs its handle.
        submenu->handle_.reset();
        submenu->parent_ = nullptr;
        delete submenu;
    }
    if (isBar) {
        // The next menu loaded from a resource can now become the bar.
        menuBar = nullptr;
    }
}

void XMenu::WrapSubmenus() {
    if (!handle_) {
        return;
    }
    for (const platform::MenuItem &item : handle_->items) {
        if (item.popup) {
            // The item's text becomes the title, by which RemoveByTitle later finds the entry
            // again. The new object belongs to this menu's list until it is taken out.
            auto *submenu = new XMenu(XString(item.text.c_str()), item.popup);
            submenu->parent_ = this;
            submenus_.push_back(submenu);
        }
    }
}

void XMenu::SetInstalled(XMenu *menu, int32_t installed) {
    menu->installed_ = installed;
    if (menu->handle_) {
        for (const platform::MenuItem &item : menu->handle_->items) {
            if (!IsCommand(item)) {
                continue;
            }
            if (installed != 0) {
                // When two installed menus hold the same id, the one installed last answers for
                // it. Taking out the earlier one leaves that entry alone, because ForgetId
                // compares the menu.
                IdMap()[item.id] = menu;
            } else {
                ForgetId(item.id, menu);
            }
        }
    }
    for (XMenu *submenu : menu->submenus_) {
        SetInstalled(submenu, installed);
    }
}

void XMenu::BecomeMenuBar() {
    menuBar = this;
    SetInstalled(this, 1);
    // Going through the list in order leaves these submenus as the last entries of the frame's
    // bar, in the same order as submenus_. InsertSubmenu counts on that.
    for (XMenu *submenu : submenus_) {
        RemoveByTitle(*handle_, submenu->title_);
        FrameBar().items.push_back(PopupOf(*submenu));
    }
    platform::DrawMenuBar();
}

// Gives the caller an existing menu or an exception, so the result needs no check.
platform::Menu &XMenu::Items() const {
    if (!handle_) {
        throw CException("The menu \"" + Text(title_) + "\" has no menu of its own any more.");
    }
    return *handle_;
}

void XMenu::AddItem(const XString &text, uint32_t id, int32_t position) {
    if (this == menuBar) {
        throw CException("The menu bar takes submenus, not items.");
    }
    auto &items = Items().items;
    platform::MenuItem item;
    item.text = Text(text);
    item.id = id;
    // An empty menu takes any position. With three items, 0 to 2 insert before an existing item,
    // -1 appends, and 3 is refused.
    if (position == -1 || items.empty()) {
        items.push_back(item);
    } else {
        CheckPosition(position >= 0 && position < static_cast<int32_t>(items.size()), "an item");
        items.insert(items.begin() + position, item);
    }
    // A menu not installed yet skips this; SetInstalled enters its ids later.
    if (installed_ != 0) {
        IdMap()[id] = this;
    }
}

void XMenu::RemoveItem(int32_t position) {
    if (this == menuBar) {
        throw CException("The menu bar's items cannot be removed one by one.");
    }
    auto &items = Items().items;
    CheckPosition(position >= 0 && position < static_cast<int32_t>(items.size()),
                  "removing an item");
    const platform::MenuItem &item = items[static_cast<size_t>(position)];
    if (!IsCommand(item)) {
        throw CException("A submenu or a separator is not an item to remove.");
    }
    // The id must be forgotten before the erase, because `item` refers into the list.
    if (installed_ != 0) {
        ForgetId(item.id, this);
    }
    items.erase(items.begin() + position);
}

// Separators and submenus count too. For the menu bar this covers only its own handle, not the
// submenus moved to the frame's bar.
int32_t XMenu::ItemCount() const {
    return static_cast<int32_t>(Items().items.size());
}

uint32_t XMenu::ItemIDAt(int32_t position) const {
    const auto &items = Items().items;
    CheckPosition(position >= 0 && position < static_cast<int32_t>(items.size()), "an item id");
    const platform::MenuItem &item = items[static_cast<size_t>(position)];
    if (!IsCommand(item)) {
        throw CException("A submenu or a separator has no command id.");
    }
    return item.id;
}

// Counts from 0 and answers the first match. A missing id throws, so callers can use the result as
// an index directly.
int32_t XMenu::PositionOf(uint32_t id) const {
    const auto &items = Items().items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (IsCommand(items[i]) && items[i].id == id) {
            return static_cast<int32_t>(i);
        }
    }
    throw CException("The menu \"" + Text(title_) + "\" has no item " + std::to_string(id) + ".");
}

// The reference holds only until items are added to or removed from the menu.
platform::MenuItem &XMenu::ItemWithID(uint32_t id) const {
    return Items().items[static_cast<size_t>(PositionOf(id))];
}

// Takes a position from 0 and stores it from 1: position 0 becomes 1. ItemIDAt throws for a bad
// position, a submenu or a separator.
XMenuItem XMenu::ItemAt(int32_t position) {
    return {this, position + 1, ItemIDAt(position)};
}

void XMenu::InsertSubmenu(XMenu *submenu, int32_t position) {
    if (submenu == nullptr || submenu == menuBar || submenu->parent_ != nullptr) {
        throw CException("Only a free menu can be hung in another.");
    }
    const platform::MenuItem popup = PopupOf(*submenu);
    if (position == -1) {
        (this == menuBar ? FrameBar() : Items()).items.push_back(popup);
        submenus_.push_back(submenu);
    } else if (this == menuBar) {
        // This menu's submenus are the last entries of the frame's bar.
        const auto n = static_cast<int32_t>(submenus_.size());
        CheckPosition(position >= 0 && position < n, "a submenu");
        auto &bar = FrameBar().items;
        // With five entries in the bar, three of them this menu's, position 1 gives index 5 - 3 +
        // 1 = 3, between its first and second submenu.
        bar.insert(bar.end() - n + position, popup);
        submenus_.insert(submenus_.begin() + position, submenu);
    } else {
        auto &items = Items().items;
        const auto count = static_cast<int32_t>(items.size());
        if (count == 0) {
            items.push_back(popup);
            submenus_.push_back(submenu);
        } else {
            CheckPosition(position >= 0 && position < count, "a submenu");
            // The list stays in the order of the positions: count the submenus before it.
            const auto before = std::count_if(
                items.begin(), items.begin() + position,
                [](const platform::MenuItem &item) { return static_cast<bool>(item.popup); });
            // For a command, submenu A, a command and submenu B, position 3 has one submenu before
            // it, so the new one goes between A and B in both lists.
            items.insert(items.begin() + position, popup);
            submenus_.insert(submenus_.begin() + before, submenu);
        }
    }
    submenu->parent_ = this;
    // Makes the commands of the new submenu, and of those nested in it, findable by id.
    if (installed_ != 0) {
        SetInstalled(submenu, 1);
    }
    platform::DrawMenuBar();
}

void XMenu::RemoveSubmenu(XMenu *submenu) {
    if (submenu == nullptr || submenu == menuBar || submenu->parent_ == nullptr) {
        throw CException("Only a menu that hangs in another can be taken out of it.");
    }
    if (submenu->installed_ != 0) {
        SetInstalled(submenu, 0);
    }
    XMenu *parent = submenu->parent_;
    // The submenus of the bar have their entries in the frame's bar, not in the bar's own handle.
    RemoveByTitle(parent == menuBar ? FrameBar() : parent->Items(), submenu->title_);
    auto &siblings = parent->submenus_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), submenu), siblings.end());
    // From here on no parent deletes the submenu; it is the caller's to hang elsewhere or destroy.
    submenu->parent_ = nullptr;
    platform::DrawMenuBar();
}

XMenu *XMenu::FindByID(uint32_t id) {
    const auto found = IdMap().find(id);
    return found == IdMap().end() ? nullptr : found->second;
}

XMenu *XMenu::GetMenuBar() {
    return menuBar;
}

XMenuItem XMenu::ItemByID(uint32_t id) {
    XMenu *menu = FindByID(id);
    if (menu == nullptr || menu == menuBar) {
        throw CException("No menu holds the command " + std::to_string(id) + ".");
    }
    return {menu, menu->PositionOf(id) + 1, id};
}

void XMenu::EnableItem(uint32_t id, int32_t enable) {
    XMenu *menu = FindByID(id);
    if (menu == nullptr) {
        return; // no menu shows the command: nothing to enable
    }
    platform::MenuItem &item = menu->ItemWithID(id);
    // Both flags are cleared first, so a greyed item that is switched off ends up disabled but no
    // longer greyed.
    item.state &= ~(platform::MF_GRAYED | platform::MF_DISABLED);
    if (enable == 0) {
        item.state |= platform::MF_DISABLED;
    }
    platform::DrawMenuBar();
}

void XMenu::CheckItem(uint32_t id, int32_t mark) {
    XMenu *menu = FindByID(id);
    if (menu == nullptr) {
        throw CException("No menu holds the command " + std::to_string(id) + ".");
    }
    // Checked before the item is touched, so a wrong mark such as 1 changes nothing.
    if (mark != kChecked && mark != kUnchecked) {
        throw CException("A menu item is checked (18) or not (0), not " + std::to_string(mark) +
                         ".");
    }
    platform::MenuItem &item = menu->ItemWithID(id);
    // Only the check flag changes; an item that is disabled stays so.
    item.state = mark == kChecked ? (item.state | platform::MF_CHECKED)
                                  : (item.state & ~platform::MF_CHECKED);
    platform::DrawMenuBar();
}

void XMenu::RemoveItemByID(uint32_t id) {
    XMenu *menu = FindByID(id);
    if (menu == nullptr) {
        throw CException("No menu holds the command " + std::to_string(id) + ".");
    }
    // RemoveItem also takes the id out of the map, so a second call with the same id throws unless
    // the command was added again.
    menu->RemoveItem(menu->PositionOf(id));
}
