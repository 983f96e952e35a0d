/*
 * Supplies the dialog builder with one drawn icon, whatever icon id a template asks for.
 */
#include "companions/register/DialogTemplateBuilder.h"

#include <QColor>
#include <QPainter>
#include <QPen>

DialogTemplateBuilder::DialogTemplateBuilder(const resources::DialogTemplate &dialog)
    : QtDialogBuilder(dialog, [](int) { return ProgramIcon(); }) {}

QPixmap DialogTemplateBuilder::ProgramIcon() {
    // A drawn stand-in for the program's icon: a blue disc with a white T.
    QPixmap pixmap(32, 32);
    // A new pixmap's contents are undefined, so it is cleared first; the corners outside the disc
    // stay transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 64, 160));
    painter.setPen(QPen(QColor(0, 32, 96), 1));
    painter.drawEllipse(1, 1, 30, 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(8, 8, 16, 4);
    painter.drawRect(14, 8, 4, 17);
    return pixmap;
}
