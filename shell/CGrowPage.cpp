/*
 * Edits the slide levels and two switches of one child, or applies them to all children at once.
 * DoDataExchange moves data between the chosen child's CUserPrefs, the page's members and the
 * controls, in either direction. A child has the same index in the combo box, the tracker and
 * CUserPrefs. Opening and storing preferences runs inside Guarded, which collects failures for one
 * message box.
 */
#include "shell/CGrowPage.h"

#include "activities/services/problems/ResetProgressForLevel.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/XKidTracker.h"
#include "game/FFarwindApp.h"
#include "resources/AdultPageDialogs.h"
#include "shell/AnsiText.h"
#include "shell/CGrowBar.h"
#include "shell/TopicsDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstring>
#include <exception>

CGrowPage::CGrowPage() : CPropertyPage(*resources::FindAdultPageDialog(resources::kGrowPage)) {
    // Must precede the bars, which take their height from the shared thumb. The page is their Qt
    // parent and so deletes them.
    CGrowBar::SetUpGrowBarPictures(QRect(0, 3, 1, 3), 1022, 1023, 1024);
    for (size_t i = 0; i < bars_.size(); ++i) {
        bars_[i] = new CGrowBar(kTracks[i], 3);
        bars_[i]->setParent(this);
        bars_[i]->hide();
    }
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("Settings For:")) {
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
    }
    settingsFor_ = Control<QComboBox>(kSettingsFor);
    connect(settingsFor_, &QComboBox::currentIndexChanged, this, [this] { OnSelChange(); });
    connect(Control<QPushButton>(kApplyAll), &QPushButton::clicked, this, [this] { OnApplyAll(); });
    for (size_t i = 0; i < kTopicsIds.size(); ++i) {
        // The loop index becomes the Row, so kTopicsIds has to keep the order of Row.
        connect(Control<QPushButton>(kTopicsIds[i]), &QPushButton::clicked, this,
                [this, i] { OnTopics(static_cast<Row>(i)); });
    }
}

CGrowPage::~CGrowPage() = default;

bool CGrowPage::OnInitDialog() {
    // Comes before UpdateData, because DDX_GrowBar passes over a bar that is not initialised.
    for (size_t i = 0; i < bars_.size(); ++i) {
        bars_[i]->Init(kBarIds[i], this, kLevels[i], 1);
    }
    // The children in the tracker's order; the current child chosen.
    const XKidTracker *tracker = GetKidTracker();
    {
        // Filling the box changes its index, which would otherwise run OnSelChange and store the
        // page's values into preferences still open from before.
        const QSignalBlocker quiet(settingsFor_);
        settingsFor_->clear();
        int selected = -1;
        if (tracker != nullptr) {
            const XString current = TrimmedUserName(tracker->GetCurrentUserName());
            for (int32_t i = 0; i < tracker->GetUserCount(); ++i) {
                const XString name = tracker->GetUserName(i);
                settingsFor_->addItem(QStringFromAnsi(name));
                // The first match is kept. With none the index stays -1, no preferences are opened
                // and the page shows its members as they stand.
                if (selected < 0 &&
                    std::strcmp(TrimmedUserName(name).CStr(), current.CStr()) == 0) {
                    selected = i;
                }
            }
        }
        settingsFor_->setCurrentIndex(selected);
        userPrefs_.reset();
        if (selected >= 0) {
            QStringList failed;
            Guarded([&] { userPrefs_ = std::make_unique<CUserPrefs>(selected); },
                    ChildName(selected), failed);
            ShowFailures(failed);
        }
    }
    UpdateData(false);
    // The row is only hidden: its bar still takes part in the exchange, so its level is loaded and
    // stored like the others.
    if (gNonAmericanText != 0) {
        for (const int id : {kRebusIcon, kBarIds[kRebus], kTopicsIds[kRebus]}) {
            if (QWidget *control = Control<QWidget>(id)) {
                control->hide();
            }
        }
    }
    return CPropertyPage::OnInitDialog();
}

void CGrowPage::DDX_GrowBar(bool saveAndValidate, CGrowBar *bar, int32_t &value) {
    if (!bar->IsInitialised()) {
        return;
    }
    if (saveAndValidate) {
        value = bar->GetValue();
    } else {
        bar->SetValue(value, 1, 0);
    }
}

void CGrowPage::DoDataExchange(bool saveAndValidate) {
    // Loading goes from preferences to members to controls, saving the other way. Level 0 is bar
    // value 1, hence the + 1. Without open preferences the members and controls still exchange,
    // but nothing is stored.
    if (!saveAndValidate && userPrefs_ != nullptr) {
        allowAccess_ = userPrefs_->GetAllowGrowSlides();
        rememberProgress_ = userPrefs_->GetRememberProgress();
        slideValues_[kRebus] = userPrefs_->GetRebusLevel() + 1;
        slideValues_[kAirShow] = userPrefs_->GetAirshowLevel() + 1;
        slideValues_[kClueCentral] = userPrefs_->GetClueCentralLevel() + 1;
        slideValues_[kStadium] = userPrefs_->GetStadiumLevel() + 1;
    }
    DDX_Check(saveAndValidate, kAllowAccess, allowAccess_);
    DDX_Check(saveAndValidate, kRememberProgress, rememberProgress_);
    for (size_t i = 0; i < bars_.size(); ++i) {
        DDX_GrowBar(saveAndValidate, bars_[i], slideValues_[i]);
    }
    if (saveAndValidate && userPrefs_ != nullptr) {
        QStringList failed;
        Guarded([&] { StoreValues(*userPrefs_); }, ChildName(settingsFor_->currentIndex()), failed);
        ShowFailures(failed);
    }
}

// Reads the members, so the controls must have been saved into them first. A bar value of 3 is
// stored as level 2. Clue Central has no reset, and a throw leaves the calls after it undone.
void CGrowPage::StoreValues(CUserPrefs &prefs) {
    prefs.SetAllowGrowSlides(allowAccess_);
    prefs.SetRememberProgress(rememberProgress_);
    const auto level = [this](Row row) {
        return static_cast<int16_t>(slideValues_[static_cast<size_t>(row)] - 1);
    };
    // Each level right after its reset, so a store that fails half-way never leaves progress
    // reset under the old level.
    ResetProgressForLevel(level(kRebus), CUserPrefs::kRebus, prefs);
    prefs.SetRebusLevel(level(kRebus));
    ResetProgressForLevel(level(kAirShow), CUserPrefs::kAirShow, prefs);
    prefs.SetAirshowLevel(level(kAirShow));
    prefs.SetClueCentralLevel(level(kClueCentral));
    ResetProgressForLevel(level(kStadium), CUserPrefs::kStadium, prefs);
    prefs.SetStadiumLevel(level(kStadium));
}

bool CGrowPage::Guarded(const std::function<void()> &work, const XString &child,
                        QStringList &failed) {
    // Only std::exception is caught. The two-argument arg() fills both places in one pass, so a
    // "%2" inside a child's name stays as it is.
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        failed << QStringLiteral("\"%1\": %2")
                      .arg(QStringFromAnsi(child), QString::fromLocal8Bit(e.what()));
        return false;
    }
}

void CGrowPage::ShowFailures(const QStringList &failed) {
    if (failed.isEmpty()) {
        return;
    }
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    QStringLiteral("The grow slide settings could not be stored for:\n%1")
                        .arg(failed.join(QChar('\n'))),
                    QMessageBox::Ok, this);
    box.exec();
}

XString CGrowPage::ChildName(int32_t index) const {
    const XKidTracker *tracker = GetKidTracker();
    return tracker != nullptr ? tracker->GetUserName(index) : XString();
}

void CGrowPage::OnSelChange() {
    // Comes first, while userPrefs_ still belongs to the child being left, though the box already
    // shows the new one. After the reset a failed open leaves userPrefs_ null, so later saves
    // store nothing instead of reaching the earlier child.
    UpdateData(true);
    userPrefs_.reset();
    const int selected = settingsFor_->currentIndex();
    QStringList failed;
    if (selected >= 0) {
        Guarded([&] { userPrefs_ = std::make_unique<CUserPrefs>(selected); }, ChildName(selected),
                failed);
    }
    ShowFailures(failed);
    UpdateData(false);
}

void CGrowPage::OnApplyAll() {
    // Brings the controls into the members that StoreValues reads, and stores the chosen child on
    // the way.
    UpdateData(true);
    const XKidTracker *tracker = GetKidTracker();
    QStringList failed;
    for (int32_t i = 0; tracker != nullptr && i < tracker->GetUserCount(); ++i) {
        // Guarded once per child, so a failure with one does not keep the children after it from
        // being stored.
        Guarded(
            [&] {
                CUserPrefs prefs(i);
                StoreValues(prefs);
            },
            ChildName(i), failed);
    }
    ShowFailures(failed);
}

void CGrowPage::OnTopics(Row row) {
    // The row picks both the topic kind and the bar, so the page's tables must share one order.
    TopicsDialog dialog(kTopicKinds[static_cast<size_t>(row)], GetBar(row), this);
    dialog.DoModal();
}
