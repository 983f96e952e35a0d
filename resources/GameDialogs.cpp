#include "resources/GameDialogs.h"

namespace resources {

namespace {

using K = DialogItemKind;

constexpr DialogItem kAbout[] = {
    {1, K::DefPushButton, "&OK", 215, 100, 55, 14, kItemGroup},
    {5006, K::PushButton, "&System Info...", 215, 50, 55, 14},
    {1083, K::PushButton, "&Credits", 215, 75, 55, 14},
    {kStaticId, K::Icon, "1000", 17, 6, 18, 20},
    {kStaticId, K::Static, "Brainwick Harrowmere Mysteries  v1.0", 49, 9, 142, 8},
    {kStaticId, K::Static, "Copyright 2026 the Harrowmere authors", 49, 25, 147, 8},
    {8200, K::Picture, "", 17, 38, 182, 76, kItemHidden | kItemSunken | kItemWhiteFrame},
    {8035, K::Picture, "", 21, 42, 173, 68, kItemHidden | kItemWhiteFrame},
};

// The value statics of the system information dialog, one row every 10 units.
constexpr int16_t kLabelX = 14;
constexpr int16_t kValueX = 81;

constexpr DialogItem kSysInfo[] = {
    {kStaticId, K::GroupBox, "System", 6, 6, 227, 44},
    {kStaticId, K::GroupBox, "Memory", 6, 54, 227, 54},
    {kStaticId, K::GroupBox, "Display", 6, 112, 227, 35},
    {kStaticId, K::GroupBox, "&Drives", 6, 151, 227, 31},
    {kStaticId, K::GroupBox, "Multimedia Device Drivers", 6, 185, 227, 34},
    {2, K::DefPushButton, "&OK", 244, 13, 50, 14, kItemGroup},
    {8048, K::PushButton, "&Refresh", 243, 36, 50, 14},
    {kStaticId, K::Static, "Processor:", kLabelX, 18, 64, 8},
    {kStaticId, K::Static, "Windows:", kLabelX, 28, 64, 8},
    {kStaticId, K::Static, "Win32s:", kLabelX, 38, 64, 8},
    {kStaticId, K::Static, "Physical:", kLabelX, 66, 64, 8},
    {kStaticId, K::Static, "Virtual:", kLabelX, 76, 64, 8},
    {kStaticId, K::Static, "Total:", kLabelX, 86, 64, 8},
    {kStaticId, K::Static, "Load:", kLabelX, 96, 64, 8},
    {kStaticId, K::Static, "Resolution:", kLabelX, 124, 64, 8},
    {kStaticId, K::Static, "Colors:", kLabelX, 134, 64, 8},
    {kStaticId, K::Static, "Sound:", kLabelX, 197, 64, 8},
    {kStaticId, K::Static, "Video:", kLabelX, 207, 64, 8},
    {8042, K::Static, "?", kValueX, 18, 143, 8},
    {8043, K::Static, "?", kValueX, 28, 143, 8},
    {8044, K::Static, "?", kValueX, 38, 143, 8},
    {8036, K::Static, "?", kValueX, 66, 143, 8},
    {8037, K::Static, "?", kValueX, 76, 143, 8},
    {8038, K::Static, "?", kValueX, 86, 143, 8},
    {8039, K::Static, "?", kValueX, 96, 143, 8},
    {8040, K::Static, "?", kValueX, 124, 143, 8},
    {8041, K::Static, "?", kValueX, 134, 143, 8},
    {8045, K::Static, "?", kValueX, 197, 143, 8},
    {8046, K::Static, "?", kValueX, 207, 143, 8},
    {8047, K::DropDownList, "", 14, 164, 215, 72, kItemGroup},
};

constexpr DialogTemplate kDialogs[] = {
    {kAboutDialog, "About Brainwick Harrowmere Mysteries", "MS Sans Serif", 8, 282, 122, kAbout},
    {kSysInfoDialog, "System Information", "MS Sans Serif", 8, 301, 226, kSysInfo},
};

} // namespace

const DialogTemplate *FindGameDialog(uint32_t id) {
    for (const DialogTemplate &dialog : kDialogs) {
        if (dialog.id == id) {
            return &dialog;
        }
    }
    return nullptr;
}

std::span<const DialogTemplate> GameDialogs() {
    return kDialogs;
}

} // namespace resources
