#pragma once
// UserNameDialog: the common part of the add and rename dialogs. Its edit (8066) takes at most
// 20 characters and refuses the typed characters " * ? \ / . (and any the program's code page
// lacks); OK is enabled only while the name holds a character other than a space. OK asks the
// kid tracker whether the name is free: a taken name (letter case and surrounding blanks
// ignored, the renamed child's own name included) shows message 1085, selects the text and
// keeps the dialog open.

#include "framework/core/XString.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class MaskedEdit;
class QPushButton;

class UserNameDialog : public QDialog {
public:
    static constexpr int kNameEdit = 8066;
    static constexpr int kMaxNameChars = 20;
    static constexpr uint32_t kNameTakenText = 1085;
    // The characters a name may not be typed with.
    static constexpr const char *kExcluded = "\"*?\\/.";

    UserNameDialog(uint32_t templateId, QWidget *parent);

    // Runs the dialog; QDialog::Accepted only for an accepted name.
    int DoModal() { return exec(); }

    // The name as typed, and as the program's text.
    const QString &GetName() const { return name_; }
    XString GetAnsiName() const;
    MaskedEdit *GetNameEdit() const { return nameEdit_; }
    QPushButton *GetOKButton() const { return okButton_; }

    // OK: the tracker's test, then the standard end, or message 1085.
    void accept() override;

protected:
    // Once, before the dialog is first shown.
    virtual void OnInitDialog();
    void showEvent(QShowEvent *event) override;
    // OK enabled exactly while the name holds a character other than a space.
    void UpdateOK();

private:
    MaskedEdit *nameEdit_ = nullptr;
    QPushButton *okButton_ = nullptr;
    QString name_;
    bool initialised_ = false;
};
