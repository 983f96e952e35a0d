/*
 * Binds the shared name dialog to its own template, adding nothing else.
 */
#include "shell/AddUserDialog.h"

#include "resources/AdultPageDialogs.h"

AddUserDialog::AddUserDialog(QWidget *parent) : UserNameDialog(resources::kAddUserDialog, parent) {}
