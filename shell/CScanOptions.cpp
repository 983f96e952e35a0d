#include "shell/CScanOptions.h"

#include "framework/core/CAdultPrefs.h"
#include "resources/GameDialogs.h"
#include "shell/DialogTemplate.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>

CScanOptions::CScanOptions(QWidget *parent, CAdultPrefs *prefs) : QDialog(parent), prefs_(prefs) {
    const DialogTemplate layout(*resources::FindGameDialog(resources::kScanOptionsDialog));
    layout.Build(this);
    progressionChoice_ = prefs_->GetAutoProgression() != 0 ? 0 : 1;
    if (auto *button = DialogTemplate::Control<QRadioButton>(
            this, progressionChoice_ == 0 ? kAutomatic : kSwitchActivated)) {
        button->setChecked(true);
    }
    rateSlider_.Init(kRateSlider, this, 0, 7, 0, 1, 1);
    rateSlider_.SetPos(prefs_->GetScanRate(), 1);
}

CScanOptions::~CScanOptions() = default;

void CScanOptions::accept() {
    auto *automatic = DialogTemplate::Control<QRadioButton>(this, kAutomatic);
    auto *switched = DialogTemplate::Control<QRadioButton>(this, kSwitchActivated);
    if (automatic != nullptr && automatic->isChecked()) {
        progressionChoice_ = 0;
    } else if (switched != nullptr && switched->isChecked()) {
        progressionChoice_ = 1;
    } else {
        progressionChoice_ = -1;
    }
    prefs_->SetAutoProgression(progressionChoice_ == 0 ? 1 : 0);
    prefs_->SetScanRate(static_cast<int16_t>(rateSlider_.GetPos()));
    QDialog::accept();
}
