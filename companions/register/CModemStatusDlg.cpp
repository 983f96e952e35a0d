/*
 * Lays out a small modeless status window in dialog units and passes its Cancel on to the modem
 * service. The constructor builds the controls, and Create places and shows the window. Status
 * text goes into the edit box first, so UpdateData has to run before Status returns it. The button
 * and the dialog's own reject both end in OnCancel.
 */
#include "companions/register/CModemStatusDlg.h"

#include "companions/register/RegDialogUnits.h"
#include "platform/ModemRegistration.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kWidthDu = 208;
constexpr int kHeightDu = 79;

} // namespace

CModemStatusDlg::CModemStatusDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle("Modem Transmission Status");
    setFixedSize(reg::DialogUnitRect(*this, 0, 0, kWidthDu, kHeightDu).size());

    auto *icon = new QLabel(this);
    icon->setObjectName("124");
    icon->setGeometry(reg::DialogUnitRect(*this, 7, 7, 21, 20));
    icon->setPixmap(QApplication::windowIcon().pixmap(icon->size()));

    auto *advice = new QLabel("This transmission may take just over one minute.", this);
    advice->setGeometry(reg::DialogUnitRect(*this, 36, 9, 165, 10));
    auto *label = new QLabel("Status:", this);
    label->setGeometry(reg::DialogUnitRect(*this, 36, 30, 30, 10));

    statusEdit_ = new QLineEdit(this);
    statusEdit_->setObjectName(QString::number(kStatusControl));
    statusEdit_->setReadOnly(true);
    statusEdit_->setGeometry(reg::DialogUnitRect(*this, 68, 28, 133, 13));

    auto *cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("2");
    // Enter presses the default button, so it cancels the send just as a click does.
    cancel->setDefault(true);
    cancel->setGeometry(reg::DialogUnitRect(*this, 79, 55, 50, 14));
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CModemStatusDlg::Create() {
    // The constructor has already fixed the size, so the centring works before the first show.
    // Without a primary screen the window system picks the place.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void CModemStatusDlg::SetStatusControlText(const std::string &text) {
    statusEdit_->setText(QString::fromStdString(text));
}

void CModemStatusDlg::UpdateData() {
    status_ = statusEdit_->text().toStdString();
}

void CModemStatusDlg::OnCancel() {
    platform::GetModemRegistration().Stop();
    // The call names QDialog because this class's reject calls OnCancel, and an unqualified call
    // would recurse without end.
    QDialog::reject();
}
