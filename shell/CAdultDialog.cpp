/*
 * Builds the tabbed sheet and its button row, then drives the pages: the first show activates one
 * page, and a tab change deactivates the old page before activating the new. The handlers share
 * active_, the index of the live page, which is -1 until the first show. The constructor records
 * the resolution switch and the gamma; Play and Quit compare them with the current values, so the
 * active page has to be stored before the comparison.
 */
#include "shell/CAdultDialog.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/GameDialogs.h"
#include "resources/StringTable.h"
#include "shell/CDlgAbout.h"
#include "shell/CGrowPage.h"
#include "shell/CPrefsPage.h"
#include "shell/CUsersPage.h"
#include "shell/CWPrefs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>

namespace {

struct ButtonLabel {
    int id;
    const char *text;
};

constexpr ButtonLabel kButtons[] = {{CAdultDialog::kPlay, "&Play"},
                                    {CAdultDialog::kAbout, "&About"},
                                    {CAdultDialog::kHelp, "&Help"},
                                    {CAdultDialog::kQuit, "&Quit"}};

// The sheet's margin around the tabs, and the room of the button row, in dialog units.
constexpr int kMargin = 7;
constexpr int kButtonRow = 26;

} // namespace

// `wprefs` must not be null: the constructor reads the resolution switch through it, as
// ShowRestartNotice does later.
CAdultDialog::CAdultDialog(const QString &title, QWidget *parent, int firstPage, CWPrefs *wprefs)
    : QDialog(parent), wprefs_(wprefs), tabs_(new QTabWidget(this)), firstPage_(firstPage) {
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The sheet's font and units are its pages'.
    const QtDialogBuilder units(*resources::FindGameDialog(resources::kPrefsPageDialog));
    setFont(units.Font());
    // The base units have to be set before the first AddPage, which calls Layout and would
    // otherwise measure with the defaults 6 and 13.
    baseX_ = units.BaseUnitX();
    baseY_ = units.BaseUnitY();

    AddPage(new CPrefsPage(wprefs_));
    AddPage(new CGrowPage);
    const XKidTracker *tracker = GetKidTracker();
    AddPage(new CUsersPage(tracker != nullptr ? tracker->GetCurrentUserName() : XString()));

    for (const ButtonLabel &label : kButtons) {
        auto *button = new QPushButton(QString::fromUtf8(label.text), this);
        // The object name carries the id as decimal text, which GetButton searches for.
        button->setObjectName(QString::number(label.id));
        // Without this a focused button would take over as the default from Play.
        button->setAutoDefault(false);
        button->setDefault(label.id == kPlay);
        buttons_.push_back(button);
    }
    connect(GetButton(kPlay), &QPushButton::clicked, this, [this] { OnPlay(); });
    connect(GetButton(kAbout), &QPushButton::clicked, this, [this] { OnAbout(); });
    connect(GetButton(kHelp), &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(GetButton(kQuit), &QPushButton::clicked, this, [this] { OnQuit(); });
    // The Layout calls made by AddPage ran while buttons_ was still empty; this one places the
    // row.
    Layout();

    entryResolutionSwitch_ = wprefs_->GetResolutionSwitcher();
    entryGamma_ = CAdultPrefs().GetGamma();
}

CAdultDialog::~CAdultDialog() = default;

// A page's place in pages_ equals its tab index, which OnTabChanged relies on. Adding the tab also
// makes the page a child within the tab widget, which then deletes it.
void CAdultDialog::AddPage(CPropertyPage *page) {
    pages_.push_back(page);
    tabs_->addTab(page, page->GetTitle());
    Layout();
}

CPropertyPage *CAdultDialog::GetActivePage() const {
    return active_ >= 0 && active_ < GetPageCount() ? pages_[static_cast<size_t>(active_)]
                                                    : nullptr;
}

QPushButton *CAdultDialog::GetButton(int id) const {
    for (QPushButton *button : buttons_) {
        if (button->objectName() == QString::number(id)) {
            return button;
        }
    }
    return nullptr;
}

// Sizes the sheet to the largest page in each direction, so changing tabs never resizes it. Dialog
// units become pixels as units * baseX_ / 4 across and units * baseY_ / 8 down: with bases 6 and
// 13 the margins are 10 and 11 pixels, and a button is 60 by 19.
void CAdultDialog::Layout() {
    QSize page(0, 0);
    for (const CPropertyPage *p : pages_) {
        page = page.expandedTo(p->GetLayout().DialogSize());
    }
    const int margin = kMargin * baseX_ / 4;
    const int marginY = kMargin * baseY_ / 8;
    const QSize tabsSize = tabs_->sizeHint().expandedTo(page);
    tabs_->setGeometry(margin, marginY, tabsSize.width(), tabsSize.height());
    const int width = margin + tabsSize.width() + margin;
    const int height = marginY + tabsSize.height() + kButtonRow * baseY_ / 8;
    setFixedSize(width, height);

    // The button row, as the system placed the sheet's buttons.
    const int h = height * 8 / baseY_;
    // With baseY_ 13 and a height of 400 pixels, h is 246 units and the row's top is (246 - 17) *
    // 13 / 8 = 372.
    QRect rect(baseX_ * 6 / 4, (h - 17) * baseY_ / 8, baseX_ * 40 / 4, baseY_ * 12 / 8);
    for (QPushButton *button : buttons_) {
        button->setGeometry(rect);
        rect.translate(baseX_ * 50 / 4, 0);
    }
}

void CAdultDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The test on active_ lets this run once, so hiding and showing the sheet again keeps the
    // current page.
    if (active_ < 0 && !pages_.empty()) {
        // The first page shown; the others as their tabs are chosen.
        const int first = std::clamp(firstPage_, 0, GetPageCount() - 1);
        tabs_->setCurrentIndex(first);
        active_ = first;
        pages_[static_cast<size_t>(first)]->OnSetActive();
        // Connected only after the first tab is set: an earlier connection could send that change
        // to OnTabChanged while active_ is -1, and the page would be activated twice.
        connect(tabs_, &QTabWidget::currentChanged, this,
                [this](int index) { OnTabChanged(index); });
        KeepOnScreen();
    }
}

void CAdultDialog::OnTabChanged(int index) {
    if (index == active_ || index < 0 || index >= GetPageCount()) {
        return;
    }
    // active_ must still hold the old index here, because GetActivePage reads it.
    if (CPropertyPage *left = GetActivePage()) {
        left->OnKillActive();
    }
    active_ = index;
    pages_[static_cast<size_t>(index)]->OnSetActive();
}

// Each axis is corrected by itself: a frame at (-20, 50) moves to (1, 50).
void CAdultDialog::KeepOnScreen() {
    const QRect frame = frameGeometry();
    if (frame.top() < 1 || frame.left() < 1) {
        move(std::max(1, frame.left()), std::max(1, frame.top()));
    }
}

// Does nothing before the first show, when no page is active.
void CAdultDialog::StoreActivePage() {
    if (CPropertyPage *page = GetActivePage()) {
        page->UpdateData(true);
    }
}

// Compares with the entry values, not with each change made, so a setting altered and then put
// back exactly calls for no notice.
uint32_t CAdultDialog::ShowRestartNotice() {
    const bool resolution = wprefs_->GetResolutionSwitcher() != entryResolutionSwitch_;
    const bool gamma = CAdultPrefs().GetGamma() != entryGamma_;
    const uint32_t notice = resolution && gamma ? kBothNotice
                            : resolution        ? kResolutionNotice
                            : gamma             ? kGammaNotice
                                                : 0;
    if (notice != 0) {
        ShowNotice(notice);
    }
    return notice;
}

void CAdultDialog::ShowNotice(uint32_t stringId) {
    const char *text = resources::FindString(stringId);
    QMessageBox box(QMessageBox::Warning, windowTitle(), QString::fromUtf8(text ? text : ""),
                    QMessageBox::Ok, this);
    // Blocks until the box is dismissed, so the sheet stays up behind the notice and ends only
    // afterwards.
    box.exec();
}

void CAdultDialog::OnPlay() {
    StoreActivePage();
    ShowRestartNotice();
    done(kPlay);
}

void CAdultDialog::OnQuit() {
    StoreActivePage();
    ShowRestartNotice();
    done(kQuit);
}

void CAdultDialog::OnAbout() {
    CDlgAbout about(nullptr);
    about.DoModal();
}

void CAdultDialog::OnHelp() {
    // Not the sheet's: it goes to the host application as a command message, whose help
    // command answers it.
    if (platform::Host *host = platform::GetHost()) {
        // The button's id travels as the wParam; without a host the press has no effect.
        host->PostMessage(platform::WM_COMMAND, kHelp, 0);
    }
}
