// The adult options sheet offscreen, over settings in a temporary folder: its buttons and their
// places, the restart notices, pages stored as their tabs are left, the ways out that store
// nothing, and its place on the screen.

#include "shell/CAdultDialog.h"
#include "framework/core/CAdultPrefs.h"
#include "resources/DialogTemplateData.h"
#include "shell/CDlgAbout.h"
#include "shell/CPrefsPage.h"
#include "shell/CWPrefs.h"
#include "tests/shell/AdultOptionsTestSupport.h"
#include "tests/support/QtModal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A page standing for the pages still to come: it counts its loads and stores.
constexpr resources::DialogItem kTestItems[] = {
    {9001, resources::DialogItemKind::CheckBox, "Something", 10, 10, 100, 10},
};
constexpr resources::DialogTemplate kTestPage{9000, "Test Page", "MS Sans Serif", 8,
                                              200,  100,         kTestItems};

class CountingPage : public CPropertyPage {
public:
    CountingPage() : CPropertyPage(kTestPage) {}
    int loads = 0;
    int stores = 0;

protected:
    // True counts as a store and false as a load. The conditional yields the counter itself, so
    // the increment lands on the chosen member.
    void DoDataExchange(bool saveAndValidate) override { ++(saveAndValidate ? stores : loads); }
};

// Records the notices instead of showing them.
class TestSheet : public CAdultDialog {
public:
    using CAdultDialog::CAdultDialog;
    std::vector<uint32_t> notices;

protected:
    void ShowNotice(uint32_t stringId) override { notices.push_back(stringId); }
};

class AdultDialogTest : public testsupport::AdultOptionsTest {
protected:
    // Builds the sheet over the fixture's settings and shows it. A test that needs particular
    // stored values must set them before calling this, because pages read their settings when they
    // are shown.
    std::unique_ptr<TestSheet> Sheet(bool withTestPage = false) {
        auto sheet = std::make_unique<TestSheet>("Brainwick Harrowmere Mysteries", nullptr, 0,
                                                 wprefs_.get());
        if (withTestPage) {
            // Nothing here deletes the page. It is handed to the sheet, so page_ should be used
            // only while the returned sheet is alive.
            page_ = new CountingPage;
            sheet->AddPage(page_);
        }
        sheet->show();
        return sheet;
    }
    // The cast is unchecked and relies on the preferences page being the first one added; a change
    // in page order would make it invalid.
    CPrefsPage &Prefs(CAdultDialog &sheet) { return *static_cast<CPrefsPage *>(sheet.GetPage(0)); }

    CountingPage *page_ = nullptr;
};

TEST_F(AdultDialogTest, ButtonsInOrderWithIdsDefaultAndPlaces) {
    auto sheet = Sheet();
    EXPECT_EQ(sheet->windowTitle(), "Brainwick Harrowmere Mysteries");
    std::vector<std::string> tabs;
    for (int i = 0; i < sheet->GetTabs()->count(); ++i) {
        tabs.push_back(sheet->GetTabs()->tabText(i).toStdString());
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"Preferences", "Grow Slides", "Users"}));
    EXPECT_EQ(sheet->GetActivePage(), sheet->GetPage(0));

    const struct {
        int id;
        const char *text;
    } expected[] = {{1, "&Play"}, {1083, "&About"}, {57668, "&Help"}, {8052, "&Quit"}};
    const std::vector<QPushButton *> &buttons = sheet->GetButtons();
    ASSERT_EQ(buttons.size(), std::size(expected));
    const QtDialogBuilder &units = sheet->GetPage(0)->GetLayout();
    const int bx = units.BaseUnitX();
    const int by = units.BaseUnitY();
    // The sheet's height is turned from pixels into vertical dialog units, because the buttons are
    // placed 17 units up from the bottom edge.
    const int h = sheet->height() * 8 / by;
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->objectName().toInt(), expected[i].id);
        EXPECT_EQ(buttons[i]->text(), expected[i].text);
        EXPECT_EQ(buttons[i]->isDefault(), i == 0);
        EXPECT_TRUE(buttons[i]->isVisible());
        // With bx 6, by 13 and a sheet 325 pixels high, h is 200 and the first button lies at (9,
        // 297), 60 by 19, with the next one 75 further right. The step is rounded down before it
        // is multiplied: at bx 7 it is 87, so the fourth button is offset by 261, not 262. The
        // order of these divisions therefore matters.
        const QRect place(bx * 6 / 4 + static_cast<int>(i) * (bx * 50 / 4), (h - 17) * by / 8,
                          bx * 40 / 4, by * 12 / 8);
        EXPECT_EQ(buttons[i]->geometry(), place) << expected[i].text;
    }
    // Below the tabs, inside the sheet.
    EXPECT_GT(buttons[0]->geometry().top(), sheet->GetTabs()->geometry().bottom());
    EXPECT_LE(buttons[3]->geometry().right(), sheet->width());
    EXPECT_LE(buttons[3]->geometry().bottom(), sheet->height());
}

// Each page is shown at its template's size at least, so no control is cut by the tab frame.
TEST_F(AdultDialogTest, EveryControlLiesInsideItsShownPage) {
    auto sheet = Sheet();
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CPropertyPage *page = sheet->GetPage(i);
        SCOPED_TRACE(page->GetTitle().toStdString());
        sheet->GetTabs()->setCurrentIndex(i);
        // Pending show and layout events are delivered first, so that the visibility and geometry
        // read below belong to the tab just chosen.
        QApplication::processEvents();
        ASSERT_TRUE(page->isVisible());
        const QRect inSheet(page->mapTo(sheet.get(), QPoint(0, 0)), page->size());
        EXPECT_TRUE(sheet->rect().contains(inSheet));
        int controls = 0;
        // A widget's geometry is relative to its direct parent, so only direct children can be
        // compared with the page's own rectangle.
        for (QWidget *control : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible()) {
                ++controls;
                EXPECT_TRUE(page->rect().contains(control->geometry()))
                    << control->objectName().toStdString();
            }
        }
        // Hidden controls are skipped above, so a page that showed nothing at all would pass
        // without this count.
        EXPECT_GT(controls, 0);
    }
}

TEST_F(AdultDialogTest, PlayAndQuitStoreTheActivePageAndShowTheRestartNotice) {
    const struct {
        bool resolution;
        bool gamma;
        uint32_t notice;
    } cases[] = {{false, false, 0}, {true, false, 1090}, {false, true, 1091}, {true, true, 1092}};
    for (const int button : {CAdultDialog::kPlay, CAdultDialog::kQuit}) {
        // The two changes together give the single notice 1092, not 1090 followed by 1091, and no
        // change gives none.
        for (const auto &c : cases) {
            // Each pass stores its values, so both settings are put back before the next sheet is
            // made and its pages load them.
            wprefs_->SetResolutionSwitcher(0);
            CAdultPrefs().SetGamma(1.3);
            auto sheet = Sheet();
            CPrefsPage &page = Prefs(*sheet);
            if (c.resolution) {
                page.Control<QCheckBox>(CPrefsPage::kResolutionSwitch)->setChecked(true);
            }
            if (c.gamma) {
                page.GetGammaSlider().SetPos(10, 1);
            }
            sheet->GetButton(button)->click();
            EXPECT_EQ(sheet->result(), button);
            EXPECT_FALSE(sheet->isVisible());
            EXPECT_EQ(sheet->notices,
                      c.notice == 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{c.notice})
                << button << " " << c.resolution << c.gamma;
            EXPECT_EQ(wprefs_->GetResolutionSwitcher(), c.resolution ? 1 : 0);
            // The gamma is set and read through separate temporary CAdultPrefs objects, so it has
            // to persist outside them. Slider position 10 is stored as 1.5, while an untouched
            // slider must leave 1.3 exactly as it was.
            EXPECT_DOUBLE_EQ(CAdultPrefs().GetGamma(), c.gamma ? 1.5 : 1.3);
        }
    }
}

TEST_F(AdultDialogTest, APageIsStoredWhenItsTabIsLeft) {
    wprefs_->SetResolutionSwitcher(0);
    auto sheet = Sheet(true);
    const int last = sheet->GetPageCount() - 1;
    EXPECT_EQ(sheet->GetTabs()->tabText(last), "Test Page");
    EXPECT_EQ(page_->loads, 0); // not shown yet
    Prefs(*sheet).Control<QCheckBox>(CPrefsPage::kResolutionSwitch)->setChecked(true);
    // Changing the tab does two things: it stores the preferences page, so the setting is 1 before
    // any button is clicked, and it loads the page being entered.
    sheet->GetTabs()->setCurrentIndex(last);
    EXPECT_EQ(wprefs_->GetResolutionSwitcher(), 1);
    EXPECT_EQ(sheet->GetActivePage(), page_);
    EXPECT_EQ(page_->loads, 1);
    sheet->GetButton(CAdultDialog::kPlay)->click();
    EXPECT_EQ(page_->stores, 1);
    // The resolution change was stored when its tab was left and another page is active now, yet
    // its notice must still appear when the sheet ends.
    EXPECT_EQ(sheet->notices, std::vector<uint32_t>{1090});
    EXPECT_EQ(sheet->result(), CAdultDialog::kPlay);
}

TEST_F(AdultDialogTest, EscapeAndTheCloseBoxEndWithoutStoring) {
    for (const bool escape : {true, false}) {
        wprefs_->SetResolutionSwitcher(0);
        auto sheet = Sheet();
        // The box is changed from its stored state, so a store on the way out would show up as a 1
        // below.
        Prefs(*sheet).Control<QCheckBox>(CPrefsPage::kResolutionSwitch)->setChecked(true);
        if (escape) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // The key event goes straight to the sheet, so the test does not depend on which
            // window has the keyboard focus.
            QApplication::sendEvent(sheet.get(), &key);
        } else {
            sheet->close();
        }
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(sheet->result(), QDialog::Rejected);
        // The code that runs the sheet tells Play from every other ending by its result, so a
        // dismissed sheet must never answer kPlay.
        EXPECT_NE(sheet->result(), CAdultDialog::kPlay);
        EXPECT_EQ(wprefs_->GetResolutionSwitcher(), 0);
        EXPECT_TRUE(sheet->notices.empty());
    }
}

TEST_F(AdultDialogTest, AboutRunsTheAboutBoxAndTheSheetStaysUp) {
    auto sheet = Sheet();
    bool aboutShown = false;
    // The answer is arranged before the click, because a modal box keeps the click from returning
    // until it is closed.
    const auto answer = testsupport::OnModal<CDlgAbout>([&](CDlgAbout &about) {
        aboutShown = true;
        about.accept();
    });
    sheet->GetButton(CAdultDialog::kAbout)->click();
    // Without this flag the test would also pass if the button did nothing, since the sheet would
    // stay visible then too.
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->notices.empty());
}

TEST_F(AdultDialogTest, ASheetAboveOrLeftOfTheScreenMovesToOneOne) {
    auto sheet = Sheet();
    sheet->move(-40, -30);
    sheet->KeepOnScreen();
    // The frame's position is checked, not the client area's, so the title bar also has to be
    // within reach.
    EXPECT_GE(sheet->frameGeometry().left(), 1);
    EXPECT_GE(sheet->frameGeometry().top(), 1);
    // A sheet already on the screen must stay where it is, which rules out simply moving every
    // sheet to the corner.
    sheet->move(50, 60);
    sheet->KeepOnScreen();
    EXPECT_EQ(sheet->pos(), QPoint(50, 60));
}

} // namespace
