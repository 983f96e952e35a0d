#pragma once
// Menus as the window system kept them: a menu is a list of items (a text with a command id, a
// separator, or a popup holding another menu) with each item's enabled and checked state. The
// main frame has one menu bar. The game shows no menu bar, so nothing draws these; they keep
// the state the framework's menu code asks for, and a shell may show them.
//
// Menu resources (ids 10000-32767) come from the program's resources; this program has none,
// so LoadMenu finds only the templates registered with RegisterMenuResource.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

inline constexpr uint32_t MF_ENABLED = 0x0;
inline constexpr uint32_t MF_GRAYED = 0x1;
inline constexpr uint32_t MF_DISABLED = 0x2;
inline constexpr uint32_t MF_UNCHECKED = 0x0;
inline constexpr uint32_t MF_CHECKED = 0x8;

struct Menu;
using MenuHandle = std::shared_ptr<Menu>;

struct MenuItem {
    std::string text;
    uint32_t id = 0;
    uint32_t state = MF_ENABLED; // MF_GRAYED or MF_DISABLED, and MF_CHECKED
    bool separator = false;
    MenuHandle popup; // a submenu when set
};

struct Menu {
    std::vector<MenuItem> items;
};

MenuHandle CreateMenu();
// A fresh copy of the menu resource with the id, or null when the program has none.
MenuHandle LoadMenu(uint32_t id);
// Makes `make` the maker of menu resource `id` (an empty maker removes it).
void RegisterMenuResource(uint32_t id, std::function<MenuHandle()> make);
// The main frame's menu bar.
MenuHandle GetFrameMenuBar();
// Tells whoever shows the menu bar that it changed.
void DrawMenuBar();

} // namespace platform
