/*
 * Shows the scan rate and the progression mode from the borrowed store, and writes them back only
 * in accept, so any other way of closing leaves the store alone. The progression is held as a
 * button index, the reverse of the stored flag: 0 is automatic and is stored as 1.
 */
#include "shell/CScanOptions.h"

#include "framework/core/CAdultPrefs.h"
#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/GameDialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>

CScanOptions::CScanOptions(QWidget *parent, CAdultPrefs *prefs) : QDialog(parent), prefs_(prefs) {
    const QtDialogBuilder layout(*resources::FindGameDialog(resources::kScanOptionsDialog));
    layout.Build(this);
    progressionChoice_ = prefs_->GetAutoProgression() != 0 ? 0 : 1;
    if (auto *button = QtDialogBuilder::Control<QRadioButton>(
            this, progressionChoice_ == 0 ? kAutomatic : kSwitchActivated)) {
        button->setChecked(true);
    }
    rateSlider_.Init(kRateSlider, this, 0, 7, 0, 1, 1);
    rateSlider_.SetPos(prefs_->GetScanRate(), 1);
}

CScanOptions::~CScanOptions() = default;

void CScanOptions::accept() {
    auto *automatic = QtDialogBuilder::Control<QRadioButton>(this, kAutomatic);
    auto *switched = QtDialogBuilder::Control<QRadioButton>(this, kSwitchActivated);
    if (automatic != nullptr && automatic->isChecked()) {
        progressionChoice_ = 0;
    } else if (switched != nullptr && switched->isChecked()) {
        progressionChoice_ = 1;
    } else {
        // Neither button is checked or found; -1 is then stored as 0, the same as
        // switch-activated.
        progressionChoice_ = -1;
    }
    prefs_->SetAutoProgression(progressionChoice_ == 0 ? 1 : 0);
    prefs_->SetScanRate(static_cast<int16_t>(rateSlider_.GetPos()));
    QDialog::accept();
}
