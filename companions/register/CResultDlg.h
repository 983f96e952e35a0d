#pragma once
// The box that tells the outcome of a modem send: the message in a read-only, multi-line field
// (control 1104) and OK, captioned with the application's title.

#include <QDialog>

#include <string>

class QPlainTextEdit;

class CResultDlg final : public QDialog {
public:
    static constexpr int kTemplateId = 132;
    static constexpr int kMessageControl = 1104;

    explicit CResultDlg(const std::string &message);

    // Runs the box until OK; answers the dialog's result.
    int DoModal() { return exec(); }

    std::string MessageText() const;

private:
    QPlainTextEdit *message_ = nullptr;
};
