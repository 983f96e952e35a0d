#pragma once
// QtDialogBuilder: makes a Qt dialog from one of the programs' templates (resources/), for the
// game's shell and the companion programs alike.
//
// Positions are dialog units, turned into pixels much as the system turns them: a horizontal
// unit is a quarter of the template font's average character width (the 52 Latin letters'
// width over 52, kept exact where the system rounds it to whole pixels), a vertical unit an
// eighth of its height, both measured through platform/Fonts on the face that stands in for the
// template's ("MS Sans Serif" 8). The controls get that face too, so their texts fit as they
// did. BaseUnitX is the rounded unit the system reports, for layouts made by hand. Each control's
// object name is its id in decimal
// ("8048"); statics without an id get none. Buttons 1 and 2 accept and reject the dialog, as
// the system's dialogs answer IDOK and IDCANCEL; the template order is the tab order. register's
// dialogs are built here too, with their own icon.

#include "resources/DialogTemplateData.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>

class QDialog;
class QPixmap;

class QtDialogBuilder {
public:
    // Makes the pixmap of an icon control from the id its text names.
    using IconLoader = QPixmap (*)(int id);

    explicit QtDialogBuilder(const resources::DialogTemplate &dialog,
                             IconLoader iconLoader = &QtDialogBuilder::LoadIcon);

    const QFont &Font() const { return font_; }
    int BaseUnitX() const { return baseX_; }
    int BaseUnitY() const { return baseY_; }

    // Dialog units to pixels (MapDialogRect).
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    // The rectangle a control takes when shown: a drop-down list's template height is its open
    // list's, the closed box is one line (12 units) high.
    QRect ItemRect(const resources::DialogItem &item) const;
    // The client size in pixels.
    QSize DialogSize() const;

    // Makes every control as a child of `parent`, which gets the font and the template's size
    // as its minimum, and answers them by id (statics without one left out). Radio buttons form
    // one exclusive group from a control marked as a group's first up to the next such
    // control; a label's mnemonic moves the focus to the control after it.
    std::map<int, QWidget *> BuildControls(QWidget *parent) const;
    // BuildControls, and gives `dialog` the caption, the modal frame and the fixed size; buttons
    // 1 and 2 accept and reject it.
    std::map<int, QWidget *> Build(QDialog *dialog) const;

    // Puts `replacement` in the place of a control: its geometry, id (object name), visibility,
    // enabled state, tab order and label, then deletes the control. A class of the program so
    // takes over a control of a template, as the system's subclassing did.
    static void ReplaceControl(QWidget *control, QWidget *replacement);

    // The program's icon resource `id` ("#1000"); a null pixmap when there is none.
    static QPixmap LoadIcon(int id);

    // The child control of `dialog` with `id`, or null.
    template <typename T> static T *Control(const QWidget *dialog, int id) {
        return dialog->findChild<T *>(QString::number(id));
    }

private:
    const resources::DialogTemplate &dialog_;
    IconLoader iconLoader_;
    QFont font_;
    int baseX_ = 0;
    // The width of the 52 letters in the face: 52 average characters.
    int lettersWidth_ = 0;
    int baseY_ = 0;
};
