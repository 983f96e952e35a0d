/*
 * Adds the child's old name to the prompt of the shared name dialog, and offers the name
 * formatting that the removal dialog uses too.
 */
#include "shell/RenameUserDialog.h"

#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/AdultPageDialogs.h"
#include "shell/AnsiText.h"

#include <QLabel>

RenameUserDialog::RenameUserDialog(QWidget *parent, const XString &oldName)
    : UserNameDialog(resources::kRenameUserDialog, parent), oldName_(oldName) {}

QString RenameUserDialog::FormatWithName(const QString &text, const QString &name) {
    QString pattern = text;
    // QString::arg fills numbered places, so "%s" must become "%1" first. The name goes in
    // afterwards, so a "%s" inside it stays as typed.
    pattern.replace(QStringLiteral("%s"), QStringLiteral("%1"));
    return pattern.arg(name);
}

void RenameUserDialog::OnInitDialog() {
    UserNameDialog::OnInitDialog();
    if (auto *prompt = QtDialogBuilder::Control<QLabel>(this, kPrompt)) {
        // The label's "&" marks its mnemonic; one in the name is shown as itself.
        QString name = QStringFromAnsi(oldName_);
        name.replace(QChar('&'), QStringLiteral("&&"));
        prompt->setText(FormatWithName(prompt->text(), name));
    }
}
