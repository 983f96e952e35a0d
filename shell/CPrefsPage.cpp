/*
 * Shows the adult options' preferences and writes them back, moving values between two stores, the
 * page's fields and the controls. DoDataExchange carries both directions: a load goes from store
 * to field to control, a store goes the other way and ends by saving the start-up settings. The
 * sliders stand outside the field exchange, because they are set up only in OnInitDialog, after
 * the base has already run the first load. The challenge folder also goes its own way: OnSetFolder
 * stores it as soon as it is chosen.
 */
#include "shell/CPrefsPage.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XSysInfo.h"
#include "platform/MulDiv.h"
#include "resources/GameDialogs.h"
#include "resources/StringTable.h"
#include "shell/CScanOptions.h"
#include "shell/CWPrefs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// Made at the first call and shared by every page. It is returned by reference so that
// SetFolderChooser can replace it in place.
CPrefsPage::FolderChooser &Chooser() {
    static CPrefsPage::FolderChooser chooser = [](QWidget *parent, const QString &title,
                                                  const QString &start, QString *chosen) {
        const QString folder = QFileDialog::getExistingDirectory(parent, title, start);
        // Qt reports a cancelled dialog as an empty path; `chosen` is then left untouched.
        if (folder.isEmpty()) {
            return false;
        }
        *chosen = folder;
        return true;
    };
    return chooser;
}

const resources::DialogTemplate &PageTemplate() {
    return *resources::FindGameDialog(resources::kPrefsPageDialog);
}

} // namespace

CPrefsPage::CPrefsPage(CWPrefs *wprefs)
    : CPropertyPage(PageTemplate()), wprefs_(wprefs), adultPrefs_(std::make_unique<CAdultPrefs>()) {
    volumeSlider_.SetParentSink([this](uint32_t message, int32_t) { OnSliderMessage(message); });
    gammaSlider_.SetParentSink([this](uint32_t message, int32_t) { OnSliderMessage(message); });
    // The base constructor has already built the template's controls, so they can be looked up
    // here, long before OnInitDialog.
    if (auto *set = Control<QAbstractButton>(kSetFolder)) {
        QObject::connect(set, &QAbstractButton::clicked, this, [this] { OnSetFolder(); });
    }
    if (auto *folder = Control<QLabel>(kFolderText)) {
        // A path is one line, however long.
        folder->setWordWrap(false);
    }
}

CPrefsPage::~CPrefsPage() = default;

// MulDiv rounds to the nearest step: 43 gives 3.01, so 3. A volume between the steps moves when it
// is stored again: 50 gives 3.5, so position 4, which PositionToVolume turns into 57.
int32_t CPrefsPage::VolumeToPosition(int32_t volume) {
    return MulDiv(volume, 7, 100);
}

int32_t CPrefsPage::PositionToVolume(int32_t position) {
    return MulDiv(position, 100, 7);
}

int32_t CPrefsPage::GammaToPosition(double gamma) {
    // NaN fails both tests below, so it is caught here.
    if (!(gamma >= 0.5 && gamma <= 2.5)) {
        // Position 8 is 0.5 + 8 * 0.1 = 1.3.
        return 8;
    }
    // Rounded, not truncated, because a step can land just below a whole number: 0.6 - 0.5 is
    // slightly less than 0.1 in binary, and truncating would turn position 1 into 0.
    return static_cast<int32_t>(std::lround((gamma - 0.5) * 10.0));
}

double CPrefsPage::PositionToGamma(int32_t position) {
    if (position < 0 || position > 20) {
        return CAdultPrefs::kDefaultGamma;
    }
    return 0.5 + position * 0.1;
}

// Climbs one parent at a time until a directory is found. With the error_code overload, a folder
// that cannot be examined counts as missing instead of throwing.
QString CPrefsPage::NearestExistingFolder(const QString &folder) {
    std::filesystem::path path(folder.toStdString());
    std::error_code error;
    while (!path.empty()) {
        if (std::filesystem::is_directory(path, error)) {
            return QString::fromStdString(path.string());
        }
        std::filesystem::path parent = path.parent_path();
        // A root is its own parent, so without this test a root that is not a directory would loop
        // forever. A relative path ends by becoming empty instead.
        if (parent == path) {
            break;
        }
        path = std::move(parent);
    }
    return QString();
}

// The old chooser is moved out before the new one goes in, so the caller can put it back later. An
// empty chooser is allowed and makes "Set..." do nothing.
CPrefsPage::FolderChooser CPrefsPage::SetFolderChooser(FolderChooser chooser) {
    FolderChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

// The base call comes first and loads the check boxes and radio buttons; the sliders are then
// initialised and given their positions at the end.
bool CPrefsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    volumeSlider_.Init(kVolumeSlider, this, 0, 7, 0, 1, 1);
    volumeSlider_.SetBorder(0);
    gammaSlider_.Init(kGammaSlider, this, 0, 20, 0, 4, 0);
    gammaSlider_.SetBorder(0);
    // The baseline that the store compares with, so that an unchanged volume mode is not written.
    lastUseSystemVolume_ = wprefs_->GetUseSystemVolume();
    // On Win32s the resolution switch stays visible but disabled, while the recording controls
    // disappear. Both check boxes still take part in the exchange, so their loaded values are what
    // gets stored.
    if (XSysInfo().IsWin32s()) {
        if (QWidget *resolution = Control<QWidget>(kResolutionSwitch)) {
            resolution->setEnabled(false);
        }
        for (const int id : {kAllowRecording, kRecordingIcon, kRecordingGroup}) {
            if (QWidget *control = Control<QWidget>(id)) {
                control->hide();
            }
        }
    }
    ShowFolder();
    // The sliders exist only now: load them as every later activation does.
    volumeSlider_.SetPos(VolumeToPosition(wprefs_->GetVolume()), 1);
    gammaSlider_.SetPos(GammaToPosition(adultPrefs_->GetGamma()), 1);
    return true;
}

void CPrefsPage::ShowFolder() {
    if (auto *text = Control<QLabel>(kFolderText)) {
        // A path too long for its line loses its middle, so both the root and the folder's own
        // name still show; the tip holds it whole.
        const QString path = QString::fromUtf8(adultPrefs_->GetChallengeFolder().GetPath().CStr());
        text->setText(
            text->fontMetrics().elidedText(path, Qt::ElideMiddle, text->contentsRect().width()));
        text->setToolTip(path);
    }
}

void CPrefsPage::DoDataExchange(bool saveAndValidate) {
    if (!saveAndValidate) {
        allowRecording_ = adultPrefs_->GetAllowRecording();
        allowSaving_ = adultPrefs_->GetAllowSaving();
        enablePrinting_ = adultPrefs_->GetEnablePrinting();
        resolutionSwitch_ = wprefs_->GetResolutionSwitcher();
        enableToolTips_ = adultPrefs_->GetEnableToolTips();
        volumeChoice_ = wprefs_->GetUseSystemVolume() != 0 ? 0 : 1;
        // False during the first load, which the base OnInitDialog runs before the sliders are
        // initialised. Later activations pass and refresh both positions.
        if (volumeSlider_.parentWidget() == this) {
            volumeSlider_.SetPos(VolumeToPosition(wprefs_->GetVolume()), 1);
            gammaSlider_.SetPos(GammaToPosition(adultPrefs_->GetGamma()), 1);
        }
    }
    DDX_Check(saveAndValidate, kAllowRecording, allowRecording_);
    DDX_Check(saveAndValidate, kAllowSaving, allowSaving_);
    DDX_Check(saveAndValidate, kResolutionSwitch, resolutionSwitch_);
    DDX_Radio(saveAndValidate, kUseSystemVolume, volumeChoice_);
    DDX_Check(saveAndValidate, kEnablePrinting, enablePrinting_);
    DDX_Check(saveAndValidate, kEnableToolTips, enableToolTips_);
    if (!saveAndValidate) {
        return;
    }
    adultPrefs_->SetAllowRecording(allowRecording_);
    adultPrefs_->SetAllowSaving(allowSaving_);
    adultPrefs_->SetEnablePrinting(enablePrinting_);
    wprefs_->SetResolutionSwitcher(resolutionSwitch_);
    adultPrefs_->SetEnableToolTips(enableToolTips_);
    // Button 0 is "Use System Volume". Any other index, even the -1 of a group with nothing
    // checked, counts as the user's own volume.
    const int32_t useSystemVolume = volumeChoice_ == 0 ? 1 : 0;
    if (useSystemVolume != lastUseSystemVolume_) {
        wprefs_->SetUseSystemVolume(useSystemVolume);
        lastUseSystemVolume_ = useSystemVolume;
    }
    // The slider's volume is kept only in user mode; under the system volume its position is
    // ignored and the stored volume stays as it was.
    if (useSystemVolume == 0) {
        wprefs_->SetVolume(PositionToVolume(volumeSlider_.GetPos()));
    }
    // Storing snaps the gamma to a tenth: 1.34 was shown at position 8 and goes back as 1.3.
    adultPrefs_->SetGamma(PositionToGamma(gammaSlider_.GetPos()));
    // Must follow every setter of the start-up settings above, or the later changes would miss
    // this save.
    wprefs_->Save();
}

// Both sliders report here and the message does not say which one sent it, so the message kind
// alone decides which radio button is chosen.
void CPrefsPage::OnSliderMessage(uint32_t message) {
    auto *system = Control<QRadioButton>(kUseSystemVolume);
    auto *user = Control<QRadioButton>(kUserVolume);
    if (system == nullptr || user == nullptr) {
        return;
    }
    if (message == kPositionMessage) {
        user->setChecked(true);
    } else if (message == kUpDownMessage) {
        system->setFocus(Qt::OtherFocusReason);
        system->setChecked(true);
    }
}

void CPrefsPage::OnSetFolder() {
    const QString stored = QString::fromUtf8(adultPrefs_->GetChallengeFolder().GetPath().CStr());
    const char *title = resources::FindString(kChooserTitle);
    QString chosen;
    // The chooser is tested before the call because calling an empty std::function throws. The
    // title falls back to an empty text when the string is not found.
    if (!Chooser() || !Chooser()(this, QString::fromUtf8(title != nullptr ? title : ""),
                                 NearestExistingFolder(stored), &chosen)) {
        return;
    }
    if (chosen.isEmpty()) {
        return;
    }
    // Stored at once, without waiting for DoDataExchange, so the label has to be refreshed here as
    // well.
    adultPrefs_->SetChallengeFolder(XDirSpec(XString(chosen.toUtf8().constData())));
    ShowFolder();
}

// The dialog borrows this page's own store object and runs modally, so the store outlives it.
void CPrefsPage::OnScanOptions() {
    CScanOptions options(this, adultPrefs_.get());
    options.DoModal();
}
