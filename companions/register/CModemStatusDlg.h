#pragma once
// The small window that stays up while a registration is sent by modem ("Modem Transmission
// Status"): a line of advice, the service's status text (control 1112, refreshed by the sender's
// status timer) and Cancel, which asks the service to stop. It has no system menu, so Cancel
// (or Esc) is the one way to end the send early; the send itself closes the window.

#include <QDialog>

#include <string>

class QLineEdit;

class CModemStatusDlg final : public QDialog {
public:
    static constexpr int kTemplateId = 131;
    static constexpr int kStatusControl = 1112;

    // The object only; its window is shown by Create.
    CModemStatusDlg();

    // Shows the window, modeless and centred on the screen.
    void Create();

    // Puts `text` into control 1112.
    void SetStatusControlText(const std::string &text);
    // Takes the controls' values into the members (the status text).
    void UpdateData();
    const std::string &Status() const { return status_; }

    // Cancel: asks the modem service to stop, then closes the window.
    void OnCancel();
    void reject() override { OnCancel(); }

private:
    QLineEdit *statusEdit_ = nullptr;
    std::string status_;
};
