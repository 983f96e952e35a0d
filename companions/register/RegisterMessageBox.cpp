/*
 * Shows register's questions with QMessageBox unless another box has been installed.
 * GetRegisterMessageBox picks the box at each call, so a change takes effect with the next
 * question.
 */
#include "companions/register/RegisterMessageBox.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon QtIcon(RegisterMessageBox::Icon icon) {
    switch (icon) {
    case RegisterMessageBox::Icon::kQuestion:
        return QMessageBox::Question;
    case RegisterMessageBox::Icon::kExclamation:
        return QMessageBox::Warning;
    case RegisterMessageBox::Icon::kStop:
        return QMessageBox::Critical;
    // No icon leaves the switch and shares the answer below it.
    case RegisterMessageBox::Icon::kNone:
        break;
    }
    return QMessageBox::NoIcon;
}

RegisterMessageBox gQtBox;
// Boxes are shown on the UI thread only.
RegisterMessageBox *gBox = nullptr;

} // namespace

int RegisterMessageBox::Show(QWidget *owner, const std::string &text, const std::string &caption,
                             Buttons buttons, Icon icon) {
    const bool yesNo = buttons == Buttons::kYesNo;
    QMessageBox box(QtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    // Escape and the window's close button press this button, which makes a dismissed question a
    // No.
    box.setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
    const int pressed = box.exec();
    if (!yesNo) {
        return IDOK;
    }
    return pressed == QMessageBox::Yes ? IDYES : IDNO;
}

RegisterMessageBox &GetRegisterMessageBox() {
    return gBox != nullptr ? *gBox : gQtBox;
}

// The pointer is kept as it is, so the box must outlive its installation.
void SetRegisterMessageBox(RegisterMessageBox *box) {
    gBox = box;
}
