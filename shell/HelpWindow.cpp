#include "shell/HelpWindow.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Room for a page of text at the browser's own font, as a help window had.
constexpr int kWidth = 560;
constexpr int kHeight = 480;

} // namespace

HelpWindow::HelpWindow(QWidget *parent, const char *document)
    : QDialog(parent), browser_(new QTextBrowser(this)) {
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setHtml(QString::fromUtf8(document != nullptr ? document : ""));
    setWindowTitle(browser_->documentTitle());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(kWidth, kHeight);
}
