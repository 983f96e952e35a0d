#pragma once
// A dialog template as the programs' resource scripts describe one: a caption, a font, a size in
// dialog units and the controls in tab order, each with its id, kind, text and rectangle in
// dialog units. The window layer turns the units into pixels from the dialog font's average
// character size, so a template keeps its proportions whatever face stands in for the font.

#include <cstdint>
#include <span>

namespace resources {

enum class DialogItemKind : uint8_t {
    Static,        // left-aligned text that wraps at word boundaries
    Icon,          // a program icon; the text holds the icon's id
    Picture,       // an empty frame a class of the program paints into
    Edit,          // single-line edit
    MultiLineEdit, // multi-line edit with a vertical scroll bar; Enter makes a new line
    PushButton,
    DefPushButton,
    RadioButton, // automatic radio button
    CheckBox,    // automatic check box
    GroupBox,
    ListBox,
    DropDownList, // a combo box whose list only offers its items
    EtchedLine,   // a horizontal rule
    ScrollBar,    // a horizontal scroll bar, or the place a class of the program takes over
};

// Item flags.
inline constexpr uint32_t kItemGroup = 1u << 0;       // first control of a group (WS_GROUP)
inline constexpr uint32_t kItemMultiSelect = 1u << 1; // list box: a click toggles an item
inline constexpr uint32_t kItemTabStops = 1u << 2;    // list box: TABs in items align
inline constexpr uint32_t kItemSort = 1u << 3;        // list box: the sort style
inline constexpr uint32_t kItemHidden = 1u << 4;      // made without WS_VISIBLE
inline constexpr uint32_t kItemSunken = 1u << 5;      // a sunken edge and a border
inline constexpr uint32_t kItemWhiteFrame = 1u << 6;  // a picture: a white frame

inline constexpr int32_t kStaticId = -1;

struct DialogItem {
    int32_t id = kStaticId;
    DialogItemKind kind = DialogItemKind::Static;
    const char *text = "";
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    uint32_t flags = 0;
    std::span<const char *const> initialData = {}; // a drop-down list's items, in order
};

struct DialogTemplate {
    uint32_t id = 0;
    const char *caption = "";
    const char *face = "MS Sans Serif";
    int pointSize = 8;
    int16_t cx = 0;
    int16_t cy = 0;
    std::span<const DialogItem> items;
};

// The template `id` among `dialogs`, or null.
inline const DialogTemplate *FindDialogIn(std::span<const DialogTemplate> dialogs, uint32_t id) {
    for (const DialogTemplate &dialog : dialogs) {
        if (dialog.id == id) {
            return &dialog;
        }
    }
    return nullptr;
}

} // namespace resources
