#pragma once
// ChooseUserDialog ('ChUs'): where a child says who is playing. A modal pane dialog over the
// island: its picture, the list of children with the guest first, an OK button and, when
// children may add themselves, a name field (the picture then has room for it). On OK the child
// chosen in the list, or the child the typed name names (the stored spelling wins; a new name
// becomes a new child), is made the kid tracker's current user and stored as "Last User".
//
// The focus is on the list at first. OK is enabled while the list has a selection, or, while the
// name field has the focus, while the typed name is not blank. Typing in the field clears the
// list's selection; Tab goes back to the list and restores the row that was selected. Enter
// presses OK when it is enabled; Escape cancels only when the caller allows it and otherwise
// does nothing. In NestPad mode the tracker keeps NestPad's signed-in child whatever is chosen.
//
// RunChooseUserDialog builds the dialog, runs it and destroys it, and answers 'OK  ', 'CNCL' or
// 'ABRT' (an exception broke the modal loop; nothing was chosen).

#include "framework/core/CAdultPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XPictDialog.h"

#include <cstdint>
#include <memory>

class FChooseUserListBox;
class UserNameTextBox;
class XButton;

class ChooseUserDialog : public XPictDialog {
public:
    static constexpr uint32_t kClassCode = MakeFourCharCode("ChUs");
    // The pictures: with room for the name field, and the list alone.
    static constexpr int32_t kNamePictureId = 200100;
    static constexpr int32_t kListPictureId = 800023;
    // The OK button's strip: normal, pressed and disabled.
    static constexpr int32_t kOKImageId = 800010;
    static constexpr int32_t kOKImageCount = 3;
    // A double click on a child in the list.
    static constexpr int32_t kDoubleClickCommand = 80000;
    // The cursor the name field leaves behind: the standard arrow.
    static constexpr uint32_t kLeaveCursor = 32512;

    // The layout, in the picture's coordinates.
    static constexpr XRect kListBounds{25, 101, 239, 351};
    static constexpr XRect kNameBounds{27, 38, 239, 62};
    static constexpr int32_t kNameMaxLength = 20;
    static constexpr XRGBColor kControlBackColor{153, 204, 255};

    // The picture 200100 when allowNewNames is set, else 800023; `pendingCursor` is let go (and
    // so puts its cursor back) as soon as the dialog has begun.
    ChooseUserDialog(XPane *owner, int32_t escapeCancels, int32_t allowNewNames,
                     std::unique_ptr<XCursorSaver> pendingCursor);
    ~ChooseUserDialog() override;

    uint32_t GetClassCode() const override { return kClassCode; }
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int HandleKeyDown(XEvent *event) override;
    void BeginModal() override;
    void OnBeginModal() override;

    // Redraws the dialog and brings the window up to date at once.
    void RefreshScreen();

    FChooseUserListBox *GetUserList() const { return userList_; }
    UserNameTextBox *GetNameBox() const { return nameBox_; }
    XButton *GetOKButton() const { return okButton_; }
    int32_t GetRememberedRow() const { return rememberedRow_; }

    // Where the OK button's corner goes: its bottom right (282, 397) less its size (190, 46).
    static XPoint OKButtonCorner();

private:
    // OK follows the list's selection, or the typed name when the name field sent.
    void UpdateOKButton(XCmdTarget *sender);
    // Makes the chosen or typed child current and remembers it as the last user.
    // False when a new name could not be made into a child: the dialog then stays open.
    bool AcceptChoice();
    void TellNotKept(const XString &name, const XString &why);

    FChooseUserListBox *userList_ = nullptr;
    int32_t rememberedRow_ = -1;
    UserNameTextBox *nameBox_ = nullptr;
    XButton *okButton_ = nullptr;
    int32_t escapeCancels_;
    int32_t allowNewNames_;
    CAdultPrefs prefs_;
    XPane *owner_;
    std::unique_ptr<XCursorSaver> pendingCursor_;
};

int32_t RunChooseUserDialog(XPane *owner, int32_t escapeCancels, int32_t allowNewNames,
                            std::unique_ptr<XCursorSaver> pendingCursor);
