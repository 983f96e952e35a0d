#pragma once
// register's dialogs are built from their templates as the game's are
// (platform/qt/dialogs/QtDialogBuilder), with register's own icon (resource 124) in every icon
// control.

#include "platform/qt/dialogs/QtDialogBuilder.h"

#include <QPixmap>

class DialogTemplateBuilder : public QtDialogBuilder {
public:
    explicit DialogTemplateBuilder(const resources::DialogTemplate &dialog);

    // The program's icon (resource 124) at the system's icon size.
    static QPixmap ProgramIcon();
};
