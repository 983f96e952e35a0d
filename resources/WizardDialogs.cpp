/*
 * Holds the registration wizard's dialogs as constant tables: each page is an array of items with
 * their places and sizes, and kDialogs ties each array to a dialog id. Pages that share parts are
 * put together at compile time: Field, AddressRows, Child and CommentRows give runs of items, and
 * Join strings the runs into one array. Callers look a dialog up by id or take the whole table.
 * The order of items within a page matters, for labels stand before their fields and group flags
 * split the radio buttons.
 */
#include "resources/WizardDialogs.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace resources {

namespace {

using K = DialogItemKind;

// Every row of kDialogs uses this caption, so a change here retitles the main dialog, the pages
// and the two small message dialogs alike.
constexpr const char *kCaption = "Tovane Online Registration";
constexpr const char *kServeBetter =
    "To help us serve you better, please take a moment to answer the following questions.";
constexpr const char *kContributed =
    "Which of the following contributed to your purchase of this software?";
constexpr const char *kComments = "We love hearing from you!  Please type any comments below:";
constexpr const char *kTypeInfo =
    "Please type the following information.  Use the Tab key or mouse to move between fields.";

// Every page's product art, in the strip at the left.
constexpr DialogItem kArt{1111, K::Picture, "", 7, 7, 80, 195};

// kItemGroup opens a new group, as WS_GROUP does in a Windows dialog, and the group runs until the
// next item that carries it. So 1001 and 1003 are one choice, box 1028 ends it, and 1025 and 1026
// are the second, ended by the "To begin" line.
constexpr DialogItem kPage1[] = {
    kArt,
    {kStaticId, K::Static, "Welcome to Tovane's Electronic Registration!", 95, 7, 250, 10},
    {kStaticId, K::Static,
     "Please take a few minutes to register your product by answering the questions on the "
     "following screens.",
     95, 20, 250, 18},
    {kStaticId, K::Static,
     "Registered users hear first about new products and upgrades, receive technical support, "
     "and are entered in our prize drawing.*",
     95, 41, 250, 26},
    {kStaticId, K::GroupBox, "Purchaser information:", 95, 70, 250, 40},
    {1001, K::RadioButton, "I am using this product at home.", 105, 82, 200, 10, kItemGroup},
    {1003, K::RadioButton, "I am using this product at a school.", 105, 95, 200, 10},
    {1028, K::GroupBox, "I am using the:", 95, 115, 250, 40, kItemGroup},
    {1025, K::RadioButton, "&Consumer Version (came in a box)", 105, 127, 235, 10, kItemGroup},
    {1026, K::RadioButton, "&School Version  (came in a 3-ring binder w/lesson plans)", 105, 140,
     235, 10},
    {kStaticId, K::Static, "To begin, click Next.", 95, 165, 250, 10, kItemGroup},
    {kStaticId, K::Static, "* No purchase necessary.  See the contest rules for details.", 95, 192,
     250, 10},
};

// Pages are put together from runs of items that several pages (or rows of one page) share.
template <size_t... N>
constexpr std::array<DialogItem, (N + ...)> Join(const std::array<DialogItem, N> &...runs) {
    // The length is the sum of the runs' lengths: 6 name items and 14 address items make 20 for
    // page 2. At least one run is needed, since a fold over + cannot be empty.
    std::array<DialogItem, (N + ...)> items{};
    // Where the next run begins. The comma fold works from left to right, so each run is copied
    // before `at` moves past it.
    size_t at = 0;
    ((std::copy(runs.begin(), runs.end(), items.begin() + static_cast<ptrdiff_t>(at)), at += N),
     ...);
    return items;
}

// Pages 2 and 3: a label left of each edit, one row every 15 units from y = 30.
constexpr int16_t Row(int n) {
    return static_cast<int16_t>(30 + 15 * n);
}
// The columns hang together: a label covers 95 to 205 and the edits start 3 units further on, at
// 208, so a wider label needs kEditX moved too.
constexpr int16_t kLabelX = 95;
constexpr int16_t kLabelW = 110;
constexpr int16_t kEditX = 208;

constexpr DialogItem Label(int32_t id, const char *text, int row) {
    // Set 2 units below the row's top and 10 high, so that it ends level with its 12-high edit: in
    // row 0 both end at 42.
    return {id, K::Static, text, kLabelX, static_cast<int16_t>(Row(row) + 2), kLabelW, 10};
}

constexpr std::array<DialogItem, 2> Field(int32_t labelId, const char *label, int row,
                                          int32_t editId, int16_t editWidth) {
    // The label comes directly before its edit because a Windows dialog sends a label's & key to
    // the next control that can take the focus.
    return {Label(labelId, label, row),
            DialogItem{editId, K::Edit, "", kEditX, Row(row), editWidth, 12}};
}

// The page's heading, then the first and last name in rows 0 and 1.
constexpr auto kNameRows = Join(
    std::array{kArt, DialogItem{kStaticId, K::Static, kTypeInfo, 95, 7, 245, 18}},
    Field(kStaticId, "&First Name:", 0, 1005, 100), Field(kStaticId, "&Last Name:", 1, 1007, 100));

// The address and telephone rows from row `first` down, under the page's own address label.
constexpr auto AddressRows(int first, const char *addressLabel) {
    // Fills seven rows, `first` to `first` + 6, with 14 items. The edits have the same ids on
    // pages 2 and 3. The address label alone has an id of its own, 1000; the other labels share
    // kStaticId.
    return Join(Field(1000, addressLabel, first, 1002, 135),
                Field(kStaticId, "A&dditional Address Information:", first + 1, 1004, 135),
                Field(kStaticId, "&City:", first + 2, 1006, 100),
                Field(kStaticId, "&State or Province:", first + 3, 1008, 20),
                Field(kStaticId, "&ZIP or Postal Code:", first + 4, 1014, 55),
                Field(kStaticId, "&Area Code:", first + 5, 1107, 22),
                Field(kStaticId, "&Phone Number:", first + 6, 1018, 70));
}

constexpr auto kPage2 = Join(kNameRows, AddressRows(2, "&Home Address:"));

constexpr const char *kPositions[] = {
    "Teacher",
    "Site Technology Coordinator",
    "District Technology Coordinator",
    "Computer Lab Resource Teacher",
    "Special Ed Teacher/Coordinator",
    "Speech Language Pathologist",
    "Principal",
    "Occupational Therapist",
    "Media Specialist",
    "Learning Specialist",
    "Administration/Other",
};

// Position and school take rows 2 and 3, which pushes the address down to rows 4 to 10, the last
// at y = 180. The list's height of 100 is room for the opened list, as in Windows templates, not
// the height of its row.
constexpr auto kPage3 =
    Join(kNameRows,
         std::array{Label(kStaticId, "&Position:", 2),
                    DialogItem{1020, K::DropDownList, "", kEditX, Row(2), 135, 100, 0, kPositions}},
         Field(kStaticId, "School &Name:", 3, 1009, 135), AddressRows(4, "Sch&ool Address:"));

// Page 4: a child's name and birthdate under their labels, one child every 28 units.
constexpr std::array<DialogItem, 4> Child(int n, int32_t nameId, int32_t birthdateId) {
    // Child 4, the last, has its labels at 35 + 28 x 4 = 147 and its edits at 157.
    const auto y = static_cast<int16_t>(35 + 28 * n);
    const auto editY = static_cast<int16_t>(y + 10);
    return {DialogItem{kStaticId, K::Static, "Child's Name:", 95, y, 120, 10},
            DialogItem{nameId, K::Edit, "", 95, editY, 130, 12},
            DialogItem{kStaticId, K::Static, "Birthdate (mm/dd/yy):", 235, y, 100, 10},
            DialogItem{birthdateId, K::Edit, "", 235, editY, 50, 12}};
}

// The ids are handed in pair by pair because they follow no even step: child 0 has 1015 and 1016,
// child 1 has 1010 and 1031.
constexpr auto kPage4 =
    Join(std::array{kArt, DialogItem{kStaticId, K::Static,
                                     "Please type the names and birthdates of your children.\nThis "
                                     "information is optional.",
                                     95, 7, 240, 20}},
         Child(0, 1015, 1016), Child(1, 1010, 1031), Child(2, 1011, 1034), Child(3, 1012, 1036),
         Child(4, 1013, 1037));

// Pages 7 and 9: the comments box and whom the comments go to, the product art last.
constexpr auto CommentRows(int16_t y, int16_t boxHeight, int16_t groupY, int32_t generalId) {
    // Puts the 10-high buttons inside the 30-high group box: on page 7 the box covers 173 to 203
    // and the buttons 186 to 196.
    const auto buttonY = static_cast<int16_t>(groupY + 13);
    // General's id differs by page, 1046 on page 7 and 1047 on page 9, while 1089 and 1090 are the
    // same on both. The flag on General alone makes the three buttons one choice.
    return std::array{
        DialogItem{kStaticId, K::Static, kComments, 95, y, 245, 10},
        DialogItem{1019, K::MultiLineEdit, "", 95, static_cast<int16_t>(y + 11), 245, boxHeight},
        DialogItem{kStaticId, K::GroupBox, "Please direct my comments to:", 95, groupY, 245, 30},
        DialogItem{generalId, K::RadioButton, "General", 102, buttonY, 60, 10, kItemGroup},
        DialogItem{1089, K::RadioButton, "Customer Service", 168, buttonY, 80, 10},
        DialogItem{1090, K::RadioButton, "Technical Support", 254, buttonY, 82, 10},
        kArt,
    };
}

// List 1069 allows several selections at once, and its tab stops let one row's text be split into
// columns.
constexpr DialogItem kPage5[] = {
    {1109, K::Static, "Static", 95, 7, 245, 40},
    {kStaticId, K::Static, "Tovane Titles:", 95, 52, 100, 10},
    {1069, K::ListBox, "", 95, 64, 245, 120, kItemMultiSelect | kItemTabStops},
    kArt,
};

// The radio buttons have no text of their own: the heads at 291 and 317 name the columns at 293
// and 319, so head and buttons must move together. The flags on 1053 and 1056 keep the two
// questions apart.
constexpr DialogItem kPage6[] = {
    {kStaticId, K::Static, kServeBetter, 95, 7, 245, 18},
    {kStaticId, K::Static, "Yes", 291, 30, 20, 10},
    {kStaticId, K::Static, "No", 317, 30, 20, 10},
    {kStaticId, K::EtchedLine, "", 288, 41, 45, 1},
    {1108, K::Static, "Static", 95, 46, 185, 20},
    {1053, K::RadioButton, "", 293, 47, 10, 10, kItemGroup},
    {1055, K::RadioButton, "", 319, 47, 10, 10},
    {kStaticId, K::Static,
     "Would you like to receive Tovane news and information by E-Mail?  Electronic "
     "communication helps us stay in touch while conserving natural resources!",
     95, 72, 185, 42, kItemGroup},
    {1056, K::RadioButton, "", 293, 74, 10, 10, kItemGroup},
    {1058, K::RadioButton, "", 319, 74, 10, 10},
    {kStaticId, K::Static, "&E-Mail address:", 95, 122, 62, 10, kItemGroup},
    {1024, K::Edit, "", 160, 120, 175, 12},
    kArt,
};

// The boxes are listed down the left column and then down the right, which is the order the Tab
// key follows. Their ids do not run in that order.
constexpr DialogItem kPage7Choices[] = {
    {kStaticId, K::Static, kServeBetter, 95, 7, 245, 18},
    {kStaticId, K::Static, kContributed, 95, 27, 245, 10},
    {1091, K::CheckBox, "Tovane Mailing", 100, 40, 110, 10, kItemGroup},
    {1097, K::CheckBox, "Magazine Ad", 100, 52, 110, 10},
    {1093, K::CheckBox, "Product Review", 100, 64, 110, 10},
    {1094, K::CheckBox, "In-store Display", 100, 76, 110, 10},
    {1095, K::CheckBox, "Friend", 100, 88, 110, 10},
    {1096, K::CheckBox, "Catalog", 220, 40, 110, 10},
    {1092, K::CheckBox, "Product Package", 220, 52, 110, 10},
    {1098, K::CheckBox, "Newspaper", 220, 64, 110, 10},
    {1068, K::CheckBox, "Trade Show", 220, 76, 110, 10},
    {1088, K::CheckBox, "School/Teacher", 220, 88, 110, 10},
};
// std::to_array makes the std::array that Join takes. The choices end at y = 98, the comments
// label starts at 103, and its box covers 114 to 169, above the group box at 173.
constexpr auto kPage7 = Join(std::to_array(kPage7Choices), CommentRows(103, 55, 173, 1046));

// An id has its meaning only together with its dialog: 1046 is "Preschool" here but "General" on
// page 7.
constexpr DialogItem kPage8[] = {
    {kStaticId, K::Static, kServeBetter, 95, 7, 232, 18},
    {kStaticId, K::Static, kContributed, 95, 27, 232, 10},
    {1095, K::CheckBox, "Friend", 100, 40, 105, 10, kItemGroup},
    {1093, K::CheckBox, "Product Review", 100, 52, 105, 10},
    {1088, K::CheckBox, "School Personnel", 100, 64, 105, 10},
    {1096, K::CheckBox, "Tovane Catalog", 215, 40, 105, 10},
    {1105, K::CheckBox, "Software Dealer", 215, 52, 105, 10},
    {1106, K::CheckBox, "Retail Store", 215, 64, 105, 10},
    {kStaticId, K::Static, "Who will use this software in your school?", 95, 84, 232, 10},
    {kStaticId, K::Static, "Grade level(s):", 100, 97, 100, 10},
    {1046, K::CheckBox, "Preschool", 105, 109, 95, 10},
    {1048, K::CheckBox, "K - 2", 105, 121, 95, 10},
    {1050, K::CheckBox, "3 - 5", 105, 133, 95, 10},
    {1052, K::CheckBox, "6 - 8", 105, 145, 95, 10},
    {kStaticId, K::Static, "Special Programs:", 215, 97, 100, 10},
    {1054, K::CheckBox, "Special Education", 220, 109, 100, 10},
    {1059, K::CheckBox, "Chapter I", 220, 121, 100, 10},
    {1057, K::CheckBox, "ESL", 220, 133, 100, 10},
    {1060, K::CheckBox, "Head Start", 220, 145, 100, 10},
    kArt,
};

// The brochure's check box is 200 wide instead of 235, so it ends at 300 and leaves room for its
// quantity, edit 1104, at 305.
constexpr DialogItem kPage9Choices[] = {
    {kStaticId, K::Static, "Please send me the following Tovane information:", 95, 7, 245, 10},
    {1099, K::CheckBox, "Educational Software Catalog (for PreK to 8th Grade)", 100, 20, 235, 10,
     kItemGroup},
    {1100, K::CheckBox, "Special Needs Educational Software and Print Catalog", 100, 32, 235, 10},
    {1101, K::CheckBox, "Site or District License Information", 100, 44, 235, 10},
    {1102, K::CheckBox, "Educational Software Brochure for Parents - Quantity", 100, 56, 200, 10},
    {1104, K::Edit, "", 305, 55, 22, 12},
};
constexpr auto kPage9 = Join(std::to_array(kPage9Choices), CommentRows(73, 80, 170, 1047));

// List 1042 sorts its rows, so the order in which they are added does not show.
constexpr DialogItem kPage10[] = {
    {kStaticId, K::Static,
     "The online registration program collected the following information about your "
     "computer.  This inventory will help us better understand your computing needs.",
     95, 7, 245, 28},
    {kStaticId, K::Static, "System Inventory:", 95, 40, 100, 10},
    {1042, K::ListBox, "", 95, 52, 245, 78, kItemTabStops | kItemSort},
    {kStaticId, K::GroupBox, "Include system inventory with registration:", 95, 140, 245, 35},
    {1044, K::RadioButton, "&Yes", 105, 155, 45, 10, kItemGroup},
    {1045, K::RadioButton, "&No", 160, 155, 45, 10},
    kArt,
};

constexpr DialogItem kPage11[] = {
    {kStaticId, K::Static,
     "You are now ready to submit your registration!  You can register by modem, or print "
     "your registration and mail it in.",
     95, 7, 235, 20},
    {kStaticId, K::Static,
     "If you are sending this form by modem, and a special prefix\n(such as '9') is required "
     "when dialing out on your modem, please indicate that prefix here.",
     95, 31, 235, 28},
    {kStaticId, K::Static, "Dial-out prefix:", 95, 66, 60, 10},
    {1073, K::Edit, "", 158, 64, 30, 12},
    {kStaticId, K::Static, "This registration is a toll-free call!", 95, 84, 235, 10},
    {kStaticId, K::GroupBox, "Registration method", 95, 98, 235, 40},
    {1074, K::RadioButton, "&Modem Registration", 105, 110, 120, 10, kItemGroup},
    {1075, K::RadioButton, "&Print Registration", 105, 123, 120, 10},
    {kStaticId, K::Static, "Thank you for purchasing and registering Tovane Products!", 95, 150,
     235, 10, kItemGroup},
    kArt,
};

// Button id 1 is IDOK in Windows. The icon's text, "124", names an icon as in a Windows template;
// it is not a caption.
constexpr DialogItem kMessage[] = {
    {kStaticId, K::Icon, "124", 10, 10, 21, 20},
    {1063, K::Static, "Static", 40, 10, 105, 48},
    {1, K::DefPushButton, "OK", 60, 68, 50, 14, kItemGroup},
};

// No has id 2, IDCANCEL in Windows, and is the default button as well, so both Esc and a plain
// Enter mean No, and cancelling takes a deliberate Yes.
constexpr DialogItem kCancel[] = {
    {kStaticId, K::Icon, "124", 10, 10, 21, 20},
    {kStaticId, K::Static,
     "If you cancel now, your product will not be registered.  You can still register by "
     "mailing the postage-paid reply card, or by calling Tovane's registration line at "
     "1-800-555-0176.",
     40, 10, 187, 40},
    {kStaticId, K::Static, "Are you sure you want to cancel the Tovane Online Registration?", 40,
     55, 187, 18},
    {kStaticId, K::EtchedLine, "", 7, 82, 223, 1},
    {1, K::PushButton, "&Yes", 60, 95, 50, 14, kItemGroup},
    {2, K::DefPushButton, "&No", 127, 95, 50, 14},
};

// The main dialog. The registration line is a fictional 555 number.
constexpr DialogItem kMainDialog[] = {
    {1027, K::Icon, "124", 10, 10, 21, 20},
    {kStaticId, K::Static, "REGISTER ONLINE NOW!", 45, 12, 170, 10},
    {kStaticId, K::Static,
     "Registered owners are the first to hear about new products and upgrades, can call on our "
     "technical support, and are entered in our prize drawing for a U.S. savings bond.*",
     45, 30, 173, 34},
    {kStaticId, K::Static,
     "Click the Online Registration button below to begin. With a modem you register in a few "
     "minutes over a toll-free number; without one, print the registration form and mail it "
     "in.",
     45, 70, 173, 42},
    {kStaticId, K::Static,
     "No modem and no printer? Mail us the postage-paid registration card that came with your "
     "product, or call our registration line at 1-800-555-0176.",
     45, 118, 173, 34},
    {kStaticId, K::Static,
     "* The savings bond's face value is $100; its current value is less. No purchase is "
     "necessary. The contest rules come with your product.",
     10, 165, 208, 26},
    {kStaticId, K::EtchedLine, "", 7, 198, 214, 1},
    {1, K::DefPushButton, "&Online Registration", 30, 212, 80, 14, kItemGroup},
    {2, K::PushButton, "E&xit", 118, 212, 80, 14},
};

// The numbers in the page names do not follow the ids: kPage9 is 118, kPage10 is 119 and kPage8 is
// 121. Go by the id when adding or looking for a page.
constexpr DialogTemplate kDialogs[] = {
    {102, kCaption, "MS Sans Serif", 8, 228, 239, kMainDialog},
    {104, kCaption, "MS Sans Serif", 8, 352, 215, kPage1},
    {106, kCaption, "MS Sans Serif", 8, 354, 215, kPage2},
    {108, kCaption, "MS Sans Serif", 8, 355, 215, kPage3},
    {110, kCaption, "MS Sans Serif", 8, 342, 215, kPage4},
    {112, kCaption, "MS Sans Serif", 8, 347, 215, kPage5},
    {114, kCaption, "MS Sans Serif", 8, 347, 215, kPage6},
    {116, kCaption, "MS Sans Serif", 8, 347, 215, kPage7},
    {118, kCaption, "MS Sans Serif", 8, 347, 215, kPage9},
    {119, kCaption, "MS Sans Serif", 8, 347, 215, kPage10},
    {121, kCaption, "MS Sans Serif", 8, 334, 215, kPage8},
    {127, kCaption, "MS Sans Serif", 8, 171, 92, kMessage},
    {129, kCaption, "MS Sans Serif", 8, 237, 121, kCancel},
    {130, kCaption, "MS Sans Serif", 8, 337, 215, kPage11},
};

} // namespace

const DialogTemplate *FindWizardDialog(uint32_t id) {
    // The search goes by dialog id and not by page number, so 121 asks for kPage8.
    return FindDialogIn(kDialogs, id);
}

// The span is a view of the static table: nothing is copied, and it stays valid while the program
// runs.
std::span<const DialogTemplate> WizardDialogs() {
    return kDialogs;
}

} // namespace resources
