#pragma once
// MaskedEdit: a one-line edit that drops typed characters it refuses, without a sound: the
// characters given at construction, and any the program's code page cannot hold. Pasted text
// is not filtered; what it brings goes through the checks of whoever takes the text.

#include <QLineEdit>
#include <QString>

class MaskedEdit : public QLineEdit {
public:
    explicit MaskedEdit(const QString &excluded, QWidget *parent = nullptr);

    // True when typing `text` is refused.
    bool Refuses(const QString &text) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QString excluded_;
};
