#pragma once
// The wizard's one-line messages (a required field left empty): template 127, the program's
// icon, the text in static 1063 (which wraps words) and the default button "OK".

#include <QDialog>

#include <string>

class QLabel;

class CMessageDlg : public QDialog {
public:
    static constexpr int kTemplateId = 127;

    explicit CMessageDlg(QWidget *parent = nullptr);

    // Sets the message shown when the dialog runs.
    void SetText(const std::string &text);
    const std::string &Text() const { return text_; }

    // Shows the message and runs the dialog; returns when the purchaser presses OK.
    int DoModal();

private:
    void OnInitDialog();

    std::string text_;
    QLabel *message_ = nullptr;
};
