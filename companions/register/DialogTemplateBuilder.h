#pragma once
// Builds a dialog template's controls as Qt widgets inside a parent.
//
// Positions are dialog units, converted as the system converts them: a horizontal unit is a
// quarter of the dialog font's average character width and a vertical unit an eighth of its
// height, the average width taken over the 52 Latin letters and rounded. Each control's object
// name is its id in decimal ("1005"); unnamed statics get none. Radio buttons form one exclusive
// group from a control marked as a group's first up to the next such control, a label's
// mnemonic moves the focus to the control after it, and the template order is the tab order.

#include "resources/DialogTemplate.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <map>

class QWidget;

class DialogTemplateBuilder {
public:
    explicit DialogTemplateBuilder(const resources::DialogTemplate &dialog);

    const resources::DialogTemplate &Template() const { return dialog_; }
    // The template's face, or the face that stands in for it here, at its point size.
    const QFont &Font() const { return font_; }
    int BaseUnitX() const { return baseX_; }
    int BaseUnitY() const { return baseY_; }

    // Dialog units to pixels.
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    // The template's client size in pixels.
    QSize DialogSize() const;

    // Makes every control of the template as a child of `parent` (which gets the font and the
    // template's size as its minimum) and answers them by id; unnamed statics are left out of
    // the map.
    std::map<int, QWidget *> Build(QWidget *parent) const;

    // The program's icon (resource 124) at the system's icon size.
    static QPixmap ProgramIcon();

private:
    const resources::DialogTemplate &dialog_;
    QFont font_;
    int baseX_ = 0;
    int baseY_ = 0;
};
