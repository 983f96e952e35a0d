// The users page and its dialogs offscreen, over a real kid tracker in a temporary users'
// folder: which buttons are enabled when, the name dialogs' typing rules and refusals, and what
// each change (or cancel, or refusal) leaves in the folder.

#include "shell/CUsersPage.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/XPrefs.h"
#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "shell/AddUserDialog.h"
#include "shell/CAdultDialog.h"
#include "shell/CWPrefs.h"
#include "shell/MaskedEdit.h"
#include "shell/RemoveUserDialog.h"
#include "shell/RenameUserDialog.h"
#include "tests/shell/AdultPageTestSupport.h"
#include "tests/support/ListRowPixels.h"
#include "tests/support/NestPadFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ListTree;
using testsupport::OnModal;

namespace {

// The tests press the page's buttons and then compare the list rows, the selection, the tracker
// and the folder tree with what they were before. A button that opens a dialog does not return
// until the dialog closes, so the answer is arranged first with OnModal and its result is held in
// a local across the press. MakePage activates a page without a sheet around it, and the sheet
// test near the end covers activation by the real tabs. The last fixture repeats the button checks
// with the tracker on a NestPad, where editing is off.
const char kNameTaken[] = "That name is already in the list.  Please choose a different name.";

// Sends one key press per character, with no key code and only the text, so the edit's filter
// judges each character separately. sendEvent delivers at once, so the text is complete on return.
void Type(QWidget *widget, const QString &text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Works for dialogs as well as the page: the removal dialog's buttons are found this way by ids 1
// and 2.
QPushButton *Button(QWidget *page, int id) {
    return QtDialogBuilder::Control<QPushButton>(page, id);
}

// Starts each test with four users: Guest and the three children added here, with Bea signed in.
class CUsersPageTest : public testsupport::KidTrackerTest {
protected:
    void SetUp() override {
        testsupport::KidTrackerTest::SetUp();
        // Added out of alphabetical order, so the expected rows Bea, Cat, Guest, Owl also prove
        // that the list sorts.
        for (const char *name : {"Bea", "Owl", "Cat"}) {
            ASSERT_GE(Tracker().AddUser(name), 0);
        }
        Tracker().SetCurrentUser("Bea");
    }

    // The page takes the signed-in name when it is built, so sign-in changes must come before this
    // call. OnSetActive is called by hand because no sheet does it here.
    std::unique_ptr<CUsersPage> MakePage() {
        auto page = std::make_unique<CUsersPage>(Tracker().GetCurrentUserName());
        page->OnSetActive();
        return page;
    }

    // Keeps the order of the list, so comparing the result checks sorting as well as content.
    std::vector<std::string> Rows(CUsersPage &page) {
        std::vector<std::string> rows;
        QListWidget *list = page.GetUserList().GetList();
        for (int i = 0; i < list->count(); ++i) {
            rows.push_back(list->item(i)->text().toStdString());
        }
        return rows;
    }
    std::string Selected(CUsersPage &page) { return page.GetUserList().GetSelectedText().CStr(); }
    void Select(CUsersPage &page, const char *name) {
        QListWidget *list = page.GetUserList().GetList();
        const auto items = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        // A failed ASSERT leaves only this helper, and the calling test goes on with the old
        // selection.
        ASSERT_EQ(items.size(), 1) << name;
        list->setCurrentItem(items.first());
    }
    bool Enabled(CUsersPage &page, int id) { return Button(&page, id)->isEnabled(); }

    // Runs `press` while a name dialog answers with `typed` and OK (or cancels).
    void RunNameDialog(const std::function<void()> &press, const QString &typed, bool ok) {
        // Watching for the base class lets one helper answer both the add and the rename dialog.
        // The name typed with OK must be one the dialog takes, since accept() leaves it open on a
        // refused name.
        auto watcher = OnModal<UserNameDialog>([typed, ok](UserNameDialog &dialog) {
            Type(dialog.GetNameEdit(), typed);
            if (ok) {
                dialog.accept();
            } else {
                dialog.reject();
            }
        });
        press();
    }
};

TEST_F(CUsersPageTest, AddIsEnabledBelowAHundredUsers) {
    // Guest, Bea, Owl, Cat and 95 more make 99.
    for (int i = 0; i < 95; ++i) {
        ASSERT_GE(Tracker().AddUser(XString(("Kid" + std::to_string(i)).c_str())), 0);
    }
    // Guards the count the test rests on: one below the limit, with Guest included.
    ASSERT_EQ(Tracker().GetUserCount(), 99);
    auto page = MakePage();
    EXPECT_TRUE(Enabled(*page, CUsersPage::kAdd));

    // Zed is the hundredth user. The button must go grey from this click alone, as the page is not
    // activated again.
    RunNameDialog([&] { Button(page.get(), CUsersPage::kAdd)->click(); }, "Zed", true);
    EXPECT_EQ(Tracker().GetUserCount(), 100);
    EXPECT_FALSE(Enabled(*page, CUsersPage::kAdd));
}

TEST_F(CUsersPageTest, RenameAndDeleteFollowTheSelection) {
    auto page = MakePage();
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Bea", "Cat", "Guest", "Owl"}));
    EXPECT_EQ(Selected(*page), "Bea");
    // The signed-in child and Guest can be neither renamed nor deleted. The order makes the
    // expected state flip at each step, so a button that stopped following the selection would
    // fail.
    const struct {
        const char *name;
        bool enabled;
    } cases[] = {{"Owl", true}, {"Bea", false}, {"Cat", true}, {"Guest", false}};
    for (const auto &c : cases) {
        Select(*page, c.name);
        EXPECT_EQ(Enabled(*page, CUsersPage::kRename), c.enabled) << c.name;
        EXPECT_EQ(Enabled(*page, CUsersPage::kDelete), c.enabled) << c.name;
    }
    // Guest is still selected here, with rename and delete off, so the box does not depend on the
    // selection.
    EXPECT_TRUE(
        QtDialogBuilder::Control<QCheckBox>(page.get(), CUsersPage::kAllowAdd)->isEnabled());
}

TEST_F(CUsersPageTest, WithoutACurrentChildNothingIsSelected) {
    // Bea is the signed-in child, so removing her leaves the tracker with no current user.
    Tracker().RemoveUser(IndexOf("Bea"));
    ASSERT_EQ(Tracker().HasCurrentUser(), 0);
    auto page = MakePage();
    EXPECT_FALSE(page->GetUserList().HasSelection());
    EXPECT_FALSE(Enabled(*page, CUsersPage::kRename));
    EXPECT_FALSE(Enabled(*page, CUsersPage::kDelete));
    // Choosing a child by hand is enough to enable the button, even with nobody signed in.
    Select(*page, "Owl");
    EXPECT_TRUE(Enabled(*page, CUsersPage::kRename));
}

TEST_F(CUsersPageTest, NameDialogDropsRefusedCharactersAndStopsAtTwenty) {
    AddUserDialog dialog(nullptr);
    dialog.show();
    MaskedEdit *edit = dialog.GetNameEdit();
    EXPECT_FALSE(dialog.GetOKButton()->isEnabled());
    Type(edit, "   ");
    EXPECT_FALSE(dialog.GetOKButton()->isEnabled()) << "spaces only";
    edit->clear();
    // The quote, star, question mark, backslash, slash, full stop and the Cyrillic letter are
    // dropped one by one, while the letters around them stay.
    Type(edit, QStringLiteral("a\"b*c?d\\e/f.g") + QChar(0x0416) + "h");
    EXPECT_EQ(edit->text().toStdString(), "abcdefgh");
    EXPECT_TRUE(dialog.GetOKButton()->isEnabled());
    // Eight letters are there already and 18 more are typed; the first twelve, i to t, fill the
    // twenty places and the rest are dropped.
    Type(edit, "ijklmnopqrstuvwxyz");
    EXPECT_EQ(edit->text().size(), 20);
    EXPECT_EQ(edit->text().toStdString(), "abcdefghijklmnopqrst");
    // A character of the code page beyond ASCII is a name's character.
    edit->clear();
    Type(edit, QString::fromUtf8("Zo\u00eb"));
    // The letter is a single byte, EB, in the name handed on, not the two bytes it has in UTF-8.
    EXPECT_EQ(dialog.GetAnsiName(), XString("Zo\xEB"));
}

TEST_F(CUsersPageTest, TakenNamesAreRefusedWithTheMessage) {
    // Names are compared without regard to case or to spaces around them, so all three clash with
    // Owl.
    for (const char *typed : {"owl", "OWL", " Owl "}) {
        AddUserDialog dialog(nullptr);
        std::string shown;
        // This box opens inside the name dialog's accept(), so its answer has to be waiting before
        // accept() is called.
        auto box = OnModal<QMessageBox>([&](QMessageBox &message) {
            shown = message.text().toStdString();
            message.accept();
        });
        auto watcher = OnModal<AddUserDialog>([&](AddUserDialog &d) {
            Type(d.GetNameEdit(), typed);
            d.accept();
            // Still open, the whole text selected for another try.
            EXPECT_TRUE(d.isVisible()) << typed;
            // The selection is the text as typed, so for the third case it still has its spaces.
            EXPECT_EQ(d.GetNameEdit()->selectedText().toStdString(), typed);
            // The refused accept() left the dialog running, so without this DoModal would not
            // return.
            d.reject();
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        EXPECT_EQ(shown, kNameTaken) << typed;
    }
    // Renaming a child to its own name in other letters is refused the same way.
    RenameUserDialog rename(nullptr, XString("Owl"));
    std::string shown;
    auto box = OnModal<QMessageBox>([&](QMessageBox &message) {
        shown = message.text().toStdString();
        message.accept();
    });
    auto watcher = OnModal<RenameUserDialog>([&](RenameUserDialog &d) {
        // The child's own present name counts as taken, so a change of case alone does not get
        // through.
        Type(d.GetNameEdit(), "oWL");
        d.accept();
        d.reject();
    });
    rename.DoModal();
    EXPECT_EQ(shown, kNameTaken);
}

TEST_F(CUsersPageTest, AddRenameAndDeleteChangeTheTrackerAndItsFolder) {
    auto page = MakePage();
    // The spaces are trimmed before the name is stored, as the row Fox shows.
    RunNameDialog([&] { Button(page.get(), CUsersPage::kAdd)->click(); }, " Fox ", true);
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Bea", "Cat", "Fox", "Guest", "Owl"}));
    // After a change the list is filled again and the selection returns to the signed-in child,
    // not to the new one.
    EXPECT_EQ(Selected(*page), "Bea");
    ASSERT_GE(IndexOf("Fox"), 0);
    // Taken before the rename and still used after the removal: renaming a child changes its name
    // but not its folder.
    const fs::path foxFolder = Tracker().GetUserFolder(IndexOf("Fox")).GetPath().CStr();
    EXPECT_TRUE(fs::exists(foxFolder / "TOVNKID.INI"));

    Select(*page, "Fox");
    RunNameDialog([&] { Button(page.get(), CUsersPage::kRename)->click(); }, "Vixen", true);
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Bea", "Cat", "Guest", "Owl", "Vixen"}));
    EXPECT_EQ(Selected(*page), "Bea");

    // Taken after the rename, so that the removal is the only difference measured below.
    const auto before = ListTree(DataFolder());
    Select(*page, "Vixen");
    std::string question;
    auto yes = OnModal<RemoveUserDialog>([&](RemoveUserDialog &dialog) {
        question = QtDialogBuilder::Control<QLabel>(&dialog, RemoveUserDialog::kQuestion)
                       ->text()
                       .toStdString();
        Button(&dialog, 1)->click();
    });
    Button(page.get(), CUsersPage::kDelete)->click();
    EXPECT_EQ(question, "Are you sure you want to remove the user\n \"Vixen\"?");
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Bea", "Cat", "Guest", "Owl"}));
    EXPECT_EQ(Selected(*page), "Bea");
    // Only the child's own folder went.
    auto expected = before;
    const std::string gone = foxFolder.filename().string();
    // Matching at position 0 tests for a prefix, so the folder and what lies in it are both taken
    // out of the expected tree.
    std::erase_if(expected, [&](const auto &entry) { return entry.first.rfind(gone, 0) == 0; });
    EXPECT_EQ(ListTree(DataFolder()), expected);
    EXPECT_FALSE(fs::exists(foxFolder));
}

TEST_F(CUsersPageTest, CancellingAnyDialogChangesNothing) {
    auto page = MakePage();
    Select(*page, "Owl");
    const auto before = ListTree(DataFolder());
    RunNameDialog([&] { Button(page.get(), CUsersPage::kAdd)->click(); }, "Newt", false);
    RunNameDialog([&] { Button(page.get(), CUsersPage::kRename)->click(); }, "Newt", false);
    // Button 2 declines the removal, where button 1 confirms it.
    auto no = OnModal<RemoveUserDialog>([](RemoveUserDialog &d) { Button(&d, 2)->click(); });
    Button(page.get(), CUsersPage::kDelete)->click();
    EXPECT_EQ(ListTree(DataFolder()), before);
    EXPECT_EQ(Tracker().GetUserCount(), 4);
    // A refill would have moved the selection back to Bea, so Owl still being selected shows that
    // none took place.
    EXPECT_EQ(Selected(*page), "Owl") << "the list is refilled only after a change";
}

TEST_F(CUsersPageTest, CheckBoxStoresAllowAddAndTheTrackerFollows) {
    auto page = MakePage();
    auto *box = QtDialogBuilder::Control<QCheckBox>(page.get(), CUsersPage::kAllowAdd);
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    // Leaving the page is what stores the box, so the test calls this itself before looking at the
    // preferences.
    page->OnKillActive();
    // The fallback is 1, so a key that was never written cannot pass for the stored 0.
    EXPECT_EQ(
        GetAppPrefs().GetBoolPref(CAdultPrefs::kKidTrackerSection, CAdultPrefs::kAllowAddKey, 1),
        0);
    EXPECT_EQ(Tracker().allowAdd_, 0);
    // The next visit shows it.
    auto again = MakePage();
    EXPECT_FALSE(
        QtDialogBuilder::Control<QCheckBox>(again.get(), CUsersPage::kAllowAdd)->isChecked());
    // The first page still exists beside the second, and its box can be used to put the setting
    // back.
    box->setChecked(true);
    page->OnKillActive();
    EXPECT_EQ(Tracker().allowAdd_, 1);
}

TEST_F(CUsersPageTest, LongNameFromAHandEditedFileShowsWhole) {
    const std::string name(150, 'w');
    fs::create_directories(DataFolder() / "Kid00042");
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before the tracker is created again and reads it.
    std::ofstream(DataFolder() / "Kid00042/TOVNKID.INI") << "[UserInfo]\r\nName=" << name << "\r\n";
    DeleteKidTracker();
    CreateKidTracker(1);
    // Assumes the new child comes last; the check on its first letter stops the test if another
    // user does.
    const XString stored = Tracker().GetUserName(Tracker().GetUserCount() - 1);
    ASSERT_EQ(stored.CStr()[0], 'w');
    auto page = MakePage();
    Select(*page, stored.CStr());
    std::string prompt;
    auto rename = OnModal<RenameUserDialog>([&](RenameUserDialog &d) {
        prompt =
            QtDialogBuilder::Control<QLabel>(&d, RenameUserDialog::kPrompt)->text().toStdString();
        d.reject();
    });
    Button(page.get(), CUsersPage::kRename)->click();
    // Built from the stored name rather than the 150 letters, since the tracker may keep fewer.
    EXPECT_EQ(prompt, std::string("&Rename \n\"").append(stored.CStr()).append("\" as:"));

    // And straight from a name longer than any the tracker keeps.
    RemoveUserDialog remove(nullptr, XString(name.c_str()));
    EXPECT_EQ(
        QtDialogBuilder::Control<QLabel>(&remove, RemoveUserDialog::kQuestion)
            ->text()
            .toStdString(),
        std::string("Are you sure you want to remove the user\n \"").append(name).append("\"?"));
}

// The selected child reads at 5:1 or more as the list draws it, line by line: in focus (where the
// style would lay its focus mark over the row), out of focus, and in a window that is not active;
// on a highlight of the style's own hue.
TEST_F(CUsersPageTest, TheSelectedNameReadsClearlyOnItsHighlight) {
    auto page = MakePage();
    QListWidget *list = page->GetUserList().GetList();
    const QPalette stock = QApplication::style()->standardPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // The highlight may differ from the style's in lightness, but its hue must stay within 3
        // degrees.
        EXPECT_NEAR(list->palette().color(group, QPalette::Highlight).hslHue(),
                    stock.color(group, QPalette::Highlight).hslHue(), 3)
            << "the look stays the style's";
    }

    page->resize(400, 300);
    Select(*page, "Owl");
    // The first state below only checks for this focus and does not set it, so this has to come
    // first and the states must run in the order listed.
    ASSERT_TRUE(testsupport::FocusInActiveWindow(*page, *list));
    QWidget other;
    // A plain widget takes no focus by default; this lets the other window receive it in the last
    // state.
    other.setFocusPolicy(Qt::StrongFocus);
    const struct {
        const char *state;
        std::function<bool()> enter;
    } states[] = {
        {"in focus", [&] { return list->hasFocus(); }},
        {"out of focus",
         [&] {
             return testsupport::FocusInActiveWindow(*page, *Button(page.get(), CUsersPage::kAdd));
         }},
        {"in a window not active", [&] { return testsupport::FocusInActiveWindow(other, other); }},
    };
    for (const auto &s : states) {
        SCOPED_TRACE(s.state);
        // Calling enter is what moves the focus, so the row must be drawn after it.
        ASSERT_TRUE(s.enter());
        const testsupport::DrawnRow row = testsupport::DrawRow(*list, list->currentItem());
        EXPECT_GE(row.Lowest(), testsupport::kListRowContrast) << row.Describe();
    }
}

TEST_F(CUsersPageTest, PastedPathCharactersStayInTheChildsFolder) {
    auto page = MakePage();
    for (const char *pasted : {"../x", "a\\b"}) {
        // Lists from one level above the users' folder, so a file that escaped beside it would
        // show up. It is taken anew for each name, so the first child does not count against the
        // second.
        const auto before = ListTree(DataFolder().parent_path());
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
        auto watcher = OnModal<AddUserDialog>([](AddUserDialog &d) {
            // Pasted text keeps the characters that typing drops, so the child is found under this
            // very name below.
            d.GetNameEdit()->paste();
            d.accept();
        });
        Button(page.get(), CUsersPage::kAdd)->click();
        const int32_t index = IndexOf(pasted);
        ASSERT_GE(index, 0) << pasted;
        // Its preference file goes into its own folder under the users' folder, nowhere else.
        CUserPrefs prefs(index);
        // Setting a level makes the preference file, whose place is what the test is about.
        prefs.SetRebusLevel(3);
        const fs::path folder = Tracker().GetUserFolder(index).GetPath().CStr();
        EXPECT_EQ(folder.parent_path(), DataFolder());
        std::vector<std::string> added;
        for (const auto &[path, size] : ListTree(DataFolder().parent_path())) {
            if (!before.contains(path)) {
                added.push_back(path);
            }
        }
        ASSERT_EQ(added.size(), 3u) << pasted;
        for (const std::string &path : added) {
            // Each new path must begin with the child's own folder, so a name such as ../x has no
            // say in where files land.
            EXPECT_EQ(path.rfind("Harrowmere/" + folder.filename().string(), 0), 0u) << path;
        }
    }
}

TEST_F(CUsersPageTest, RefusedChangesShowAMessageAndLoseNothing) {
    auto page = MakePage();
    // A rename whose preference file cannot move: its new name is taken by a folder.
    const fs::path owl = Tracker().GetUserFolder(IndexOf("Owl")).GetPath().CStr();
    std::ofstream(owl / "Owl.INI") << "[Grow Slides]\r\nRebus Grow Slide Setting=4\r\n";
    // A folder already bearing the target name makes the file system refuse to move Owl.INI to
    // Newt.INI.
    fs::create_directory(owl / "Newt.INI");
    const auto before = ListTree(DataFolder());
    Select(*page, "Owl");
    std::string shown;
    auto box = OnModal<QMessageBox>([&](QMessageBox &message) {
        shown = message.text().toStdString();
        message.accept();
    });
    RunNameDialog([&] { Button(page.get(), CUsersPage::kRename)->click(); }, "Newt", true);
    EXPECT_NE(shown.find("\"Owl\""), std::string::npos) << shown;
    // The message must name both paths and the system's reason, not only the child.
    EXPECT_NE(shown.find("(Cannot rename " + (owl / "Owl.INI").string() + " to " +
                         (owl / "Newt.INI").string() + ": File exists)"),
              std::string::npos)
        << "the cause: " << shown;
    // The tree must match in full, so a rename that fails part way leaves nothing half moved.
    EXPECT_EQ(ListTree(DataFolder()), before);
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Bea", "Cat", "Guest", "Owl"}));

    // An add whose folder cannot be made: the users' folder is a file meanwhile.
    const fs::path away = DataFolder().string() + ".away";
    fs::rename(DataFolder(), away);
    // With a plain file where the folder was, making a folder beneath it fails with "Not a
    // directory".
    std::ofstream(DataFolder()) << "in the way";
    shown.clear();
    auto box2 = OnModal<QMessageBox>([&](QMessageBox &message) {
        shown = message.text().toStdString();
        message.accept();
    });
    RunNameDialog([&] { Button(page.get(), CUsersPage::kAdd)->click(); }, "Newt", true);
    // The real folder goes back before the checks, because the tree compared below is read from
    // it.
    fs::remove(DataFolder());
    fs::rename(away, DataFolder());
    EXPECT_NE(shown.find("\"Newt\""), std::string::npos) << shown;
    // Stops after "Kid" because the rest of the folder's name is not fixed by the test.
    EXPECT_NE(shown.find("(Cannot make the folder " + (DataFolder() / "Kid").string()),
              std::string::npos)
        << "the cause: " << shown;
    EXPECT_NE(shown.find(": Not a directory)"), std::string::npos) << shown;
    EXPECT_EQ(ListTree(DataFolder()), before);
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Bea", "Cat", "Guest", "Owl"}));
}

TEST_F(CUsersPageTest, RemovalWhoseFolderStaysShowsAMessageAndKeepsTheChild) {
    auto page = MakePage();
    const fs::path owl = Tracker().GetUserFolder(IndexOf("Owl")).GetPath().CStr();
    // The removal leaves this entry, and a folder that is not empty cannot be removed.
    std::ofstream(owl / ".keep") << "a hidden entry the removal leaves";
    Select(*page, "Owl");
    std::string shown;
    auto box = OnModal<QMessageBox>([&](QMessageBox &message) {
        shown = message.text().toStdString();
        message.accept();
    });
    auto yes = OnModal<RemoveUserDialog>([](RemoveUserDialog &d) { Button(&d, 1)->click(); });
    Button(page.get(), CUsersPage::kDelete)->click();
    EXPECT_NE(shown.find("\"Owl\" could not be removed"), std::string::npos) << shown;
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Bea", "Cat", "Guest", "Owl"}));
    // The child's own file must survive too, not just its row in the list.
    EXPECT_TRUE(fs::exists(owl / "TOVNKID.INI"));
}

TEST_F(CUsersPageTest, TheSheetsLastTabShowsTheChildrenAndPlayStoresTheBox) {
    fs::create_directories(tempDir_.Path() / "game");
    // Declared before the sheet, which holds its address, so it is destroyed after the sheet.
    CWPrefs wprefs(XString((tempDir_.Path() / "game").c_str()));
    wprefs.SetDefaults();
    wprefs.Load();
    CAdultDialog sheet("Brainwick Harrowmere Mysteries", nullptr, 0, &wprefs);
    sheet.show();
    const int last = sheet.GetPageCount() - 1;
    EXPECT_EQ(sheet.GetTabs()->tabText(last), "Users");
    // The cast gives null if the last page is of another type, so this checks the page as well as
    // the tab's title.
    auto *page = dynamic_cast<CUsersPage *>(sheet.GetPage(last));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSignedInName(), "Bea");
    // Here the tab change activates the page and fills the list, which MakePage does by hand.
    sheet.GetTabs()->setCurrentIndex(last);
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Bea", "Cat", "Guest", "Owl"}));
    QtDialogBuilder::Control<QCheckBox>(page, CUsersPage::kAllowAdd)->setChecked(false);
    // Play must store the box by itself, as the test never calls OnKillActive here.
    sheet.GetButton(CAdultDialog::kPlay)->click();
    // A fresh object is read, so the value comes from what was stored and not from the page.
    EXPECT_EQ(CAdultPrefs().GetAllowAdd(), 0);
    EXPECT_EQ(Tracker().allowAdd_, 0);
}

// Builds on the ordinary tracker start and then switches to a NestPad, checking that the switch
// took hold before a test runs.
class CUsersPageNestPadTest : public testsupport::KidTrackerTest {
protected:
    void SetUp() override {
        testsupport::KidTrackerTest::SetUp();
        testsupport::StartKidTrackerOnNestPad(nestPadRoot_);
        ASSERT_EQ(Tracker().UsesNestPad(), 1);
    }
    testsupport::TempDir nestPadRoot_;
};

TEST_F(CUsersPageNestPadTest, NothingCanBeChangedButTheListShows) {
    CUsersPage page(Tracker().GetCurrentUserName());
    page.OnSetActive();
    EXPECT_EQ(page.GetUserList().GetList()->count(), 2);
    // With a row selected, rename and delete cannot be off merely for want of a selection.
    page.GetUserList().GetList()->setCurrentRow(1);
    for (const int id : {CUsersPage::kAdd, CUsersPage::kRename, CUsersPage::kDelete}) {
        EXPECT_FALSE(Button(&page, id)->isEnabled()) << id;
    }
    EXPECT_FALSE(QtDialogBuilder::Control<QCheckBox>(&page, CUsersPage::kAllowAdd)->isEnabled());
}

} // namespace
