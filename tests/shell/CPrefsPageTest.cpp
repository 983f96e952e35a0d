// The adult options' preferences page offscreen, over settings in a temporary folder: the
// volume and gamma conversions as they show and store, the volume mode written only when it
// changes, the sliders' messages, the folder chooser and the single-switch options.

#include "shell/CPrefsPage.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XPrefs.h"
#include "shell/CScanOptions.h"
#include "shell/CWPrefs.h"
#include "tests/shell/AdultOptionsTestSupport.h"
#include "tests/support/FakeSystemProbe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Reads the gamma as its stored text, so a change of format shows as well as a change of number.
// The fallback "none" cannot be mistaken for a gamma. The text is copied into the result before
// the temporary string it points into is gone.
std::string GammaText() {
    return GetAppPrefs()
        .GetStringPref(CAdultPrefs::kSection, CAdultPrefs::kGammaKey, XString("none"))
        .CStr();
}

// Stands in for the user and the folder dialog: tests change the controls of a page made by Shown,
// call UpdateData(true) to move them into the settings, then read the settings back. The replaced
// chooser notes what it was asked and answers from chooserAnswer_, so no dialog opens.
class PrefsPageTest : public testsupport::AdultOptionsTest {
protected:
    void SetUp() override {
        testsupport::AdultOptionsTest::SetUp();
        // The chooser is shared by all pages and this one captures the fixture, so the previous
        // one is kept and put back in TearDown, before the fixture is destroyed.
        previousChooser_ = CPrefsPage::SetFolderChooser(
            [this](QWidget *, const QString &title, const QString &start, QString *chosen) {
                chooserTitle_ = title;
                chooserStart_ = start;
                // Counted before the answer is looked at, so a cancelled run counts too.
                ++chooserRuns_;
                // An empty answer plays the cancelled dialog: false, with the caller's string left
                // as it was.
                if (chooserAnswer_.isEmpty()) {
                    return false;
                }
                *chosen = chooserAnswer_;
                return true;
            });
    }
    void TearDown() override {
        // The page goes first, as it was given a plain pointer to the settings that the base
        // fixture looks after.
        page_.reset();
        CPrefsPage::SetFolderChooser(previousChooser_);
        testsupport::AdultOptionsTest::TearDown();
    }

    // A page shown for the first time.
    CPrefsPage &Shown() {
        // Calling this again replaces the page, which tests in a loop use to load afresh. The new
        // page is built before the old one is destroyed, and control pointers taken from the old
        // one are no longer valid.
        page_ = std::make_unique<CPrefsPage>(wprefs_.get());
        page_->OnSetActive();
        return *page_;
    }
    template <typename T> T *Control(int id) { return page_->Control<T>(id); }
    void Key(QWidget *target, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    std::unique_ptr<CPrefsPage> page_;
    CPrefsPage::FolderChooser previousChooser_;
    QString chooserTitle_;
    QString chooserStart_;
    QString chooserAnswer_;
    int chooserRuns_ = 0;
};

TEST_F(PrefsPageTest, VolumesAndGammasConvertBothWays) {
    // These are the eight slider places, sevenths of 100 rounded to whole numbers: place 2 is
    // 28.57, so 29. Just these volumes survive the way there and back. A volume between them moves
    // to a place, as 50 does: 3.5 sevenths goes up to 4, which reads back as 57.
    for (const int32_t volume : {0, 14, 29, 43, 57, 71, 86, 100}) {
        EXPECT_EQ(CPrefsPage::PositionToVolume(CPrefsPage::VolumeToPosition(volume)), volume);
    }
    EXPECT_EQ(CPrefsPage::VolumeToPosition(50), 4);
    EXPECT_EQ(CPrefsPage::PositionToVolume(4), 57);
    // The 21 places run from 0.5 to 2.5 in tenths, so place 8 is 0.5 + 0.8 = 1.3. Tenths are not
    // exact in binary, so the way back has to land on the right place despite small errors.
    for (int32_t position = 0; position <= 20; ++position) {
        EXPECT_EQ(CPrefsPage::GammaToPosition(CPrefsPage::PositionToGamma(position)), position);
    }
    const struct {
        double gamma;
        int32_t position;
    } gammas[] = {{0.0, 8}, {0.49, 8}, {2.51, 8}, {3.0, 8}, {0.5, 0}, {2.5, 20}, {1.3, 8}};
    // A gamma outside the scale goes to place 8 and not to the nearer end: 2.51 gives 8, though
    // 2.5 gives 20. Places outside 0 to 20 likewise give 1.3.
    for (const auto &c : gammas) {
        EXPECT_EQ(CPrefsPage::GammaToPosition(c.gamma), c.position) << c.gamma;
    }
    EXPECT_DOUBLE_EQ(CPrefsPage::PositionToGamma(-1), 1.3);
    EXPECT_DOUBLE_EQ(CPrefsPage::PositionToGamma(21), 1.3);
}

TEST_F(PrefsPageTest, StoredVolumeShowsAsItsPositionAndStoresBackOnlyForUserVolume) {
    wprefs_->SetUseSystemVolume(1);
    wprefs_->SetVolume(50);
    Shown();
    EXPECT_EQ(page_->GetVolumeSlider().GetPos(), 4);
    EXPECT_TRUE(Control<QRadioButton>(CPrefsPage::kUseSystemVolume)->isChecked());
    // Passing true moves the controls into the settings. The slider stands at 4, which would be
    // 57, so an unchanged 50 shows that the level was left out.
    page_->UpdateData(true);
    EXPECT_EQ(wprefs_->GetVolume(), 50); // the system's volume: the level stays

    Control<QRadioButton>(CPrefsPage::kUserVolume)->setChecked(true);
    page_->UpdateData(true);
    EXPECT_EQ(wprefs_->GetUseSystemVolume(), 0);
    // The slider was never moved, yet 50 becomes 57, because the level is stored from the slider's
    // place.
    EXPECT_EQ(wprefs_->GetVolume(), 57);
}

TEST_F(PrefsPageTest, UseSystemVolumeIsWrittenOnlyWhenTheChoiceChanges) {
    wprefs_->SetUseSystemVolume(1);
    Shown();
    Control<QRadioButton>(CPrefsPage::kUserVolume)->setChecked(true);
    // This store also becomes the choice that the page compares with next time.
    page_->UpdateData(true);
    EXPECT_EQ(wprefs_->GetUseSystemVolume(), 0);
    // Someone else turns it back; storing the unchanged page does not write it again.
    wprefs_->SetUseSystemVolume(1);
    // The page still says user volume, as it did at its last store, so it sees no change and the
    // outside setting stands.
    page_->UpdateData(true);
    EXPECT_EQ(wprefs_->GetUseSystemVolume(), 1);
}

TEST_F(PrefsPageTest, StoredGammaShowsAndStoresBackWithinTheScale) {
    // Text that is no number, or a number off the scale, shows at place 8. Storing then replaces
    // it even though the user touched nothing: "3" becomes "1.3".
    const struct {
        const char *stored;
        int32_t position;
        const char *storedBack;
    } cases[] = {{"0.6", 1, "0.6"}, {"3", 8, "1.3"},    {"abc", 8, "1.3"},
                 {"", 8, "1.3"},    {"2.5", 20, "2.5"}, {"0.5", 0, "0.5"}};
    for (const auto &c : cases) {
        GetAppPrefs().SetStringPref(CAdultPrefs::kSection, CAdultPrefs::kGammaKey,
                                    XString(c.stored));
        // A new page for each case, because the stored text is read when the page becomes active.
        Shown();
        EXPECT_EQ(page_->GetGammaSlider().GetPos(), c.position) << c.stored;
        page_->UpdateData(true);
        EXPECT_EQ(GammaText(), c.storedBack) << c.stored;
    }
}

TEST_F(PrefsPageTest, FlagsLoadIntoTheBoxesAndStoreBack) {
    // Made before the page and read again after it has stored, so these checks rely on the values
    // going through the shared application preferences and not through a copy in this object.
    CAdultPrefs prefs;
    prefs.SetAllowRecording(0);
    prefs.SetAllowSaving(1);
    prefs.SetEnablePrinting(0);
    prefs.SetEnableToolTips(1);
    wprefs_->SetResolutionSwitcher(1);
    Shown();
    EXPECT_FALSE(Control<QCheckBox>(CPrefsPage::kAllowRecording)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(CPrefsPage::kAllowSaving)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(CPrefsPage::kEnablePrinting)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(CPrefsPage::kEnableToolTips)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(CPrefsPage::kResolutionSwitch)->isChecked());

    for (const int id :
         {CPrefsPage::kAllowRecording, CPrefsPage::kAllowSaving, CPrefsPage::kEnablePrinting,
          CPrefsPage::kEnableToolTips, CPrefsPage::kResolutionSwitch}) {
        // Turning every box over means each flag has to change, so one that is not stored back
        // cannot pass by chance.
        Control<QCheckBox>(id)->toggle();
    }
    page_->UpdateData(true);
    EXPECT_EQ(prefs.GetAllowRecording(), 1);
    EXPECT_EQ(prefs.GetAllowSaving(), 0);
    EXPECT_EQ(prefs.GetEnablePrinting(), 1);
    EXPECT_EQ(prefs.GetEnableToolTips(), 0);
    EXPECT_EQ(wprefs_->GetResolutionSwitcher(), 0);
    // Written to the store, not only kept.
    CWPrefs reread(XString(GameFolder().c_str()));
    // Defaults first, then the stored settings over them, so that nothing comes from the object
    // the page was using.
    reread.SetDefaults();
    reread.Load();
    EXPECT_EQ(reread.GetResolutionSwitcher(), 0);
}

TEST_F(PrefsPageTest, SliderMessagesChooseTheVolumeMode) {
    wprefs_->SetUseSystemVolume(1);
    wprefs_->SetVolume(50);
    Shown();
    auto *system = Control<QRadioButton>(CPrefsPage::kUseSystemVolume);
    auto *user = Control<QRadioButton>(CPrefsPage::kUserVolume);
    ASSERT_TRUE(system->isChecked());
    // A change on the volume slider chooses "User Volume".
    Key(&page_->GetVolumeSlider(), Qt::Key_Right);
    EXPECT_TRUE(user->isChecked());
    EXPECT_FALSE(system->isChecked());
    // Up in a slider chooses "Use System Volume" and focuses it.
    page_->show();
    // The focus starts on the gamma slider so that its move to the radio button can be seen.
    page_->GetGammaSlider().setFocus();
    // Up works from either slider, even this one, which has nothing to do with the volume.
    Key(&page_->GetGammaSlider(), Qt::Key_Up);
    EXPECT_TRUE(system->isChecked());
    // The page's focus (the window's, once it is active).
    EXPECT_EQ(page_->focusWidget(), system);
    // The gamma slider does not report its changes.
    Key(&page_->GetGammaSlider(), Qt::Key_Right);
    EXPECT_TRUE(system->isChecked());
}

TEST_F(PrefsPageTest, ChooserStoresTheFolderAsReturnedAndCancelChangesNothing) {
    const std::filesystem::path kids = tempDir_.Path() / "kids";
    std::filesystem::create_directories(kids);
    CAdultPrefs prefs;
    // An existing folder is stored first, so the chooser should open in it directly.
    prefs.SetChallengeFolder(XDirSpec(XString(kids.c_str())));
    Shown();
    // The tip holds the path whole: the line may show it shortened, by as much as the temporary
    // folder is long.
    auto *text = Control<QLabel>(CPrefsPage::kFolderText);
    EXPECT_EQ(text->toolTip().toStdString(), kids.string());

    chooserAnswer_ = QString::fromStdString(tempDir_.Path().string());
    // The chosen folder is stored and shown at once, with no UpdateData needed.
    page_->OnSetFolder();
    EXPECT_EQ(chooserTitle_, "Choose a Challenge Folder");
    EXPECT_EQ(chooserStart_.toStdString(), kids.string());
    EXPECT_EQ(std::string(prefs.GetChallengeFolder().GetPath().CStr()), tempDir_.Path().string());
    EXPECT_EQ(text->toolTip().toStdString(), tempDir_.Path().string());

    // The root is a path that ends in its own separator, and it must come through unchanged.
    chooserAnswer_ = "/";
    page_->OnSetFolder();
    EXPECT_EQ(std::string(prefs.GetChallengeFolder().GetPath().CStr()), "/");
    EXPECT_EQ(text->text(), "/");

    chooserAnswer_.clear();
    page_->OnSetFolder();
    // The third run did reach the chooser, so the unchanged folder comes from the cancelled answer
    // and not from a skipped call.
    EXPECT_EQ(chooserRuns_, 3);
    EXPECT_EQ(std::string(prefs.GetChallengeFolder().GetPath().CStr()), "/");
    EXPECT_EQ(text->text(), "/");
}

TEST_F(PrefsPageTest, AMissingOrOverlongFolderShowsAndTheChooserStartsAboveIt) {
    std::string longPath = tempDir_.Path().string();
    // Each round adds five characters of folders that do not exist, so the nearest existing one
    // above them all is the temporary folder.
    while (longPath.size() < 300) {
        longPath.append("/gone");
    }
    // Short whatever the temporary folder's length, so the line shows it whole; the chooser
    // starts at the root above it.
    const std::string missing = "/no-such-harrow/folder";
    // The search for a starting folder climbs from the missing path to the first parent that
    // exists. If this one existed, the chooser would start there and not at the root.
    ASSERT_FALSE(std::filesystem::exists("/no-such-harrow"));
    for (const std::string &stored : {missing, longPath}) {
        CAdultPrefs().SetChallengeFolder(XDirSpec(XString(stored.c_str())));
        Shown();
        // The line shows what fits, the path's two ends round "…" when that is not all of it,
        // and its tip the whole path.
        auto *text = Control<QLabel>(CPrefsPage::kFolderText);
        const QString shown = text->text();
        // Measured with the label's own font, because how much of a path fits depends on it.
        EXPECT_LE(text->fontMetrics().horizontalAdvance(shown), text->contentsRect().width())
            << shown.toStdString();
        EXPECT_EQ(text->toolTip().toStdString(), stored);
        if (stored == longPath) {
            const qsizetype cut = shown.indexOf(QChar(0x2026));
            // Fails both when there is no ellipsis, where indexOf gives -1, and when nothing of
            // the path's start is left before it.
            ASSERT_GT(cut, 0) << shown.toStdString();
            // The text on each side of the ellipsis has to be an unaltered end of the stored path.
            EXPECT_TRUE(QString::fromStdString(stored).startsWith(shown.left(cut)));
            EXPECT_TRUE(QString::fromStdString(stored).endsWith(shown.mid(cut + 1)));
            EXPECT_TRUE(shown.endsWith("/gone")) << shown.toStdString();
        } else {
            EXPECT_EQ(shown.toStdString(), stored);
        }
        // Cancelling still records where the chooser started, and it lets the check below show
        // that a missing folder stays stored until another is chosen.
        chooserAnswer_.clear();
        page_->OnSetFolder();
        EXPECT_EQ(chooserStart_.toStdString(),
                  stored == missing ? std::string("/") : tempDir_.Path().string());
        EXPECT_EQ(std::string(CAdultPrefs().GetChallengeFolder().GetPath().CStr()), stored);
    }
    EXPECT_EQ(CPrefsPage::NearestExistingFolder(""), "");
}

TEST_F(PrefsPageTest, ScanOptionsStoreOnOkOnly) {
    CAdultPrefs prefs;
    prefs.SetAutoProgression(1);
    prefs.SetScanRate(2);
    Shown();
    {
        // The dialog is used without being run: the controls are set from code, and reject or
        // accept is called directly, so nothing blocks.
        CScanOptions options(page_.get(), &prefs);
        EXPECT_EQ(options.GetRateSlider().GetPos(), 2);
        // Button 8088 goes with automatic progression on. Choosing 8089 and accepting stores 0, as
        // the second part shows.
        EXPECT_TRUE(options.findChild<QRadioButton *>("8088")->isChecked());
        options.findChild<QRadioButton *>("8089")->setChecked(true);
        options.GetRateSlider().SetPos(6, 1);
        options.reject();
    }
    EXPECT_EQ(prefs.GetAutoProgression(), 1);
    EXPECT_EQ(prefs.GetScanRate(), 2);
    {
        // A new dialog loads from the preferences again, so both changes have to be repeated after
        // the first was rejected.
        CScanOptions options(page_.get(), &prefs);
        options.findChild<QRadioButton *>("8089")->setChecked(true);
        options.GetRateSlider().SetPos(6, 1);
        options.accept();
        EXPECT_EQ(options.result(), QDialog::Accepted);
    }
    EXPECT_EQ(prefs.GetAutoProgression(), 0);
    EXPECT_EQ(prefs.GetScanRate(), 6);
}

TEST_F(PrefsPageTest, OnWin32sRecordingIsHiddenAndTheSwitchGreyedButBothStillStored) {
    for (const bool win32s : {false, true}) {
        testsupport::FakeSystemProbe probe;
        if (win32s) {
            probe.AnswerAsWin32s(true);
        }
        // Declared after the probe, so it is destroyed first and the probe outlives its time as
        // the installed one. It also has to be in place before Shown makes the page, which asks
        // about the system.
        const testsupport::ScopedSystemProbe installed(probe);
        // Starts from 0 so that the 1 checked at the end can come only from the page's store.
        CAdultPrefs().SetAllowRecording(0);
        Shown();
        EXPECT_EQ(Control<QWidget>(CPrefsPage::kResolutionSwitch)->isEnabled(), !win32s);
        for (const int id : {CPrefsPage::kAllowRecording, CPrefsPage::kRecordingGroup,
                             CPrefsPage::kRecordingIcon}) {
            EXPECT_EQ(Control<QWidget>(id)->isHidden(), win32s) << id;
        }
        // A hidden box can still be set from code, and UpdateData stores it in the same way on
        // both systems.
        Control<QCheckBox>(CPrefsPage::kAllowRecording)->setChecked(true);
        page_->UpdateData(true);
        EXPECT_EQ(CAdultPrefs().GetAllowRecording(), 1);
    }
}

} // namespace
