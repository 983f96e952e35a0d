#pragma once
// XMenu: the framework's wrapper of a window menu. A menu has a handle, a title (the text under
// which it hangs in its parent; for a menu made from a resource, the resource id in decimal), its
// submenus in the order of their positions (owned) and its parent.
//
// The first menu made from a menu resource becomes the current menu bar: its submenus move to
// the end of the main frame's menu bar, and the destructor moves them back. Every command id of
// an installed menu (the menu bar and whatever hangs in it) is in one id map, through which the
// static item operations find the menu that holds an id.
//
// Controls enable their edit commands in SetupCommands through XMenu::EnableItem. The game
// installs no menu, so that call must be harmless: EnableItem on an id that no installed menu
// holds does nothing (the other operations by id throw CException for it). User-interface
// thread only.

#include "framework/core/XString.h"
#include "platform/Menus.h"

#include <cstdint>
#include <vector>

class XMenu;

// One item, named by its menu, its position counted from 1 and its command id.
struct XMenuItem {
    XMenu *menu = nullptr;
    int32_t position = 0;
    uint32_t id = 0;

    uint32_t GetID() const { return id; }
    const XString &GetMenuTitle() const;
    void SetText(const XString &text) const;
    void Enable(int32_t enable) const;
    void Check(int32_t mark) const;
};

class XMenu {
public:
    static constexpr int32_t kFirstResourceId = 10000;
    static constexpr int32_t kLastResourceId = 32767;
    // CheckItem's marks.
    static constexpr int32_t kChecked = 18;
    static constexpr int32_t kUnchecked = 0;

    // From a menu resource: XDomainException for an id outside 10000-32767; CException when the
    // program has no such menu.
    explicit XMenu(int32_t resourceId);
    // Wraps an existing menu and its submenus; not installed.
    XMenu(const XString &title, platform::MenuHandle handle);
    // A new empty menu.
    explicit XMenu(const XString &title);
    ~XMenu();
    XMenu(const XMenu &) = delete;
    XMenu &operator=(const XMenu &) = delete;

    // Position -1 appends; any other inserts before it (out of range: CException, unless the
    // menu is empty). The menu bar itself takes no items.
    void AddItem(const XString &text, uint32_t id, int32_t position);
    void RemoveItem(int32_t position);
    int32_t ItemCount() const;
    uint32_t ItemIDAt(int32_t position) const;
    int32_t PositionOf(uint32_t id) const;
    XMenuItem ItemAt(int32_t position);

    void InsertSubmenu(XMenu *submenu, int32_t position);
    void RemoveSubmenu(XMenu *submenu);

    static XMenuItem ItemByID(uint32_t id);
    // Enables (non-zero) or disables the item; nothing when no installed menu holds the id.
    static void EnableItem(uint32_t id, int32_t enable);
    static void CheckItem(uint32_t id, int32_t mark);
    static void RemoveItemByID(uint32_t id);
    // The installed menu that holds the id, or null.
    static XMenu *FindByID(uint32_t id);
    static XMenu *GetMenuBar();

    const XString &GetTitle() const { return title_; }
    XMenu *GetParent() const { return parent_; }
    const std::vector<XMenu *> &GetSubmenus() const { return submenus_; }
    bool IsInstalled() const { return installed_ != 0; }
    const platform::MenuHandle &GetHandle() const { return handle_; }

private:
    void WrapSubmenus();
    static void SetInstalled(XMenu *menu, int32_t installed);
    void BecomeMenuBar();
    // The menu an item operation works on: the frame's bar for the current menu bar.
    platform::Menu &Items() const;
    // The command item with the id (CException when the menu has none).
    platform::MenuItem &ItemWithID(uint32_t id) const;

    platform::MenuHandle handle_;
    int32_t installed_ = 0;
    XString title_;
    std::vector<XMenu *> submenus_;
    XMenu *parent_ = nullptr;
};
