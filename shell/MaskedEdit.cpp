/*
 * Checks typed keys and input method text against the excluded characters and the code page before
 * QLineEdit sees them. One refused character drops the whole piece of text.
 */
#include "shell/MaskedEdit.h"

#include "shell/AnsiText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QList>

MaskedEdit::MaskedEdit(const QString &excluded, QWidget *parent)
    : QLineEdit(parent), excluded_(excluded) {}

bool MaskedEdit::Refuses(const QString &text) const {
    // Works on whole code points, so a surrogate pair is judged as one character.
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7F) {
            continue; // editing keys, not characters
        }
        if (excluded_.contains(QString::fromUcs4(&c, 1)) || !IsAnsiChar(c)) {
            return true;
        }
    }
    return false;
}

void MaskedEdit::keyPressEvent(QKeyEvent *event) {
    // A paste is a command, not typing.
    if (!event->matches(QKeySequence::Paste) && !event->text().isEmpty() &&
        Refuses(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedEdit::inputMethodEvent(QInputMethodEvent *event) {
    if (Refuses(event->commitString())) {
        // The base still gets an empty event, which clears the composition text without inserting
        // the refused characters.
        QInputMethodEvent empty;
        QLineEdit::inputMethodEvent(&empty);
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}
