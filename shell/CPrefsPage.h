#pragma once
// CPrefsPage: the adult options' "Preferences" page (template 1088): the volume mode and level,
// recording, saving, the switch to 640x480, tool tips, printing, the challenge folder and the
// gamma correction.
//
// Recording, saving, printing, tool tips, gamma and the challenge folder live in the
// application store (CAdultPrefs); the volume pair and the resolution switch are start-up
// settings (CWPrefs), which apply the volume at once and are written back on every store.
// "Use System Volume" is written only when the page's choice differs from what it last read
// or wrote, so storing an unchanged page leaves that setting alone.
//
// Two sliders: the volume (0..7, notifying; positions and volumes convert with MulDiv, so the
// volumes 0, 14, 29, 43, 57, 71, 86, 100 are stable) and the gamma (0..20 for 0.5..2.5; an
// unusable gamma shows and stores as 1.3). Moving the volume slider chooses "User Volume"; Up
// or Down in a slider chooses "Use System Volume" and focuses it.
//
// "Set..." picks the challenge folder with the system's folder chooser, started at the stored
// folder or, when that is gone, the nearest folder above it that exists. The folder is stored
// as the chooser returns it (a root stays "/"); a cancelled chooser changes nothing. The folder
// shows on one line, a path too long for it with "…" in its middle, and whole in its tool tip.
//
// The single-switch options (OnScanOptions, command 8071) are offered by no control.

#include "shell/CPropertyPage.h"
#include "shell/CTrackbar.h"

#include <cstdint>
#include <functional>
#include <memory>

class CAdultPrefs;
class CWPrefs;

class CPrefsPage : public CPropertyPage {
public:
    static constexpr int kUseSystemVolume = 8067;
    static constexpr int kUserVolume = 8068;
    static constexpr int kVolumeSlider = 8070;
    static constexpr int kAllowRecording = 8062;
    static constexpr int kAllowSaving = 8066;
    static constexpr int kResolutionSwitch = 8063;
    static constexpr int kEnableToolTips = 8065;
    static constexpr int kEnablePrinting = 8064;
    static constexpr int kFolderText = 8073;
    static constexpr int kSetFolder = 8072;
    static constexpr int kGammaSlider = 8090;
    static constexpr int kRecordingGroup = 8091;
    static constexpr int kRecordingIcon = 8092;
    static constexpr int kScanOptionsCommand = 8071;
    static constexpr uint32_t kChooserTitle = 2001;

    // The folder chooser: true with the chosen folder, false when cancelled.
    using FolderChooser = std::function<bool(QWidget *parent, const QString &title,
                                             const QString &start, QString *chosen)>;

    // `wprefs` are the program's start-up settings (not owned; they outlive the page).
    explicit CPrefsPage(CWPrefs *wprefs);
    ~CPrefsPage() override;

    static int32_t VolumeToPosition(int32_t volume);
    static int32_t PositionToVolume(int32_t position);
    static int32_t GammaToPosition(double gamma);
    static double PositionToGamma(int32_t position);
    // The folder itself when it exists, else the nearest existing folder above it ("" when
    // none).
    static QString NearestExistingFolder(const QString &folder);

    // "Set...".
    void OnSetFolder();
    // Runs the single-switch options modally.
    void OnScanOptions();

    // The chooser every page uses (tests put a fake one in); returns the previous one.
    static FolderChooser SetFolderChooser(FolderChooser chooser);

    CTrackbar &GetVolumeSlider() { return volumeSlider_; }
    CTrackbar &GetGammaSlider() { return gammaSlider_; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;

private:
    void OnSliderMessage(uint32_t message);
    void ShowFolder();

    CWPrefs *wprefs_;
    int32_t allowRecording_ = 0;
    int32_t allowSaving_ = 0;
    int32_t resolutionSwitch_ = 0;
    int32_t volumeChoice_ = 0;
    int32_t enablePrinting_ = 0;
    int32_t enableToolTips_ = 0;
    std::unique_ptr<CAdultPrefs> adultPrefs_;
    CTrackbar volumeSlider_;
    CTrackbar gammaSlider_;
    int32_t lastUseSystemVolume_ = 0;
};
