/*
 * Builds a fixed-size box in code, placing an icon, a read-only text field and a default OK button
 * by dialog units so that they scale with the dialog's font. The controls are children of the
 * dialog, which deletes them, so message_ is only a borrowed pointer.
 */
#include "companions/register/CResultDlg.h"

#include "companions/register/RegDialogUnits.h"
#include "companions/register/RegisterMessages.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kWidthDu = 171;
constexpr int kHeightDu = 86;

} // namespace

CResultDlg::CResultDlg(const std::string &message) : QDialog(nullptr) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QString::fromUtf8(reg::RegisterString(reg::kStrAppTitle)));
    setFixedSize(reg::DialogUnitRect(*this, 0, 0, kWidthDu, kHeightDu).size());

    auto *icon = new QLabel(this);
    icon->setObjectName("124");
    icon->setGeometry(reg::DialogUnitRect(*this, 7, 7, 21, 20));
    // The geometry has to be set first, because the label's size picks the size of the pixmap.
    icon->setPixmap(QApplication::windowIcon().pixmap(icon->size()));

    message_ = new QPlainTextEdit(this);
    message_->setObjectName(QString::number(kMessageControl));
    message_->setReadOnly(true);
    message_->setGeometry(reg::DialogUnitRect(*this, 34, 7, 130, 52));
    // Passes the length explicitly, so the text is not measured by its terminator.
    message_->setPlainText(QString::fromUtf8(message.data(), static_cast<int>(message.size())));

    auto *ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    ok->setGeometry(reg::DialogUnitRect(*this, 60, 66, 50, 14));
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

std::string CResultDlg::MessageText() const {
    return message_->toPlainText().toStdString();
}
