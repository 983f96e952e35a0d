#pragma once
// AddUserDialog: asks for a new child's name (template 1113).

#include "shell/UserNameDialog.h"

class AddUserDialog : public UserNameDialog {
public:
    explicit AddUserDialog(QWidget *parent);
};
