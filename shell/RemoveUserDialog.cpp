/*
 * Builds the confirmation dialog from its template and puts the user's name into the question.
 */
#include "shell/RemoveUserDialog.h"

#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/AdultPageDialogs.h"
#include "shell/AnsiText.h"
#include "shell/RenameUserDialog.h"

#include <QLabel>

RemoveUserDialog::RemoveUserDialog(QWidget *parent, const XString &name)
    : QDialog(parent), name_(name) {
    const QtDialogBuilder layout(*resources::FindAdultPageDialog(resources::kRemoveUserDialog));
    layout.Build(this);
    // This must follow Build: the label's template text is the pattern the name is put into.
    // Without such a label the step is skipped.
    if (auto *question = QtDialogBuilder::Control<QLabel>(this, kQuestion)) {
        question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        question->setText(
            RenameUserDialog::FormatWithName(question->text(), QStringFromAnsi(name_)));
    }
}
