/*
 * Runs the sign-in dialog without a screen and checks its layout, its keyboard and mouse handling,
 * and which child ends up signed in. The fixture loads the picture resources, starts a kid tracker
 * over a temporary data folder and sets up a window with a top pane. Run hands the headless host a
 * step and then opens the dialog; the step sends key and mouse events through the window while the
 * dialog is up. After the dialog closes, the tests compare its result with the tracker's current
 * user, the stored last user and the number of users.
 */
#include "game/ChooseUserDialog.h"

#include "framework/controls/XButton.h"
#include "framework/controls/XImageGroup.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XLoopClient.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSpriteRef.h"
#include "game/FChooseUserListBox.h"
#include "game/UserNameTextBox.h"
#include "platform/Exceptions.h"
#include "platform/HeadlessHost.h"
#include "platform/Messages.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/support/NestPadFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kOK = kDialogOK;
constexpr int32_t kCancel = kDialogCancel;
constexpr uint32_t kLastUserSection = CAdultPrefs::kSection;

class ChooseUserDialogTest : public testsupport::PrefsTest {
protected:
    ChooseUserDialogTest() : top_(MakeFourCharCode("TopP"), &window_, {0, 0, 640, 480}) {}

    void SetUp() override {
        testsupport::PrefsTest::SetUp();
        GetImageReaders().DeleteAll();
        RegisterStandardImageReaders();
        AddResourceFetcher(new XOrbFetcher(XFileSpec(
            XString(std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB").c_str()))));
        host_.SetLoopClient(&client_);
        CreateKidTracker(1);
    }
    // The dialog's surroundings are taken down before the base class, whose SetUp ran first. The
    // current target is static and would otherwise carry over into the next test.
    void TearDown() override {
        XCmdTarget::SwitchTarget(nullptr);
        DeleteKidTracker();
        host_.SetLoopClient(nullptr);
        ReleaseUnusedSprites();
        GetImageReaders().DeleteAll();
        ReleaseAllResourceFetchers();
        testsupport::PrefsTest::TearDown();
    }

    // Children's folders as another run of the game left them; the tracker is started again to
    // find them.
    void MakeKids(const std::vector<std::string> &names) {
        unsigned number = 1;
        for (const std::string &name : names) {
            char folder[16];
            // Numbers start at 1 on each call, giving Kid00001, Kid00002 and so on, so a second
            // call in one test writes to the same paths. Even a ten-digit number fits: 3 letters,
            // 10 digits and the terminator take 14 of the 16 bytes.
            std::snprintf(folder, sizeof folder, "Kid%05u", number++);
            const fs::path ini = DataFolder() / folder / "TOVNKID.INI";
            tempDir_.Write(fs::relative(ini, tempDir_.Path()).string(),
                           "[UserInfo]\r\nName=" + name + "\r\n");
        }
        DeleteKidTracker();
        CreateKidTracker(1);
    }

    // Looked up afresh on each call, because the dialog is open only while RunChooseUserDialog
    // runs. The cast also turns away a modal dialog of another class. Use this, and the helpers
    // built on it, only inside a step given to Run.
    static ChooseUserDialog &Dialog() {
        auto *dialog = dynamic_cast<ChooseUserDialog *>(XPaneDialog::GetTopModal());
        if (dialog == nullptr) {
            throw CNotSupportedException("no sign-in dialog is open");
        }
        return *dialog;
    }
    static FChooseUserListBox &List() { return *Dialog().GetUserList(); }

    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < List().GetItemCount(); ++i) {
            rows.emplace_back(List().GetItem(i).CStr());
        }
        return rows;
    }
    static std::vector<int32_t> Selected() {
        std::vector<int32_t> rows;
        for (int32_t i = 0; i < List().GetItemCount(); ++i) {
            if (List().IsItemSelected(i)) {
                rows.push_back(i);
            }
        }
        return rows;
    }
    static bool OKEnabled() { return Dialog().GetOKButton()->IsEnabled() != 0; }

    // The event carries the host's time, so host_.Wait between keys decides whether the list's
    // type-ahead sees one prefix or a new one.
    void Key(uint32_t code, int32_t character = 0) {
        XEvent event;
        event.message = platform::WM_KEYDOWN;
        event.wParam = code;
        event.charCode = character;
        event.when = host_.Now();
        window_.KeyDown(event);
    }
    void Type(const std::string &text) {
        for (char c : text) {
            // Only the character counts for typed text, so the key code is 0. The cast keeps a
            // byte such as 0xE9 at 233 where a signed char would make it negative.
            Key(0, static_cast<unsigned char>(c));
        }
    }
    // Mouse events at a point of a pane.
    void Mouse(uint32_t message, XBasicPane &pane, XPoint at, int32_t clicks = 1) {
        // Callers give points in the pane's own coordinates, but the window routes by window
        // coordinates, packed as two 16-bit halves of lParam.
        const XPoint where = pane.LocalToWindow(at);
        XEvent event;
        event.message = message;
        event.lParam =
            platform::MakePointParam(static_cast<int16_t>(where.x), static_cast<int16_t>(where.y));
        event.clickCount = clicks;
        if (message == platform::WM_LBUTTONDOWN) {
            window_.MouseDown(event);
        } else if (message == platform::WM_LBUTTONUP) {
            window_.MouseUp(event);
        } else {
            window_.MouseMove(event);
        }
    }
    void ClickRow(int32_t row, int32_t clicks = 1) {
        const XRect r = List().RowRect(row);
        // Five pixels in from the left edge and halfway down the row, clear of its borders with
        // the neighbouring rows.
        const XPoint at{r.left + 5, (r.top + r.bottom) / 2};
        Mouse(platform::WM_LBUTTONDOWN, List(), at, clicks);
        Mouse(platform::WM_LBUTTONUP, List(), at, clicks);
    }

    // Runs the dialog with one scripted step.
    int32_t Run(int32_t escapeCancels, int32_t allowNewNames, std::function<void()> step,
                std::unique_ptr<XCursorSaver> cursor = nullptr) {
        // The step has to be scripted first, since the next call does not return until the dialog
        // has ended. For the same reason a step may capture the test's locals by reference.
        host_.ScriptModal(std::move(step));
        return RunChooseUserDialog(&top_, escapeCancels, allowNewNames, std::move(cursor));
    }

    XKidTracker &Tracker() { return *GetKidTracker(); }
    std::string Current() { return Tracker().GetCurrentUserName().CStr(); }
    // The "-" comes back when no last user was stored, so a missing value cannot pass for a name.
    std::string LastUser() {
        return GetAppPrefs().GetStringPref(kLastUserSection, CAdultPrefs::kLastUserKey, "-").CStr();
    }

    // The order of these members matters: top_ is built with the address of window_, so window_
    // must be constructed before it and destroyed after it.
    pixeltest::DisplayPalette palette_;
    platform::HeadlessHost host_;
    XLoopClient client_;
    XWindow window_;
    XTopPane top_;
};

TEST_F(ChooseUserDialogTest, WithNoChildrenOnlyTheGuestIsListedSelectedAndLaidOut) {
    SetCursorById(XCursorID(kArrowCursor));
    // The saver replaces the arrow set just above, so finding the arrow again inside the step
    // shows that the dialog destroyed the saver before its modal loop.
    auto busy = std::make_unique<XCursorSaver>(XCursorID(kWaitCursor));
    // With allowNewNames at 0 the dialog takes the list picture and has no name box, so the list
    // is the only way to choose.
    const int32_t result = Run(
        0, 0,
        [&] {
            ChooseUserDialog &dialog = Dialog();
            // The caller's busy cursor has been let go.
            EXPECT_EQ(GetCurrentCursor(), kArrowCursor);
            EXPECT_EQ(dialog.GetPictureID(), ChooseUserDialog::kListPictureId);
            EXPECT_EQ(dialog.GetClassCode(), MakeFourCharCode("ChUs"));
            EXPECT_EQ(dialog.GetNameBox(), nullptr);
            // The picture's size, centred over the island.
            const XPoint size = dialog.GetSize();
            EXPECT_EQ(dialog.GetBounds(),
                      XRect(XPoint((640 - size.x) / 2, (480 - size.y) / 2), XSize(size.x, size.y)));
            EXPECT_EQ(List().GetBounds(), XRect(25, 101, 239, 351));
            EXPECT_EQ(List().GetBackColor(), XRGBColor(153, 204, 255));
            EXPECT_FALSE(List().HasFocusMark());
            EXPECT_NE(List().GetScrollBar(), nullptr);
            XButton &ok = *dialog.GetOKButton();
            EXPECT_EQ(ok.GetBounds().TopLeft(), XPoint(92, 351));
            EXPECT_EQ(ok.GetImageGroup()->GetCount(), 3);
            EXPECT_EQ(ok.GetBounds().Size(), XSize(190, 46));
            EXPECT_LE(ok.GetBounds().right, size.x);

            EXPECT_EQ(Rows(), std::vector<std::string>{"Guest"});
            EXPECT_EQ(Selected(), std::vector<int32_t>{0});
            EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &List());
            // The selected row is filled with the highlight; its text must stand out on it.
            EXPECT_GE(std::abs(List().GetSelectedTextColor().Brightness() -
                               GetHighlightColor().Brightness()),
                      100);
            EXPECT_TRUE(OKEnabled());
            // A press below the last row keeps the choice.
            Mouse(platform::WM_LBUTTONDOWN, List(), {40, 200});
            Mouse(platform::WM_LBUTTONUP, List(), {40, 200});
            EXPECT_EQ(Selected(), std::vector<int32_t>{0});
            Key(13, 13);
        },
        std::move(busy));
    EXPECT_EQ(result, kOK);
    EXPECT_EQ(busy, nullptr);
    EXPECT_EQ(Current(), "Guest");
    EXPECT_EQ(LastUser(), "Guest");
    EXPECT_EQ(XPaneDialog::GetTopModal(), nullptr);
    EXPECT_EQ(top_.GetChildCount(), 0);
}

TEST_F(ChooseUserDialogTest, ChildrenFollowTheGuestInCaseInsensitiveOrder) {
    // Case twins can only be made outside the tracker, which refuses them.
    MakeKids({"cat", "Cat", "Catkin", "ant"});
    Tracker().SetCurrentUser("Catkin");
    const int32_t result = Run(0, 1, [&] {
        EXPECT_EQ(Dialog().GetPictureID(), ChooseUserDialog::kNamePictureId);
        // The rows used below are Guest 0, ant 1, Cat 2, cat 3 and Catkin 4. The twins are equal
        // apart from case, and Cat comes first although cat was written first.
        EXPECT_EQ(Rows(), (std::vector<std::string>{"Guest", "ant", "Cat", "cat", "Catkin"}));
        EXPECT_EQ(Selected(), std::vector<int32_t>{4});
        EXPECT_EQ(Dialog().GetRememberedRow(), 4);

        // The guest is bold and never a type-ahead target.
        EXPECT_NE(List().RowFont("Guest").GetStyle() & XFontSpec::kBold, 0);
        EXPECT_EQ(List().RowFont("cat").GetStyle() & XFontSpec::kBold, 0);
        struct Jump {
            std::string typed;
            int32_t row;
        };
        // "c" goes to the first match, row 2. "g" must not reach Guest, and as no child's name
        // starts with g or a later letter it ends on the last row, 4. "b" has no match either and
        // goes to the next name in order, row 2.
        for (const Jump &jump : {Jump{"c", 2}, Jump{"a", 1}, Jump{"g", 4}, Jump{"b", 2}}) {
            host_.Wait(1000); // a new prefix each time
            Type(jump.typed);
            EXPECT_EQ(Selected(), std::vector<int32_t>{jump.row}) << jump.typed;
        }
        // A double click accepts the row like OK.
        ClickRow(3);
        ClickRow(3, 2);
    });
    EXPECT_EQ(result, kOK);
    // Row 3 is the lower-case twin, so the row's exact spelling has to reach the tracker; a lookup
    // that ignores case could have signed in Cat.
    EXPECT_EQ(Current(), "cat");
    EXPECT_EQ(LastUser(), "cat");
}

TEST_F(ChooseUserDialogTest, TypedNamesSignInTheStoredChildOrAddExactlyOne) {
    struct Case {
        std::string typed;
        std::string current;
        int32_t added;
    };
    // Blanks around a name are dropped and case is ignored when looking for a stored child, so "
    // owl " and "OWL" both give Owl. Only " Fox " matches nobody and adds a child, stored without
    // its blanks, while "guest" means the built-in guest.
    const Case cases[] = {
        {" owl ", "Owl", 0}, {"OWL", "Owl", 0}, {" Fox ", "Fox", 1}, {"guest", "Guest", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Wipes the folders of the case before, so that the Fox added by the third case is not
        // among the users of the fourth.
        fs::remove_all(DataFolder());
        CreateKidTracker(1);
        MakeKids({"Owl"});
        const int32_t before = Tracker().GetUserCount();
        const int32_t result = Run(0, 1, [&] {
            // Tab moves the focus from the list, which has it when the dialog opens, to the name
            // field.
            Key(9, 9);
            EXPECT_EQ(XCmdTarget::GetCurrentTarget(), Dialog().GetNameBox());
            Type(c.typed);
            // The field keeps the blanks as typed; they are dropped only when the name is
            // accepted.
            EXPECT_EQ(Dialog().GetNameBox()->GetText(), c.typed.c_str());
            EXPECT_TRUE(OKEnabled());
            // Typing clears the list's selection, so a row and a typed name are never both on
            // offer when Enter is pressed.
            EXPECT_TRUE(Selected().empty());
            Key(13, 13);
        });
        EXPECT_EQ(result, kOK);
        EXPECT_EQ(Current(), c.current);
        EXPECT_EQ(LastUser(), c.current);
        EXPECT_EQ(Tracker().GetUserCount(), before + c.added);
    }
}

TEST_F(ChooseUserDialogTest, ANewChildWhoCannotBeKeptIsToldWhyAndNotSignedIn) {
    MakeKids({"Owl"});
    const int32_t before = Tracker().GetUserCount();
    // No folder can be made for a new child: a file stands where the children's folder was.
    const fs::path away = DataFolder().string() + ".away";
    fs::rename(DataFolder(), away);
    // Making a folder beneath a plain file fails with ENOTDIR, which gives the "Not a directory"
    // text looked for below. The unnamed stream closes at the end of this statement, so the file
    // is in place before the dialog opens.
    std::ofstream(DataFolder()) << "in the way";
    const int32_t result = Run(0, 1, [&] {
        Key(9, 9);
        Type("Fox");
        Key(13, 13);
        // The dialog says why and stays open, so a known name or the guest can be picked.
        EXPECT_FALSE(Dialog().IsDone());
        // On failure this leaves the step at once, which keeps the index on the next line within
        // the list.
        ASSERT_EQ(host_.GetMessageBoxes().size(), 1u);
        const std::string &said = host_.GetMessageBoxes()[0];
        EXPECT_NE(said.find("\"Fox\""), std::string::npos) << said;
        EXPECT_NE(said.find(": Not a directory"), std::string::npos) << "the cause: " << said;
        EXPECT_EQ(Dialog().GetNameBox()->GetText(), "Fox");
        // Choosing a row makes the list decide again, so the "Fox" typed before is not tried a
        // second time by Enter.
        ClickRow(0);
        Key(13, 13);
    });
    // The file has to go first, because a folder cannot be renamed onto a plain file.
    fs::remove(DataFolder());
    fs::rename(away, DataFolder());
    EXPECT_EQ(result, kOK);
    EXPECT_EQ(Current(), "Guest");
    EXPECT_EQ(LastUser(), "Guest");
    EXPECT_EQ(Tracker().GetUserCount(), before);
    // The failed attempt must leave no trace in the tracker either, so the name is still free to
    // use.
    EXPECT_NE(Tracker().IsNameFree("Fox"), 0);
}

TEST_F(ChooseUserDialogTest, TheNameFieldRefusesBlanksColonsAndAccentsAndTabGoesBack) {
    MakeKids({"Ann", "Bo"});
    const int32_t result = Run(0, 1, [&] {
        // The rows are Guest, Ann and Bo, so this picks Bo, the row that has to come back after
        // the visit to the name field.
        ClickRow(2);
        EXPECT_EQ(Selected(), std::vector<int32_t>{2});
        // Blanks only: OK stays disabled, and Enter does nothing.
        Key(9, 9);
        Type("   ");
        EXPECT_FALSE(OKEnabled());
        EXPECT_TRUE(Selected().empty());
        Key(13, 13);
        EXPECT_FALSE(Dialog().IsDone());
        // The colon and accented letters are refused with a beep.
        const int beeps = host_.GetBeeps();
        Type(":\xE9");
        // Two characters were refused, so two beeps are added and the three blanks stay as they
        // were.
        EXPECT_EQ(host_.GetBeeps(), beeps + 2);
        EXPECT_EQ(Dialog().GetNameBox()->GetText(), "   ");
        Type("x");
        EXPECT_TRUE(OKEnabled());
        // Tab back to the list brings the remembered row.
        Key(9, 9);
        EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &List());
        EXPECT_EQ(Selected(), std::vector<int32_t>{2});
        EXPECT_TRUE(OKEnabled());

        // The name field shows the I-beam and gives the arrow back when the mouse leaves.
        UserNameTextBox &name = *Dialog().GetNameBox();
        Mouse(platform::WM_MOUSEMOVE, name, {5, 5});
        EXPECT_EQ(GetCurrentCursor(), kIBeamCursor);
        Mouse(platform::WM_MOUSEMOVE, Dialog(), {150, 80});
        EXPECT_EQ(GetCurrentCursor(), ChooseUserDialog::kLeaveCursor);
        Key(13, 13);
    });
    EXPECT_EQ(result, kOK);
    EXPECT_EQ(Current(), "Bo");
    // Guest, Ann and Bo: the "x" left in the name field added nobody, because the focus was back
    // on the list when Enter was pressed.
    EXPECT_EQ(Tracker().GetUserCount(), 3);
}

TEST_F(ChooseUserDialogTest, EscapeCancelsOnlyWhenAllowedAndFailuresAbort) {
    MakeKids({"Ann"});
    Tracker().SetCurrentUser("Ann");
    // With escapeCancels at 0 the Escape key is ignored, and the dialog goes on to accept the
    // clicked guest with Enter.
    int32_t result = Run(0, 1, [&] {
        ClickRow(0);
        Key(27, 27);
        EXPECT_FALSE(Dialog().IsDone());
        EXPECT_EQ(XPaneDialog::GetTopModal(), &Dialog());
        Key(13, 13);
    });
    EXPECT_EQ(result, kOK);
    EXPECT_EQ(Current(), "Guest");

    result = Run(1, 1, [&] {
        ClickRow(1);
        Key(27, 27);
    });
    EXPECT_EQ(result, kCancel);
    // Ann's row was clicked before Escape, but a choice is only signed in when it is accepted, so
    // the guest of the first run remains.
    EXPECT_EQ(Current(), "Guest");
    EXPECT_EQ(LastUser(), "Guest");

    // An exception thrown while the dialog is open does not reach the caller; it closes the dialog
    // and comes back as the aborted result.
    result = Run(1, 1, [] { throw CFileException(CFileException::generic); });
    EXPECT_EQ(result, kDialogAborted);
    EXPECT_EQ(XPaneDialog::GetTopModal(), nullptr);
    EXPECT_EQ(Current(), "Guest");

    // Without a kid tracker nobody can be chosen: the dialog ends at once.
    DeleteKidTracker();
    // Called without Run, as the dialog never gets as far as its modal loop and a scripted step
    // would be left waiting in the host.
    EXPECT_EQ(RunChooseUserDialog(&top_, 0, 1, nullptr), kDialogAborted);
    EXPECT_EQ(XPaneDialog::GetTopModal(), nullptr);
}

TEST_F(ChooseUserDialogTest, ALongNameIsDrawnCutWithAnEllipsis) {
    const std::string longName(20, 'W');
    MakeKids({longName, "Al"});
    const int32_t result = Run(0, 0, [&] {
        // Row 1 is Al, who sorts before the W's; its width serves as the limit for both names.
        const int32_t width = List().RowRect(1).Width();
        const XString drawn = List().RowText(XString(longName.c_str()), width);
        EXPECT_LT(drawn.GetLength(), longName.size());
        EXPECT_EQ(drawn.Mid(drawn.GetLength() - 3), "...");
        // The limit covers the ellipsis too, so the dots must fit in the row along with the
        // letters that are kept.
        EXPECT_LE(List().RowFont(drawn).TextWidth(drawn), width);
        EXPECT_EQ(List().RowText("Al", width), "Al");
        // The whole dialog draws.
        Dialog().RefreshScreen();
        Key(13, 13);
    });
    EXPECT_EQ(result, kOK);
}

class ChooseUserDialogNestPadTest : public ChooseUserDialogTest {
protected:
    void SetUp() override {
        ChooseUserDialogTest::SetUp();
        // Runs after the inherited SetUp, so that the tracker over NestPad's folder is the one in
        // use when the dialog opens.
        testsupport::StartKidTrackerOnNestPad(nestPadRoot_);
        ASSERT_EQ(Tracker().UsesNestPad(), 1);
    }
    // The inherited TearDown deletes the tracker before this member is destroyed, so the folder
    // outlasts the tracker that reads it.
    testsupport::TempDir nestPadRoot_;
};

TEST_F(ChooseUserDialogNestPadTest, OKEndsWithNestPadsChild) {
    const int32_t before = Tracker().GetUserCount();
    const int32_t result = Run(0, 1, [&] {
        EXPECT_EQ(List().GetItemCount(), 3);
        EXPECT_EQ(List().RowText(List().GetItem(2), 200), "Carl");
        // NestPad's signed-in child is the one chosen, byte for byte its row.
        EXPECT_EQ(Selected(), std::vector<int32_t>{2});
        EXPECT_EQ(List().GetItem(2), Tracker().GetCurrentUserName());
        // Neither this click nor the typed name takes effect: with NestPad in use, Enter still
        // ends with OK, but Carl stays the current child and no Zed is added.
        ClickRow(1);
        EXPECT_TRUE(OKEnabled());
        Key(9, 9);
        Type("Zed");
        Key(13, 13);
    });
    EXPECT_EQ(result, kOK);
    EXPECT_EQ(Current(), "Carl");
    EXPECT_EQ(Tracker().GetUserCount(), before);
}

} // namespace
