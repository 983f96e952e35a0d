/*
 * Builds a fixed-size message box from a dialog template and puts the stored text into it each
 * time it is run modally.
 */
#include "companions/register/CMessageDlg.h"

#include "companions/register/DialogTemplateBuilder.h"
#include "resources/WizardDialogs.h"

#include <QLabel>
#include <QPushButton>

CMessageDlg::CMessageDlg(QWidget *parent) : QDialog(parent) {
    const resources::DialogTemplate &dialog = *resources::FindWizardDialog(kTemplateId);
    const DialogTemplateBuilder builder(dialog);
    auto controls = builder.BuildControls(this);
    setWindowTitle(QString::fromUtf8(dialog.caption));
    setFixedSize(builder.DialogSize());
    message_ = static_cast<QLabel *>(controls.at(1063));
    auto *ok = static_cast<QPushButton *>(controls.at(1));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CMessageDlg::SetText(const std::string &text) {
    text_ = text;
}

// The stored text reaches the label only here, at the start of DoModal, so a SetText made while
// the dialog is up shows at the next run.
void CMessageDlg::OnInitDialog() {
    message_->setText(QString::fromStdString(text_));
}

int CMessageDlg::DoModal() {
    OnInitDialog();
    return exec();
}
