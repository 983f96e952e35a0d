/*
 * Drives the registration wizard, CMyPropertySheet, by clicking and typing in its widgets, and
 * reads back what the pages collect. A test first writes the settings and data files it needs,
 * then calls MakeSheet, and then moves with Next, back and the walk helpers. Widgets are looked up
 * by page number and numeric id. Going on with Next is what copies a page's fields into its
 * answers, so tests move on before they look at them. A radio button on page 1 chooses between the
 * home and the school path.
 */
#include "companions/register/CMyPropertySheet.h"

#include "companions/register/CArtStatic.h"
#include "companions/register/CCancelDlg.h"
#include "companions/register/CMyPropertyPage10.h"
#include "companions/register/CMyPropertyPage11.h"
#include "companions/register/CMyPropertyPage2.h"
#include "companions/register/CMyPropertyPage3.h"
#include "companions/register/CMyPropertyPage5.h"
#include "companions/register/CMyPropertyPage6.h"
#include "companions/register/CMyPropertyPage7.h"
#include "companions/register/CMyPropertyPage9.h"
#include "companions/register/RegisterMessages.h"
#include "tests/companions/register/WizardFixture.h"
#include "tests/support/ListRowPixels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

using wizardtest::OnModal;
using wizardtest::WizardTest;

class SheetTest : public WizardTest {
protected:
    // Next until page `last`, noting every page shown.
    std::vector<int> WalkForward(int last) {
        std::vector<int> shown{sheet_->currentId()};
        while (sheet_->currentId() != last) {
            const int before = sheet_->currentId();
            Next();
            // A page that refuses Next keeps its number. Without this way out the loop would never
            // end.
            if (sheet_->currentId() == before) {
                ADD_FAILURE() << "stuck on page " << before;
                break;
            }
            shown.push_back(sheet_->currentId());
        }
        return shown;
    }
    // Both the first and the last page are included, so the result is the exact reverse of a
    // forward walk along the same path.
    std::vector<int> WalkBack() {
        std::vector<int> shown{sheet_->currentId()};
        while (sheet_->currentId() != 1) {
            sheet_->back();
            shown.push_back(sheet_->currentId());
        }
        return shown;
    }
    void ChooseSchool() { Find<QRadioButton>(1, 1003)->click(); }
    // A new sheet on the home or the school path, walked to `page`; the line edit `id` there.
    QLineEdit *FieldOnPage(bool school, int page, int id) {
        MakeSheet();
        if (school) {
            ChooseSchool();
        }
        // Walking runs the checks of the pages on the way, so the settings must already fill their
        // required fields.
        WalkForward(page);
        return Find<QLineEdit>(page, id);
    }
};

TEST_F(SheetTest, HomeAndSchoolPathsForwardsAndBack) {
    WriteCompleteTovaneIni();
    for (const bool school : {false, true}) {
        MakeSheet();
        EXPECT_EQ(sheet_->windowTitle(), "Wizard");
        if (school) {
            ChooseSchool();
        }
        // Pages 1, 5, 6, 10 and 11 belong to both paths. Home users also see 2, 4 and 7, and
        // school users 3, 8 and 9.
        const std::vector<int> path = school ? std::vector<int>{1, 3, 5, 6, 8, 9, 10, 11}
                                             : std::vector<int>{1, 2, 4, 5, 6, 7, 10, 11};
        EXPECT_EQ(WalkForward(11), path);
        EXPECT_TRUE(sheet_->button(QWizard::FinishButton)->isVisible());
        // Back has to retrace the path that was taken. Going down by page number would bring a
        // home user from 10 to 9 instead of 7.
        EXPECT_EQ(WalkBack(), std::vector<int>(path.rbegin(), path.rend()));
        EXPECT_TRUE(shown_.empty());
    }
}

TEST_F(SheetTest, ASchoolUsersNextInitialisesPageTwoWhichCollectsNothing) {
    WriteCompleteTovaneIni();
    MakeSheet();
    ChooseSchool();
    Next();
    EXPECT_EQ(sheet_->currentId(), 3);
    // Page 2 is prepared on the way to page 3 although it is not shown. Its widgets are filled but
    // its answers stay empty, since Next was not pressed on it.
    EXPECT_TRUE(sheet_->Flow().IsInitialised(2));
    EXPECT_EQ(Find<QLineEdit>(2, 1005)->text(), "Ada"); // prefilled on the way
    EXPECT_TRUE(sheet_->Page2().Answers().firstName.empty());
    sheet_->back();
    EXPECT_EQ(sheet_->currentId(), 1);

    // Pages are numbered from 1 to 11. A number just outside is refused with 0, and the current
    // page stays.
    EXPECT_EQ(sheet_->GoToPage(0), 0);
    EXPECT_EQ(sheet_->GoToPage(12), 0);
    EXPECT_EQ(sheet_->currentId(), 1);
}

struct RequiredCase {
    bool school;
    int page;
    int id;
    // Number of the text in the register program's strings, not the text itself.
    uint32_t message;
};

TEST_F(SheetTest, EachEmptyRequiredFieldStopsNextWithItsMessage) {
    WriteCompleteTovaneIni();
    const RequiredCase cases[] = {
        {false, 2, 1005, 105}, {false, 2, 1007, 107}, {false, 2, 1002, 115}, {false, 2, 1006, 117},
        {false, 2, 1008, 120}, {false, 2, 1014, 122}, {true, 3, 1005, 105},  {true, 3, 1002, 123},
        {true, 3, 1006, 117},  {false, 6, 1024, 126},
    };
    for (const RequiredCase &c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh sheet for each case leaves the other required fields prefilled, so the field
        // cleared below is the one that stops Next.
        auto *edit = FieldOnPage(c.school, c.page, c.id);
        shown_.clear();
        edit->clear();
        Next();
        EXPECT_EQ(sheet_->currentId(), c.page);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0], reg::RegisterString(c.message));
        // The focus goes to the field at fault, so the user can type there at once.
        EXPECT_EQ(sheet_->focusWidget(), edit);

        // A blank counts as text.
        edit->setText(" ");
        shown_.clear();
        Next();
        EXPECT_TRUE(shown_.empty());
        EXPECT_NE(sheet_->currentId(), c.page);
    }
}

TEST_F(SheetTest, FieldsBeforeTheEmptyOneAreCopiedAndTheSchoolNameIsOptional) {
    WriteCompleteTovaneIni();
    MakeSheet();
    Next();
    Find<QLineEdit>(2, 1004)->setText("Flat 2");
    Find<QLineEdit>(2, 1006)->clear();
    Next();
    // Fields are copied in order until the first empty required one. The second address line comes
    // before the cleared city and is kept; the state comes after it and stays empty although it
    // was prefilled.
    const PurchaserAnswers &home = sheet_->Page2().Answers();
    EXPECT_EQ(home.firstName, "Ada");
    EXPECT_EQ(home.address1, "1 Quay Road");
    EXPECT_EQ(home.address2, "Flat 2");
    EXPECT_TRUE(home.city.empty());
    EXPECT_TRUE(home.state.empty());

    MakeSheet();
    ChooseSchool();
    Next();
    // The name is blank here because the settings hold none, and Next still goes on to page 5.
    EXPECT_TRUE(Find<QLineEdit>(3, 1009)->text().isEmpty());
    Next();
    EXPECT_EQ(sheet_->currentId(), 5);
}

// Keys typed into a widget, one press each.
void Type(QWidget *widget, const QString &text) {
    for (const QChar c : text) {
        // The key code is 0 because a line edit inserts the text the event carries. The event is
        // sent straight to the widget, so it is handled before the next character follows.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &key);
    }
}

struct LimitCase {
    bool school;
    int page;
    int id;
    int limit;
};

// Typing stops at each single-line field's limit; a longer value already there can still be
// shortened.
TEST_F(SheetTest, TypingStopsAtEveryFieldsLimit) {
    WriteCompleteTovaneIni();
    const LimitCase cases[] = {
        {false, 2, 1005, 20}, {false, 2, 1007, 20}, {false, 2, 1002, 30}, {false, 2, 1004, 30},
        {false, 2, 1006, 20}, {false, 2, 1008, 2},  {false, 2, 1014, 11}, {false, 2, 1107, 3},
        {false, 2, 1018, 13}, {true, 3, 1009, 35},  {true, 3, 1002, 30},  {false, 4, 1015, 20},
        {false, 4, 1037, 8},  {false, 6, 1024, 50}, {true, 9, 1104, 2},   {false, 11, 1073, 5},
    };
    // Sixty characters, more than the longest limit in the table, which is 50.
    const QString typed = QString("1234567890").repeated(6);
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.id);
        auto *edit = FieldOnPage(c.school, c.page, c.id);
        ASSERT_NE(edit, nullptr);
        edit->setEnabled(true); // the brochure quantity waits for its check box
        edit->clear();
        edit->setFocus();
        Type(edit, typed);
        EXPECT_EQ(edit->text(), typed.left(c.limit));
        // A selection replaced by one character keeps the field within its limit.
        edit->selectAll();
        Type(edit, "7");
        EXPECT_EQ(edit->text(), "7");

        // Text set by the program is not cut, whereas QLineEdit's own maxLength would shorten it.
        // The limit therefore has to act on typing alone.
        edit->setText(typed);
        edit->end(false);
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &backspace);
        EXPECT_EQ(edit->text(), typed.left(typed.size() - 1)) << "shortening is allowed";
        // At 59 characters the text is still over every limit in the table, so one more key must
        // change nothing although the text has just been shortened.
        Type(edit, "9");
        EXPECT_EQ(edit->text(), typed.left(typed.size() - 1)) << "growing is not";
    }
}

TEST_F(SheetTest, CancelAsksFirst) {
    WriteCompleteTovaneIni();
    MakeSheet();
    Next();
    Find<QLineEdit>(2, 1005)->setText("Typed");

    // "&No" and Escape keep the page and what was typed.
    auto no = OnModal<CCancelDlg>(
        [](CCancelDlg &dialog) { dialog.findChild<QPushButton *>("2")->click(); });
    sheet_->button(QWizard::CancelButton)->click();
    EXPECT_TRUE(sheet_->isVisible());
    auto escape = OnModal<CCancelDlg>([](CCancelDlg &dialog) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &key);
    });
    // Escape on the sheet itself has to ask the same question as the Cancel button; the handler
    // above answers it with a second Escape.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet_.get(), &key);
    EXPECT_TRUE(sheet_->isVisible());
    EXPECT_EQ(sheet_->currentId(), 2);
    EXPECT_EQ(Find<QLineEdit>(2, 1005)->text(), "Typed");

    // "&Yes" ends the run.
    sheet_->hide();
    // Two handlers work in turn: this one cancels the sheet once it is up, which opens the dialog
    // that the next one confirms. Both have to be in place before DoModal takes over.
    auto cancel = OnModal<CMyPropertySheet>(
        [](CMyPropertySheet &sheet) { sheet.button(QWizard::CancelButton)->click(); });
    auto yes = OnModal<CCancelDlg>(
        [](CCancelDlg &dialog) { dialog.findChild<QPushButton *>("1")->click(); });
    EXPECT_EQ(sheet_->DoModal(), CMyPropertySheet::IDCANCEL);
}

TEST_F(SheetTest, FinishGivesTheSubmitPagesAnswers) {
    WriteCompleteTovaneIni();
    MakeSheet();
    sheet_->hide();
    // The whole walk happens inside the handler, since DoModal returns only once Finish or Cancel
    // has ended the sheet.
    auto run = OnModal<CMyPropertySheet>([this](CMyPropertySheet &) {
        WalkForward(11);
        auto *prefix = Find<QLineEdit>(11, 1073);
        prefix->setFocus();
        // The prefix field takes the digit and drops the letter, so "9" is what is collected.
        QKeyEvent nine(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, "9");
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(prefix, &nine);
        QCoreApplication::sendEvent(prefix, &letter);
        // Choosing to print disables the prefix field but does not empty it: the answers below
        // hold both the print choice and the "9".
        Find<QRadioButton>(11, 1075)->click();
        EXPECT_FALSE(prefix->isEnabled());
        sheet_->button(QWizard::FinishButton)->click();
    });
    EXPECT_EQ(sheet_->DoModal(), CMyPropertySheet::ID_WIZFINISH);
    const WizardAnswers answers = sheet_->Answers();
    EXPECT_EQ(answers.submit.print, 1);
    EXPECT_EQ(answers.submit.dialingPrefix, "9");
    EXPECT_EQ(answers.home.lastName, "Lovelace");
    EXPECT_EQ(answers.internet.eMail, "ada@example.org");
    EXPECT_EQ(answers.internet.eMailOptIn, "1");
}

TEST_F(SheetTest, MissingDataFileOrArtStopsTheSetUp) {
    std::filesystem::remove(folders_.RegisterDatPath());
    MakeSheet();
    EXPECT_EQ(sheet_->SetupError(), 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], reg::FormatRegisterString(
                                127, (folders_.RegisterFolder() / "register.dat").string()));
    // The set-up stops at the missing data file, before the palette is made.
    EXPECT_FALSE(palette_.HasHandle());

    messages_.clear();
    // The file is there this time but its art name is blank, so the reported path is the folder
    // and a bare slash. The palette already exists by then, with its full 256 entries.
    WriteRegisterDat("[Tovane Info]\nArtFileName=\n");
    MakeSheet();
    EXPECT_EQ(sheet_->SetupError(), 2);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0],
              reg::FormatRegisterString(127, folders_.RegisterFolder().string() + "/"));
    ASSERT_TRUE(palette_.HasHandle());
    EXPECT_EQ(palette_.GetEntryCount(), 256u);
}

TEST_F(SheetTest, ThePositionIsPrefilledAndCoded) {
    // The phone number has 14 characters, one more than typing allows in field 1018 of page 2. A
    // value from the settings must still be shown uncut.
    WriteTovaneIni("First Name=Ada\nLast Name=Lovelace\nAddress1=1 Quay Road\n"
                   "City=Harrowmere\nState=HB\nZip=55501\nPosition=3\n"
                   "Phone=555-0199-12345\n");
    MakeSheet();
    ChooseSchool();
    Next();
    auto *positions = Find<QComboBox>(3, 1020);
    EXPECT_EQ(positions->currentText(), "Computer Lab Resource Teacher");
    EXPECT_EQ(Find<QLineEdit>(3, 1018)->text(), "555-0199-12345") << "shown whole";
    Next();
    // The code is the position's number written with two digits, so 3 becomes "03" and row 10 of
    // the list gives "10".
    EXPECT_EQ(sheet_->Page3().Answers().positionCode, "03");
    sheet_->back();
    positions->setCurrentIndex(10);
    Next();
    EXPECT_EQ(sheet_->Page3().Answers().positionCode, "10");
    EXPECT_EQ(sheet_->Page3().Answers().positionText, "Administration/Other");

    // Position 12 matches no row, so nothing is selected. Next still goes on, and both the code
    // and the text are collected as empty.
    WriteTovaneIni("First Name=Ada\nLast Name=Lovelace\nAddress1=1 Quay Road\n"
                   "City=Harrowmere\nState=HB\nZip=55501\nPosition=12\n");
    MakeSheet();
    ChooseSchool();
    Next();
    EXPECT_EQ(Find<QComboBox>(3, 1020)->currentIndex(), -1);
    Next();
    EXPECT_EQ(sheet_->Page3().Answers().positionCode, "");
    EXPECT_EQ(sheet_->Page3().Answers().positionText, "");
}

TEST_F(SheetTest, TitlesArePreselectedByPrefixAndCollectedOnce) {
    WriteCompleteTovaneIni();
    MakeSheet("PUZZLE PIER");
    WalkForward(5);
    auto *list = Find<QListWidget>(5, 1069);
    ASSERT_EQ(list->count(), 3);
    // The name is compared without regard to case. Both titles collected below begin with it, yet
    // only one row is selected at the start; the other is added by hand.
    EXPECT_FALSE(list->item(0)->isSelected());
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_FALSE(list->item(2)->isSelected());
    EXPECT_TRUE(Find<QLabel>(5, 1109)->text().startsWith("You are registering PUZZLE PIER.  "));

    list->item(2)->setSelected(true);
    // Leaves the page twice. The titles have to be gathered anew each time, or the second Next
    // would list them double.
    Next();
    sheet_->back();
    Next();
    const std::vector<std::string> expected{"Puzzle Pier Deluxe", "puzzle pier junior"};
    EXPECT_EQ(sheet_->Page5().Answers().titles, expected);
    EXPECT_EQ(sheet_->Page5().Answers().productName, "PUZZLE PIER");
}

// The selected row of the wizard's lists (the titles, which the page opens with in focus, and the
// inventory) reads at 5:1 or more as the list draws it, line by line, in focus and out of it.
TEST_F(SheetTest, TheSelectedRowOfEachListReadsClearlyInFocusAndOut) {
    WriteCompleteTovaneIni();
    const struct {
        const char *list;
        int page;
        int id;
    } lists[] = {{"titles", 5, 1069}, {"inventory", 10, 1042}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.list);
        MakeSheet("PUZZLE PIER");
        WalkForward(l.page);
        auto *list = Find<QListWidget>(l.page, l.id);
        // A list draws its selection differently with and without focus, and a widget has focus
        // only in the active window, so both states are set up explicitly.
        ASSERT_TRUE(testsupport::FocusInActiveWindow(*sheet_, *list));
        // The current row is set with a Select command, so the row is both current and selected
        // whatever the page had selected before.
        list->setCurrentItem(list->item(1), QItemSelectionModel::Select);
        ASSERT_TRUE(list->item(1)->isSelected());
        const testsupport::DrawnRow focused = testsupport::DrawRow(*list, list->item(1));
        EXPECT_GE(focused.Lowest(), testsupport::kListRowContrast)
            << "in focus: " << focused.Describe();
        // Moves the focus to a button and leaves the selection alone, so the same row can be
        // measured again.
        ASSERT_TRUE(
            testsupport::FocusInActiveWindow(*sheet_, *sheet_->button(QWizard::BackButton)));
        const testsupport::DrawnRow unfocused = testsupport::DrawRow(*list, list->item(1));
        EXPECT_GE(unfocused.Lowest(), testsupport::kListRowContrast)
            << "out of focus: " << unfocused.Describe();
    }
}

TEST_F(SheetTest, DamagedTitleListsStillGiveAUsablePage) {
    WriteCompleteTovaneIni();
    // The count in the file decides the number of rows, not the titles present. A missing Title0
    // still gets an empty row, a negative count gives none, and two thousand million is held to
    // kMaxTitles.
    const struct {
        const char *titles;
        int count;
    } cases[] = {
        {"", 0},
        {"[Titles]\nNumTitles=2\nTitle1=Only\n", 2},
        {"[Titles]\nNumTitles=-4\nTitle0=A\n", 0},
        {"[Titles]\nNumTitles=2000000000\nTitle0=A\n", CMyPropertyPage5::kMaxTitles},
    };
    for (const auto &c : cases) {
        WriteRegisterDat(std::string("[Tovane Info]\nArtFileName=Art.BMP\n") + c.titles);
        MakeSheet("A");
        WalkForward(5);
        auto *list = Find<QListWidget>(5, 1069);
        ASSERT_EQ(list->count(), c.count) << c.titles;
        if (c.count == 2) {
            EXPECT_EQ(list->item(0)->text(), "");
            EXPECT_EQ(list->item(1)->text(), "Only");
        }
    }
}

TEST_F(SheetTest, CommentsAreCollectedLineByLineAsLaidOut) {
    WriteCompleteTovaneIni();
    MakeSheet();
    WalkForward(7);
    auto *box = Find<QPlainTextEdit>(7, 1019);
    // Calls the collecting function directly, so one page can be tried with many texts without
    // moving on and back.
    const auto collect = [&](const QString &text) {
        box->setPlainText(text);
        CommentAnswers answers;
        CWizardPage::CollectComments(*box, answers);
        return answers;
    };

    CommentAnswers three = collect("one\ntwo\tthree\nfour  ");
    // The single string joins the lines with blanks, turns the tab into a blank and drops blanks
    // at the end, while the list keeps each line as typed.
    EXPECT_EQ(three.comments, "one two three four");
    EXPECT_EQ(three.commentLines, (std::vector<std::string>{"one", "two\tthree", "four  "}));

    CommentAnswers empty = collect("");
    EXPECT_EQ(empty.comments, "");
    // An empty box still counts as one line, so the list holds one empty string and is not itself
    // empty.
    EXPECT_EQ(empty.commentLines, std::vector<std::string>{""});

    // One laid-out line of 150 characters is fetched as its first 99.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    CommentAnswers longLine = collect(QString(150, QChar('x')));
    EXPECT_EQ(longLine.comments, std::string(99, 'x'));
    EXPECT_EQ(longLine.commentLines, std::vector<std::string>{std::string(99, 'x')});
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Many short lines still give at most 99 characters of comments.
    EXPECT_EQ(collect(QString("abcdefghi\n").repeated(15)).comments.size(), 99u);

    QString words;
    for (int i = 0; i < 30; ++i) {
        words += "word ";
    }
    // The text has no line breaks, so more than one collected line can come only from the box's
    // own wrapping.
    CommentAnswers wrapped = collect(words.trimmed());
    EXPECT_GT(wrapped.commentLines.size(), 1u) << "a wrapped line counts";

    // Typing stops at 999 characters.
    box->setPlainText(QString(999, QChar('y')));
    // insertPlainText writes at the cursor and sends no key event, so the limit has to hold for
    // inserted text such as a paste, not just for keys.
    box->moveCursor(QTextCursor::End);
    box->insertPlainText("z");
    EXPECT_EQ(box->toPlainText().size(), 999);
}

TEST_F(SheetTest, SurveyPagesCollectTheirBoxes) {
    WriteCompleteTovaneIni();
    MakeSheet();
    WalkForward(6);
    // Declines news by e-mail, which lifts the demand for an address that otherwise stops this
    // page.
    Find<QRadioButton>(6, 1058)->click();
    Find<QLineEdit>(6, 1024)->clear();
    Next();
    EXPECT_EQ(sheet_->currentId(), 7) << "no address needed without news by e-mail";
    EXPECT_EQ(sheet_->Page6().Answers().eMailOptIn, "0");

    Find<QRadioButton>(7, 1089)->click();
    Next();
    const CommentAnswers &home = sheet_->Page7().Answers().comment;
    // A choice is collected as a letter in the field of the chosen department, and the field of
    // the other one stays empty.
    EXPECT_EQ(home.directToGeneral, "");
    EXPECT_EQ(home.directToCustomerService, "C");

    MakeSheet();
    ChooseSchool();
    WalkForward(9);
    auto *brochure = Find<QCheckBox>(9, 1102);
    auto *quantity = Find<QLineEdit>(9, 1104);
    EXPECT_FALSE(quantity->isEnabled());
    // The quantity can be edited only while the brochure is ticked. Unticking it after "12" was
    // typed must drop the number as well, so both answers come out empty.
    brochure->click();
    EXPECT_TRUE(quantity->isEnabled());
    quantity->setText("12");
    brochure->click();
    Next();
    EXPECT_EQ(sheet_->Page9().Answers().requestParentBrochure, "");
    EXPECT_EQ(sheet_->Page9().Answers().brochureQuantity, "");
}

TEST_F(SheetTest, TheInventoryPageShowsFiveLinesAndKeepsWhatItFound) {
    WriteCompleteTovaneIni();
    MakeSheet();
    WalkForward(10);
    auto *list = Find<QListWidget>(10, 1042);
    // The rows are label and value parted by tabs, and the answers further down hold the bare
    // values: "65" for a row that reads "65 MB".
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(1)->text(), "Total RAM:\t\t65 MB");
    EXPECT_EQ(list->item(2)->text(), "Total Hard Disk Space:\t2000 MB");
    EXPECT_EQ(list->item(3)->text(), "Display Resolution:\t\t1024 x 768");
    EXPECT_EQ(list->item(4)->text(), "Operating System:\t\tTest System 1");
    // The values start at one column, past every label, and the five rows need no scroll bar.
    const QFontMetrics metrics(list->font());
    EXPECT_GT(sheet_->Page10().ValueColumn(), metrics.horizontalAdvance("Total Hard Disk Space:"));
    EXPECT_LT(sheet_->Page10().ValueColumn(), list->viewport()->width() / 2);
    // Lets pending layout and paint events run first, since scroll bars are shown or hidden during
    // layout.
    QApplication::processEvents();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());

    // Leaves the inventory out: the flag is 0 and the values are not collected. Choosing button
    // 1044 after going back brings them all in again, so the page still has what it found.
    Find<QRadioButton>(10, 1045)->click();
    Next();
    EXPECT_EQ(sheet_->Page10().Answers().includeInventory, 0);
    EXPECT_TRUE(sheet_->Page10().Answers().totalRam.empty());
    sheet_->back();
    Find<QRadioButton>(10, 1044)->click();
    Next();
    const InventoryAnswers &inventory = sheet_->Page10().Answers();
    EXPECT_EQ(inventory.includeInventory, 1);
    EXPECT_EQ(inventory.totalRam, "65");
    EXPECT_EQ(inventory.totalDisk, "2000");
    EXPECT_EQ(inventory.operatingSystem, "Test System 1");
    EXPECT_EQ(inventory.platformCode, "4");

    // From page 11, the first step leads to 10 and the second to 7, the last home page before it.
    // On the school path the same step from 10 leads to 9.
    sheet_->back();
    sheet_->back();
    EXPECT_EQ(sheet_->currentId(), 7);
    MakeSheet();
    ChooseSchool();
    WalkForward(10);
    sheet_->back();
    EXPECT_EQ(sheet_->currentId(), 9);
}

TEST_F(SheetTest, EveryPageShowsTheArt) {
    MakeSheet();
    for (int n = 1; n <= 11; ++n) {
        // The picture control carries the same object name, "1111", on each of the eleven pages.
        auto *art = sheet_->Page(n)->findChild<CArtStatic *>("1111");
        ASSERT_NE(art, nullptr) << n;
        EXPECT_TRUE(art->HasPicture());
    }
    auto *art = Find<CArtStatic>(1, 1111);
    // Renders the page into an image so that real pixels can be compared, not just the control's
    // state. The expected colour is a grey whose three parts equal the index, as in a grey ramp.
    const QImage page = sheet_->Page(1)->grab().toImage();
    const QPoint inside = art->geometry().topLeft() + QPoint(20, 30);
    EXPECT_EQ(page.pixelColor(inside), QColor(kArtIndex, kArtIndex, kArtIndex));
    // Column 20 of the control lies inside the picture and column 45 does not, so the art must not
    // be stretched or repeated that far.
    const QPoint outside = art->geometry().topLeft() + QPoint(45, 30);
    EXPECT_NE(page.pixelColor(outside), QColor(kArtIndex, kArtIndex, kArtIndex));
}

} // namespace
