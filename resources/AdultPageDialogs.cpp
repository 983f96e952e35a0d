/*
 * Holds a set of dialog templates as constant tables and gives access to them by id or as a whole.
 * Each item array lists one dialog's controls, and kDialogs joins it to an id, a caption, a font
 * and a size. Positions and sizes are dialog units, which QtDialogBuilder turns into pixels. The
 * order of the items matters: the builder takes the tab order, the radio groups and the targets of
 * label mnemonics from it.
 */
#include "resources/AdultPageDialogs.h"

namespace resources {

namespace {

using K = DialogItemKind;

// The numbers are x, y, width and height: the list box spans 62 to 212 across, which leaves 20
// units before the buttons at 232.
constexpr DialogItem kUsers[] = {
    {8074, K::ListBox, "", 62, 20, 150, 200, kItemGroup},
    {8075, K::PushButton, "Add User", 232, 30, 50, 14, kItemGroup},
    {8030, K::PushButton, "Rename", 232, 54, 50, 14},
    {8077, K::PushButton, "Delete", 232, 78, 50, 14},
    {8078, K::CheckBox, "Allow new users to add themselves", 232, 102, 126, 10, kItemGroup},
};

// The edit field must stay the first focusable item after the label, since the label's mnemonic
// leads to that item.
constexpr DialogItem kAddUser[] = {
    {kStaticId, K::Static, "&New User Name:", 7, 7, 90, 8},
    {8066, K::Edit, "", 7, 17, 90, 14, kItemGroup},
    {1, K::DefPushButton, "&OK", 105, 9, 50, 14, kItemGroup},
    {2, K::PushButton, "&Cancel", 105, 26, 50, 14},
};

// The "%s" texts are filled in with the child's name when the dialog opens.
constexpr DialogItem kRenameUser[] = {
    {8030, K::Static, "&Rename \r\"%s\" as:", 7, 7, 185, 16},
    {8066, K::Edit, "", 7, 25, 126, 14, kItemGroup},
    {1, K::DefPushButton, "&OK", 142, 25, 50, 14, kItemGroup},
    {2, K::PushButton, "&Cancel", 142, 42, 50, 14},
};

// Yes and No carry the ids 1 and 2, so they accept and reject the dialog as OK and Cancel do
// elsewhere. Yes is the default button, so Enter confirms.
constexpr DialogItem kRemoveUser[] = {
    {8065, K::Static, "Are you sure you want to remove the user\r \"%s\"?", 7, 7, 196, 16},
    {1, K::DefPushButton, "&Yes", 52, 31, 50, 14, kItemGroup},
    {2, K::PushButton, "&No", 106, 30, 50, 14},
};

// The grow bars take over the scroll bars 8083-8086.
constexpr DialogItem kGrow[] = {
    {kStaticId, K::Static, "Settings For:", 168, 19, 57, 8},
    {8079, K::DropDownList, "", 229, 17, 120, 77, kItemGroup},
    {kStaticId, K::Icon, "1100", 20, 40, 20, 20},
    {8083, K::ScrollBar, "", 69, 44, 190, 11, kItemGroup},
    {8087, K::PushButton, "Topics...", 299, 43, 50, 14, kItemGroup},
    {kStaticId, K::Icon, "1097", 20, 80, 20, 20},
    {8084, K::ScrollBar, "", 69, 84, 190, 11, kItemGroup},
    {8088, K::PushButton, "Topics...", 299, 83, 50, 14, kItemGroup},
    {kStaticId, K::Icon, "1099", 19, 120, 20, 20},
    {8086, K::ScrollBar, "", 69, 124, 190, 11, kItemGroup},
    {8090, K::PushButton, "Topics...", 299, 123, 50, 14, kItemGroup},
    {8093, K::Icon, "1098", 19, 160, 20, 20},
    {8085, K::ScrollBar, "", 69, 165, 190, 11, kItemGroup},
    {8089, K::PushButton, "Topics...", 299, 163, 50, 14, kItemGroup},
    {8081, K::CheckBox, "Allow user access to Grow Slide", 70, 200, 185, 10, kItemGroup},
    {8082, K::CheckBox, "Remember progress from session to session", 70, 215, 185, 10, kItemGroup},
    {8080, K::PushButton, "Apply Settings To All Users", 261, 205, 107, 14, kItemGroup},
};

// The topic picture (window 500) is placed by the dialog.
constexpr DialogItem kTopics[] = {
    {1, K::DefPushButton, "&OK", 96, 162, 50, 14, kItemGroup},
    {2, K::PushButton, "&Cancel", 153, 162, 50, 14},
};

// A template is found only if it is entered here, as both functions below read this table alone.
// The sizes are client areas: with base units of 6 by 13, a page of 378 by 234 becomes 567 by 380
// pixels.
constexpr DialogTemplate kDialogs[] = {
    {kTopicsDialog, "Grow Slide Topics", "MS Sans Serif", 8, 299, 183, kTopics},
    {kUsersPage, "Users", "MS Sans Serif", 8, 378, 234, kUsers},
    {kGrowPage, "Grow Slides", "MS Sans Serif", 8, 378, 234, kGrow},
    {kAddUserDialog, "Add User", "MS Sans Serif", 8, 162, 47, kAddUser},
    {kRemoveUserDialog, "Remove User", "MS Sans Serif", 8, 210, 53, kRemoveUser},
    {kRenameUserDialog, "Rename User", "MS Sans Serif", 8, 199, 63, kRenameUser},
};

} // namespace

const DialogTemplate *FindAdultPageDialog(uint32_t id) {
    return FindDialogIn(kDialogs, id);
}

// The span views the static table without copying it and stays valid while the program runs.
std::span<const DialogTemplate> AdultPageDialogs() {
    return kDialogs;
}

} // namespace resources
