#pragma once
// RenameUserDialog: asks for a child's new name (template 1118); its text names the child.

#include "shell/UserNameDialog.h"

class RenameUserDialog : public UserNameDialog {
public:
    static constexpr int kPrompt = 8030;

    RenameUserDialog(QWidget *parent, const XString &oldName);

    // A template text with its "%s" replaced by `name`. Made with QString::arg, so a name of
    // any length fits (a hand-edited kid INI file may hold a long one).
    static QString FormatWithName(const QString &text, const QString &name);

protected:
    void OnInitDialog() override;

private:
    XString oldName_;
};
