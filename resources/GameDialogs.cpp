/*
 * Describes four dialogs as constant data, with no window code. Each dialog has an array of
 * controls in tab order, and kDialogs joins that array to the dialog's id, caption, font and size
 * in dialog units. FindGameDialog looks one up by id and GameDialogs exposes the whole table. The
 * arrays, the table and the string literals last as long as the program, so the pointers and spans
 * handed out stay valid and belong to nobody who receives them.
 */
#include "resources/GameDialogs.h"

namespace resources {

namespace {

using K = DialogItemKind;

// Positions in the array matter as well as rectangles, since reordering rows changes the tab
// order. The last two pictures are nested, 8035 starting 4 units in and 4 down from 8200, so they
// should move together. Both are created hidden and stay unseen until something shows them.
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
// Labels start at 14 and are 64 wide, ending at 78, which leaves a gap of 3 units. Values are 143
// wide and end at 224, inside the group boxes' right edge at 233.
constexpr int16_t kValueX = 81;

// A label and its value are tied only by sharing a y: "Processor:" and 8042 both sit at 18, so
// move them as a pair. The value ids don't run in row order; the memory rows use 8036 to 8039
// although they come below 8042 to 8044. The OK button has id 2, IDCANCEL in Windows, not the 1
// used in the about box. The drop-down's height of 72 includes its opened list, which is why it
// exceeds the 31-unit box around it.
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

// The adult options' "Preferences" page; icons 1090-1096 and 1138 decorate the groups.
constexpr DialogItem kPrefsPage[] = {
    {kStaticId, K::GroupBox, "Sound Volume", 7, 7, 178, 50},
    {8091, K::GroupBox, "Recording", 193, 7, 200, 50},
    {kStaticId, K::GroupBox, "Save Work", 7, 64, 178, 50},
    {kStaticId, K::GroupBox, "Resolution Switching", 193, 64, 200, 50},
    {kStaticId, K::GroupBox, "Tool Tips", 7, 121, 178, 50},
    {kStaticId, K::GroupBox, "Printing", 193, 121, 200, 50},
    {kStaticId, K::GroupBox, "Challenge Folder", 193, 178, 200, 50},
    {kStaticId, K::GroupBox, "Gamma Correction", 7, 177, 178, 50},
    {kStaticId, K::Icon, "1090", 20, 23, 21, 20},
    {kStaticId, K::Icon, "1092", 20, 80, 21, 20},
    {kStaticId, K::Icon, "1138", 18, 137, 21, 20},
    {8092, K::Icon, "1095", 206, 25, 21, 20},
    {kStaticId, K::Icon, "1091", 206, 80, 21, 20},
    {kStaticId, K::Icon, "1094", 206, 135, 21, 20},
    {kStaticId, K::Icon, "1096", 206, 190, 21, 20},
    {8067, K::RadioButton, "Use System Volume", 57, 20, 79, 10, kItemGroup},
    {8068, K::RadioButton, "User Volume", 57, 35, 10, 10},
    {8070, K::ScrollBar, "", 67, 32, 96, 21},
    {8062, K::CheckBox, "Allow Recording", 243, 32, 120, 10, kItemGroup},
    {8066, K::CheckBox, "Allow Saving", 57, 87, 120, 10},
    {8063, K::CheckBox, "Switch to 640x480 (if possible)", 243, 87, 120, 10},
    {8065, K::CheckBox, "Enable Tool Tips", 57, 144, 120, 10},
    {8064, K::CheckBox, "Enable Printing", 243, 144, 120, 10},
    {8073, K::Static, "An extremely long, really ugly path name", 232, 199, 158, 10},
    {8072, K::PushButton, "Set...", 316, 210, 50, 14},
    {8090, K::ScrollBar, "", 16, 192, 160, 21},
    {kStaticId, K::Static, "0.5", 20, 215, 11, 8},
    {kStaticId, K::Static, "0.9", 49, 215, 11, 8},
    {kStaticId, K::Static, "1.3", 78, 215, 11, 8},
    {kStaticId, K::Static, "1.7", 107, 215, 11, 8},
    {kStaticId, K::Static, "2.1", 136, 215, 11, 8},
    {kStaticId, K::Static, "2.5", 165, 215, 11, 8},
};

// "Single Switch Input Options": the scan rate on a slider and the kind of progression.
constexpr DialogItem kScanOptions[] = {
    {kStaticId, K::Static, "Scan Rate", 7, 7, 100, 8},
    {8020, K::ScrollBar, "", 7, 17, 104, 21},
    {kStaticId, K::GroupBox, "Scan Progression", 7, 44, 120, 42},
    {8088, K::RadioButton, "Automatic Progression", 14, 56, 108, 10, kItemGroup},
    {8089, K::RadioButton, "Switch Activated Progression", 14, 70, 108, 10},
    {1, K::DefPushButton, "OK", 135, 7, 50, 14, kItemGroup},
    {2, K::PushButton, "Cancel", 135, 25, 50, 14},
};

// Ids must be unique, because the lookup stops at the first match. The size has to enclose the
// controls: the preferences groups reach x 393 and y 228, inside 400 x 234. Each control array
// converts to a span that carries its own length, so adding a control needs no count changed here.
constexpr DialogTemplate kDialogs[] = {
    {kAboutDialog, "About Brainwick Harrowmere Mysteries", "MS Sans Serif", 8, 282, 122, kAbout},
    {kSysInfoDialog, "System Information", "MS Sans Serif", 8, 301, 226, kSysInfo},
    {kPrefsPageDialog, "Preferences", "MS Sans Serif", 8, 400, 234, kPrefsPage},
    {kScanOptionsDialog, "Single Switch Input Options", "MS Sans Serif", 8, 192, 92, kScanOptions},
};

} // namespace

// Scans the table from the start and returns a pointer into it, not a copy; check for null before
// using it.
const DialogTemplate *FindGameDialog(uint32_t id) {
    return FindDialogIn(kDialogs, id);
}

// Views the same table the lookup searches, so a row added to kDialogs shows up in both.
std::span<const DialogTemplate> GameDialogs() {
    return kDialogs;
}

} // namespace resources
