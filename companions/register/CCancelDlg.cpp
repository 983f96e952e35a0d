/*
 * Builds the cancel confirmation from its dialog template, wires the two buttons to accept and
 * reject, and translates the dialog's result back into a button id.
 */
#include "companions/register/CCancelDlg.h"

#include "companions/register/DialogTemplateBuilder.h"
#include "resources/WizardDialogs.h"

#include <QPushButton>

CCancelDlg::CCancelDlg(QWidget *parent) : QDialog(parent) {
    const resources::DialogTemplate &dialog = *resources::FindWizardDialog(kTemplateId);
    const DialogTemplateBuilder builder(dialog);
    auto controls = builder.BuildControls(this);
    setWindowTitle(QString::fromUtf8(dialog.caption));
    setFixedSize(builder.DialogSize());
    // The casts are unchecked, so the template must define both ids as push buttons.
    auto *yes = static_cast<QPushButton *>(controls.at(IDOK));
    auto *no = static_cast<QPushButton *>(controls.at(IDCANCEL));
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    no->setFocus();
}

int CCancelDlg::DoModal() {
    // Everything except Accepted counts as a refusal.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
