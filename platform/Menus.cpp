/*
 * Maps ids to maker functions and runs the maker at each LoadMenu, while the frame's bar is one
 * shared menu, built on first use.
 */
#include "platform/Menus.h"

#include <map>

namespace platform {

namespace {

std::map<uint32_t, std::function<MenuHandle()>> &Resources() {
    static std::map<uint32_t, std::function<MenuHandle()>> resources;
    return resources;
}

} // namespace

MenuHandle CreateMenu() {
    return std::make_shared<Menu>();
}

MenuHandle LoadMenu(uint32_t id) {
    const auto found = Resources().find(id);
    return found == Resources().end() ? nullptr : found->second();
}

void RegisterMenuResource(uint32_t id, std::function<MenuHandle()> make) {
    if (make) {
        Resources()[id] = std::move(make);
    } else {
        // Keeps empty makers out of the map, since LoadMenu calls what it finds and an empty
        // std::function throws.
        Resources().erase(id);
    }
}

MenuHandle GetFrameMenuBar() {
    static const MenuHandle bar = CreateMenu();
    return bar;
}

void DrawMenuBar() {
    // No window shows the bar, so there is nothing to redraw.
}

} // namespace platform
