#pragma once
// CScanOptions: "Single Switch Input Options" (template 1117): the scan rate (0..7) on a slider
// and whether scanning moves on by itself ("Automatic Progression") or at each press of the
// switch. OK stores both in the application store; Cancel stores nothing.

#include "shell/CTrackbar.h"

#include <QDialog>

#include <cstdint>

class CAdultPrefs;

class CScanOptions : public QDialog {
public:
    static constexpr int kRateSlider = 8020;
    static constexpr int kAutomatic = 8088;
    static constexpr int kSwitchActivated = 8089;

    // `prefs` is borrowed from the preferences page.
    CScanOptions(QWidget *parent, CAdultPrefs *prefs);
    ~CScanOptions() override;

    int DoModal() { return exec(); }
    CTrackbar &GetRateSlider() { return rateSlider_; }

    void accept() override;

private:
    CAdultPrefs *prefs_;
    int32_t progressionChoice_ = 0;
    CTrackbar rateSlider_;
};
