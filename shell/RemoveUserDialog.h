#pragma once
// RemoveUserDialog: asks "Are you sure you want to remove the user "<name>"?" with "&Yes"
// (accepted) and "&No" (template 1116).

#include "framework/core/XString.h"

#include <QDialog>

class RemoveUserDialog : public QDialog {
public:
    static constexpr int kQuestion = 8065;

    RemoveUserDialog(QWidget *parent, const XString &name);

    int DoModal() { return exec(); }
    const XString &GetName() const { return name_; }

private:
    XString name_;
};
