#pragma once
// register's message boxes: a text, a caption, OK or Yes and No, and an icon, answered with the
// button pressed. The program shows them with QMessageBox; tests install a box that answers from
// a script, so every question the program asks can be checked without a person.

#include <string>

class QWidget;

class RegisterMessageBox {
public:
    enum class Buttons { kOk, kYesNo };
    enum class Icon { kNone, kQuestion, kExclamation, kStop };

    static constexpr int IDOK = 1;
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;

    virtual ~RegisterMessageBox() = default;

    // Shows the box modally over `owner` (none: a box of its own) and answers IDOK, IDYES or
    // IDNO. A box closed without a button answers IDOK for OK and IDNO for Yes and No.
    virtual int Show(QWidget *owner, const std::string &text, const std::string &caption,
                     Buttons buttons, Icon icon);
};

// The installed box; not owned. Null restores QMessageBox.
RegisterMessageBox &GetRegisterMessageBox();
void SetRegisterMessageBox(RegisterMessageBox *box);
