/*
 * Runs the name entry: text changes are copied to name_, from which the OK button's state follows.
 * OK reads the edit once more and ends the dialog when the name is available; otherwise the user
 * is sent back to the edit.
 */
#include "shell/UserNameDialog.h"

#include "framework/core/XKidTracker.h"
#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/AdultPageDialogs.h"
#include "resources/StringTable.h"
#include "shell/AnsiText.h"
#include "shell/MaskedEdit.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

UserNameDialog::UserNameDialog(uint32_t templateId, QWidget *parent) : QDialog(parent) {
    const QtDialogBuilder layout(*resources::FindAdultPageDialog(templateId));
    std::map<int, QWidget *> controls = layout.Build(this);
    nameEdit_ = new MaskedEdit(QString::fromLatin1(kExcluded), this);
    QtDialogBuilder::ReplaceControl(controls.at(kNameEdit), nameEdit_);
    okButton_ = static_cast<QPushButton *>(controls.at(1));
    connect(nameEdit_, &QLineEdit::textChanged, this, [this](const QString &text) {
        name_ = text;
        UpdateOK();
    });
}

XString UserNameDialog::GetAnsiName() const {
    return AnsiFromQString(name_);
}

void UserNameDialog::OnInitDialog() {
    nameEdit_->setMaxLength(kMaxNameChars);
    nameEdit_->setFocus();
    UpdateOK();
}

void UserNameDialog::showEvent(QShowEvent *event) {
    // A dialog can be shown again after being hidden, so the flag limits the set-up to the first
    // time. The set-up is not in the constructor because a derived class's OnInitDialog would not
    // be reached from there.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void UserNameDialog::UpdateOK() {
    bool usable = false;
    for (const QChar c : name_) {
        usable = usable || c != QChar(' ');
    }
    okButton_->setEnabled(usable);
}

void UserNameDialog::accept() {
    name_ = nameEdit_->text();
    const XKidTracker *tracker = GetKidTracker();
    const XString name = GetAnsiName();
    // Without a tracker there are no names to compare with, so whatever is not blank after
    // trimming passes.
    const bool available =
        tracker != nullptr ? tracker->IsNameFree(name) != 0 : !TrimmedUserName(name).IsEmpty();
    if (available) {
        QDialog::accept();
        return;
    }
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(),
                    QString::fromLatin1(resources::FindString(kNameTakenText)), QMessageBox::Ok,
                    this);
    box.exec();
    nameEdit_->setFocus();
    nameEdit_->selectAll();
}
