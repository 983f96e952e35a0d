/*
 * Drives a text box with made-up key, mouse and command events and checks its text, selection,
 * scroll offset, undo steps and the reports its parent pane receives. Key events go straight to
 * the box, while mouse events pass through the scene's window. Cut, copy, paste and clear are
 * posted, so a test has to run the posted callbacks before it looks at their result. The clipboard
 * and the command queue are shared by all boxes, which is why the fixture resets both before each
 * test.
 */
#include "framework/controls/XTextBox.h"

#include "framework/core/NumberText.h"
#include "framework/core/XCommandQueue.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/core/XPostedCallback.h"
#include "framework/display/XCursorSaver.h"
#include "tests/framework/controls/ControlTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace controltest;

// A box whose characters are all 10 pixels wide.
class FixedBox : public XTextBox {
public:
    using XTextBox::MeasureText;
    using XTextBox::XTextBox;
    // A text and maximum as a stream may hold them, the text longer than the maximum.
    void Force(const char *text, int32_t maxLength) {
        // Both fields are set directly, because SetText() would cut the text to the maximum and
        // the overlong state could not arise.
        text_ = XString(text);
        maxLength_ = maxLength;
    }

protected:
    // The width depends on the count alone, so positions can be worked out by hand: unscrolled,
    // character i covers local x 1 + 10i to 11 + 10i, and character 3 covers 31 to 41.
    int32_t MeasureText(int32_t, int32_t count) override { return 10 * count; }
};

// Parent pane that keeps each command reaching it, in order of arrival, so that a test can count
// the box's change reports.
class RecordingPane : public XPane {
public:
    using XPane::XPane;
    // Answers 1 whatever the command is; Changes() picks out the text reports afterwards.
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    int Changes() const {
        int n = 0;
        for (int32_t c : commands) {
            n += c == kTextChangedCommand ? 1 : 0;
        }
        return n;
    }
    // Grows until Start() clears it, so counts add up over the steps of a test.
    std::vector<int32_t> commands;
};

// Windows virtual-key codes, sent in wParam. For a letter the code is the upper-case character, so
// 'X' is the key and 'x' the character it types.
constexpr uint32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kHome = 36, kEnd = 35;
constexpr uint32_t kBack = 8, kDelete = 46;

// Built from pointer and length, so a zero character inside the text would not shorten what a
// check compares.
std::string S(const XString &s) {
    return std::string(s.GetData(), s.GetLength());
}

// Gives each test a new box for at most 10 characters inside a recording pane. Both objects are
// handed their parent when they are constructed, and this fixture does not delete them itself.
class XTextBoxTest : public ControlScene {
protected:
    void SetUp() override {
        ControlScene::SetUp();
        // Has to come before the box is built, because a box built while the clipboard is in this
        // fresh state loads the system's text into it.
        XTextBox::Clipboard() = ZTextClipboard{};
        XCommandQueue::Get().ClearAll();
        panel_ = new RecordingPane(MakeFourCharCode("panl"), &top_,
                                   XRect(kPaneAt, XSize(kPaneWidth, kPaneHeight)));
        // 80 pixels wide: the text starts at local x 1, each character 10 pixels.
        box_ = new FixedBox(7, panel_, XRect(10, 10, 90, 30), 10, XFontSpec(), kBlack, kWhite);
    }
    void TearDown() override {
        // Runs what is still posted while the box exists, then drops the undo steps and the
        // current target before the base fixture takes the scene down. The queue and the target
        // outlive a test, so leftovers would carry over to the next one.
        RunPostedCallbacks();
        XCommandQueue::Get().ClearAll();
        XCmdTarget::SwitchTarget(nullptr);
        ControlScene::TearDown();
    }

    // Returns the box's own answer: 1 when it took the key, 0 when it leaves the key to its owner.
    // The event goes to box_ directly, so the window's dispatch is not involved.
    int Key(uint32_t vk, int32_t c = 0, bool shift = false, bool control = false,
            bool alt = false) {
        XEvent raw;
        raw.message = platform::WM_KEYDOWN;
        raw.wParam = vk;
        raw.charCode = c;
        raw.shiftState = shift ? 1 : 0;
        raw.controlState = control ? 1 : 0;
        raw.altState = alt ? 1 : 0;
        XEvent event = raw.KeyForm();
        return box_->HandleKeyDown(&event);
    }
    void Type(const std::string &text) {
        for (char c : text) {
            // The cast to unsigned char matters because std::toupper is undefined for negative
            // values other than EOF, and a plain char can be negative.
            Key(static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c))), c);
        }
    }
    // Prepares one case. SetText() reports a change even when its second argument is false, so the
    // recorded commands are cleared last and Changes() then counts from zero.
    void Start(const char *text, int32_t start, int32_t end) {
        box_->SetText(XString(text), false);
        box_->SetSelection(start, end, false);
        panel_->commands.clear();
    }
    std::string Text() const { return S(box_->GetText()); }
    // The window's point over the box's local point.
    static XPoint At(int32_t x) { return {10 + x, 20}; }

    RecordingPane *panel_ = nullptr;
    FixedBox *box_ = nullptr;
};

// Plain arrows go one character beyond the edge they point to instead of just collapsing the
// selection: from 3..6, left gives 2 and right gives 7. Up and down go to the start and the end of
// the text, while Home and End leave the selection alone. None of these keys may alter the text or
// report a change.
TEST_F(XTextBoxTest, ArrowKeysMoveAndExtendTheSelection) {
    struct Case {
        const char *name;
        int32_t start, end;
        uint32_t key;
        bool shift, control;
        int32_t wantStart, wantEnd;
    } cases[] = {
        {"left from a selection", 3, 6, kLeft, false, false, 2, 2},
        {"right from a selection", 3, 6, kRight, false, false, 7, 7},
        {"control right from 0", 0, 0, kRight, false, true, 3, 3},
        {"control right from a blank", 2, 2, kRight, false, true, 6, 6},
        {"control left into a word", 5, 5, kLeft, false, true, 3, 3},
        {"control left from a word start", 3, 3, kLeft, false, true, 0, 0},
        {"up and down", 4, 4, kUp, false, false, 0, 0},
        {"down", 4, 4, kDown, false, false, 8, 8},
        {"shift up selects to the anchor", 4, 4, kUp, true, false, 0, 4},
        {"shift down", 4, 4, kDown, true, false, 4, 8},
        {"shift left", 4, 4, kLeft, true, false, 3, 4},
        {"shift right", 4, 4, kRight, true, false, 4, 5},
        {"shift control right", 0, 0, kRight, true, true, 0, 3},
        {"shift control left", 8, 8, kLeft, true, true, 6, 8},
        {"left at 0", 0, 0, kLeft, false, false, 0, 0},
        {"right at the end", 8, 8, kRight, false, false, 8, 8},
        {"home keeps the caret", 4, 4, kHome, false, false, 4, 4},
        {"end keeps the selection", 3, 6, kEnd, false, false, 3, 6},
    };
    for (const Case &c : cases) {
        Start("ab cd ef", c.start, c.end);
        EXPECT_EQ(Key(c.key, 0, c.shift, c.control), 1) << c.name;
        EXPECT_EQ(box_->GetSelStart(), c.wantStart) << c.name;
        EXPECT_EQ(box_->GetSelEnd(), c.wantEnd) << c.name;
        EXPECT_EQ(Text(), "ab cd ef") << c.name;
        EXPECT_EQ(panel_->Changes(), 0) << c.name;
    }
    // A keyboard selection grows from its anchor and shrinks back to it.
    Start("ab cd ef", 4, 4);
    // With the anchor at 4, two steps right give 4..6 and one back gives 4..5. Two more steps left
    // pass over the anchor, giving 4..4 and then 3..4.
    Key(kRight, 0, true);
    Key(kRight, 0, true);
    Key(kLeft, 0, true);
    EXPECT_EQ(box_->GetSelStart(), 4);
    EXPECT_EQ(box_->GetSelEnd(), 5);
    Key(kLeft, 0, true);
    Key(kLeft, 0, true);
    EXPECT_EQ(box_->GetSelStart(), 3);
    EXPECT_EQ(box_->GetSelEnd(), 4);
}

// Ends are exclusive: in "ab cd ef" the word at 3 spans 3..6, which is "cd" and the blank after
// it. The last word has nothing after it and stops at the text length, 8.
TEST_F(XTextBoxTest, WordsIncludeTheCharacterAfterThem) {
    Start("ab cd ef", 0, 0);
    int32_t s = 0;
    int32_t e = 0;
    box_->WordBounds(3, s, e);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 6);
    // Here s and e still hold 3 and 6, so the checks also show that both are written when there is
    // no word; the result is the empty range 2..2.
    box_->WordBounds(2, s, e); // a blank is no word
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 2);
    box_->WordBounds(7, s, e); // the last word ends with the text
    EXPECT_EQ(s, 6);
    EXPECT_EQ(e, 8);
    EXPECT_EQ(box_->PreviousWordStart(2), 0);
    // From the blank at 2 the next start is 6 and not 3, the same jump Control+Right makes from
    // there. At the end of the text the position stays where it is.
    EXPECT_EQ(box_->NextWordStart(2), 6);
    EXPECT_EQ(box_->NextWordStart(8), 8);
}

// An edit that alters the text sends one report. A key that finds nothing to do, such as backspace
// at 0, is still taken with the answer 1 but sends none.
TEST_F(XTextBoxTest, TypingAndEditingKeysReportEveryChange) {
    XCmdTarget::SwitchTarget(box_);
    Start("", 0, 0);
    Type("abc");
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(box_->GetSelStart(), 3);
    EXPECT_EQ(panel_->Changes(), 3);

    struct Case {
        const char *name;
        const char *text;
        int32_t start, end;
        uint32_t key;
        int32_t c;
        const char *want;
        int32_t caret;
        int changes;
    } cases[] = {
        {"replace one character", "abc", 1, 2, 'X', 'x', "axc", 2, 1},
        {"backspace", "abc", 2, 2, kBack, 0, "ac", 1, 1},
        {"backspace at 0", "abc", 0, 0, kBack, 0, "abc", 0, 0},
        {"backspace a selection", "abcd", 1, 3, kBack, 0, "ad", 1, 1},
        {"delete", "abc", 1, 1, kDelete, 0, "ac", 1, 1},
        {"delete at the end", "abc", 3, 3, kDelete, 0, "abc", 3, 0},
        {"a full box beeps", "abcdefghij", 4, 4, 'K', 'k', "abcdefghij", 4, 0},
        {"a full box still replaces", "abcdefghij", 4, 5, 'K', 'k', "abcdkfghij", 5, 1},
    };
    for (const Case &c : cases) {
        Start(c.text, c.start, c.end);
        // Reset for each case, so the count left after the loop belongs to the last one alone.
        host_.ResetBeeps();
        EXPECT_EQ(Key(c.key, c.c), 1) << c.name;
        EXPECT_EQ(Text(), c.want) << c.name;
        EXPECT_EQ(box_->GetSelStart(), c.caret) << c.name;
        EXPECT_EQ(box_->GetSelEnd(), c.caret) << c.name;
        EXPECT_EQ(panel_->Changes(), c.changes) << c.name;
    }
    EXPECT_EQ(host_.GetBeeps(), 0); // the last case fitted
    // Ten characters fill the box and no selection gives way, so the new one is refused with a
    // beep. In the last case above, replacing 4..5 frees a place first: 10 - 1 + 1 = 10.
    Start("abcdefghij", 4, 4);
    Key('K', 'k');
    EXPECT_EQ(host_.GetBeeps(), 1);

    // Tab, Return and Escape go to the owner; Alt with a character types nothing.
    Start("ab", 2, 2);
    EXPECT_EQ(Key(9, 9), 0);
    EXPECT_EQ(Key(13, 13), 0);
    EXPECT_EQ(Key(27, 27), 0);
    EXPECT_EQ(Key('X', 'x', false, false, true), 0);
    EXPECT_EQ(Text(), "ab");
    // Comes last because the box stays disabled from here on.
    box_->SetEnabled(0, false);
    EXPECT_EQ(Key('X', 'x'), 0);
    EXPECT_EQ(Text(), "ab");
}

TEST_F(XTextBoxTest, SetTextAndSetMaxLength) {
    box_->SetText(XString("hello"), true);
    EXPECT_EQ(panel_->Changes(), 1);
    EXPECT_EQ(box_->GetSelStart(), 5);
    box_->SetText(XString("hello"), true);
    EXPECT_EQ(panel_->Changes(), 1); // the same text: nothing
    // Fourteen characters are cut to the maximum of 10, the caret goes to the new end, and the
    // change is reported although the second argument is false.
    box_->SetText(XString("abcdefghijklmn"), false);
    EXPECT_EQ(Text(), "abcdefghij");
    EXPECT_EQ(box_->GetSelStart(), 10);
    EXPECT_EQ(panel_->Changes(), 2);
    box_->SetMaxLength(20, true);
    EXPECT_EQ(panel_->Changes(), 2); // nothing cut
    // A lower maximum cuts the present text, and the caret is pulled back from 10 to 4 so that it
    // does not lie past the end.
    box_->SetMaxLength(4, true);
    EXPECT_EQ(Text(), "abcd");
    EXPECT_EQ(box_->GetSelStart(), 4);
    EXPECT_EQ(box_->GetSelEnd(), 4);
    EXPECT_EQ(panel_->Changes(), 3);
    box_->SetNumber(-42, false);
    EXPECT_EQ(Text(), "-42");

    // Blanks around a number are accepted, but an empty text is no number and throws instead of
    // giving 0.
    box_->SetText(XString(" 42 "), false);
    EXPECT_EQ(box_->GetValue(), 42);
    box_->SetText(XString(""), false);
    EXPECT_THROW(box_->GetValue(), XStrToIntException);
}

// Commands that edit or copy act when the posted callbacks run, while Select All acts at once. A
// command the box does not know is answered with 0.
TEST_F(XTextBoxTest, EditCommandsUndoAndTheClipboard) {
    XCmdTarget::SwitchTarget(box_);
    Start("abcdef", 1, 3);
    box_->SendCommand(kEditCopyCommand);
    RunPostedCallbacks();
    EXPECT_EQ(S(XTextBox::Clipboard().text), "bc");
    EXPECT_EQ(panel_->Changes(), 0);

    box_->SendCommand(kEditCutCommand);
    EXPECT_EQ(Text(), "abcdef"); // edits run from the posted queue
    RunPostedCallbacks();
    EXPECT_EQ(Text(), "adef");
    EXPECT_EQ(panel_->Changes(), 1);

    // Pasting "bc" at 4, the end of "adef", leaves the caret behind the inserted text: 4 + 2 = 6.
    box_->SetSelection(4, 4, false);
    box_->SendCommand(kEditPasteCommand);
    RunPostedCallbacks();
    EXPECT_EQ(Text(), "adefbc");
    EXPECT_EQ(box_->GetSelStart(), 6);
    EXPECT_EQ(panel_->Changes(), 2);

    // Undo and redo restore text, selection and clipboard, and report nothing.
    XCommandQueue::Get().Undo();
    EXPECT_EQ(Text(), "adef");
    EXPECT_EQ(box_->GetSelStart(), 4);
    XCommandQueue::Get().Redo();
    EXPECT_EQ(Text(), "adefbc");
    EXPECT_EQ(panel_->Changes(), 2);

    box_->SetSelection(0, 2, false);
    box_->SendCommand(kEditClearCommand);
    RunPostedCallbacks();
    EXPECT_EQ(Text(), "efbc");
    EXPECT_EQ(panel_->Changes(), 3);
    box_->SendCommand(kEditSelectAllCommand);
    EXPECT_EQ(box_->GetSelStart(), 0);
    EXPECT_EQ(box_->GetSelEnd(), 4);
    EXPECT_EQ(box_->HandleCommand(MakeFourCharCode("othr"), nullptr), 0);

    // Three keystrokes in a row are one undo step, which brings back the clipboard too.
    Start("xy", 2, 2);
    // The clipboard is changed once before the typing and once after it. Undo gives back "clip",
    // so the step has to hold the contents from before the typing and not those found when the
    // callbacks run.
    XTextBox::Clipboard().text = XString("clip");
    Type("abc");
    XTextBox::Clipboard().text = XString("later");
    RunPostedCallbacks();
    EXPECT_EQ(XCommandQueue::Get().GetUndoCount(), 1);
    XCommandQueue::Get().Undo();
    // The count of 1 alone would not prove that the keys were joined, since the queue's depth is
    // limited; going from "xyabc" straight back to "xy" does.
    EXPECT_EQ(Text(), "xy");
    EXPECT_EQ(box_->GetSelStart(), 2);
    EXPECT_EQ(S(XTextBox::Clipboard().text), "clip");
    XCommandQueue::Get().Redo();
    EXPECT_EQ(Text(), "xyabc");

    // Moving the caret starts a new step.
    Start("xy", 2, 2);
    Type("a");
    // Left moves the caret from 3 to 2, so the 'b' lands before the 'a' and the text is "xyba".
    // One undo then takes back only the 'b'.
    Key(kLeft);
    Type("b");
    RunPostedCallbacks();
    XCommandQueue::Get().SetUndoDepth(5);
    XCommandQueue::Get().Undo();
    EXPECT_EQ(Text(), "xya");
    // The queue outlives the test, so the depth of 5 must not be left behind.
    XCommandQueue::Get().SetUndoDepth(1);
}

// The first box built on a fresh clipboard takes over the system's text, cut to kMaxClipboardLoad,
// and later boxes keep what is there. Copy() changes only the clipboard the boxes share.
TEST_F(XTextBoxTest, TheSystemClipboardIsReadOnceAndNeverWritten) {
    // The fixture has already built a box, so the clipboard is made fresh again to let the next
    // one load.
    XTextBox::Clipboard() = ZTextClipboard{};
    host_.SetClipboardText(std::string(2000, 'q'));
    FixedBox other(8, panel_, XRect(0, 40, 80, 60), 10, XFontSpec(), kBlack, kWhite);
    EXPECT_EQ(XTextBox::Clipboard().text.GetLength(), kMaxClipboardLoad);
    host_.SetClipboardText(std::string("new"));
    FixedBox third(9, panel_, XRect(0, 40, 80, 60), 10, XFontSpec(), kBlack, kWhite);
    // A second load would have left only the three characters of "new".
    EXPECT_EQ(XTextBox::Clipboard().text.GetLength(), kMaxClipboardLoad);

    other.SetText(XString("abc"), false);
    other.SetSelection(0, 3, false);
    other.Copy();
    EXPECT_EQ(S(XTextBox::Clipboard().text), "abc");
    std::string system;
    ASSERT_TRUE(host_.GetClipboardText(&system));
    EXPECT_EQ(system, "new");
    host_.SetClipboardText(std::nullopt);
}

// Deleting a box has to remove its undo steps from the queue and disarm its waiting commands,
// since either would otherwise act on an object that is gone.
TEST_F(XTextBoxTest, CommandsLeaveTheQueueWithTheirBox) {
    auto *doomed = new FixedBox(8, panel_, XRect(0, 40, 80, 60), 10, XFontSpec(), kBlack, kWhite);
    XCmdTarget::SwitchTarget(doomed);
    XEvent raw;
    raw.message = platform::WM_KEYDOWN;
    raw.wParam = 'A';
    raw.charCode = 'a';
    XEvent event = raw.KeyForm();
    // Sent by hand because Key() and Type() address box_.
    doomed->HandleKeyDown(&event);
    RunPostedCallbacks();
    EXPECT_EQ(XCommandQueue::Get().CanUndo(), 1);
    doomed->SetSelection(0, 1, false);
    doomed->SendCommand(kEditCutCommand); // still waiting when the box dies
    delete doomed;
    EXPECT_EQ(XCommandQueue::Get().CanUndo(), 0);
    RunPostedCallbacks(); // the orphaned cut does nothing
    // Checked again after the callbacks, so that the cut has not entered a new step either.
    EXPECT_EQ(XCommandQueue::Get().CanUndo(), 0);
}

TEST_F(XTextBoxTest, MousePlacesTheCaretAndSelectsWords) {
    Start("ab cd ef", 0, 0);
    Click(At(25)); // the first press only makes the box the target
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), box_);
    EXPECT_EQ(box_->GetSelStart(), 0);
    Click(At(24)); // just before the middle of "c" (x 21..31): the caret before it
    EXPECT_EQ(box_->GetSelStart(), 2);
    EXPECT_EQ(box_->GetSelEnd(), 2);
    // Character 2 covers x 21 to 31 with its middle at 26, so 24 puts the caret before it, at 2,
    // and 27 puts it after, at 3.
    Click(At(27));
    EXPECT_EQ(box_->GetSelStart(), 3);

    // A double click on "c" selects "cd " and keeps it while the button is held there.
    XEvent second = Mouse(platform::WM_LBUTTONDOWN, At(36));
    // The point x 36 lies in character 3, whose word is 3..6. The move that follows at the same
    // point must not shrink the selection to single characters.
    second.clickCount = 2;
    window_.MouseDown(second);
    Move(At(36));
    EXPECT_EQ(box_->GetSelStart(), 3);
    EXPECT_EQ(box_->GetSelEnd(), 6);
    Up(At(36));
    // The value -1 means that no anchor is held; releasing the button ends the drag.
    EXPECT_EQ(box_->GetAnchor(), -1);

    // A drag selects by characters.
    Down(At(5));
    // The press at x 5 is left of the middle of character 0, at 6, and gives 0; x 44 is left of
    // the middle of character 4, at 46, and gives 4.
    Move(At(44));
    Up(At(44));
    EXPECT_EQ(box_->GetSelStart(), 0);
    EXPECT_EQ(box_->GetSelEnd(), 4);
}

TEST_F(XTextBoxTest, DraggingOutsideScrollsAtMostOneStepEach200Ms) {
    // Raised first, because the 20 letters would otherwise be cut to 10 and leave less to scroll.
    box_->SetMaxLength(30, false);
    Start("abcdefghijklmnopqrst", 0, 0); // 200 pixels
    XCmdTarget::SwitchTarget(box_);
    Down(At(5));
    Move(At(100)); // right of the box, at once: too soon
    EXPECT_EQ(box_->GetScroll(), -1);
    host_.Wait(201);
    Move(At(100));
    const int32_t first = box_->GetScroll();
    EXPECT_GT(first, -1);
    // No time passes before these two moves, so they fall within 200 ms of the last step and must
    // not scroll: speed depends on time, not on the number of events.
    Move(At(101));
    Move(At(102));
    EXPECT_EQ(box_->GetScroll(), first);
    host_.Wait(201);
    Move(At(100));
    EXPECT_GT(box_->GetScroll(), first);
    // Back inside, the end of the selection follows the mouse without a wait, while the start
    // stays at 0, where the drag began.
    const int32_t selected = box_->GetSelEnd();
    Move(At(60)); // inside, every move counts
    EXPECT_NE(box_->GetSelEnd(), selected);
    Up(At(60));
    EXPECT_EQ(box_->GetSelStart(), 0);
}

// Character i is drawn at local x 10i - GetScroll(), so an offset of -1 puts the first one at 1.
TEST_F(XTextBoxTest, ScrollingKeepsTheCaretInView) {
    box_->SetMaxLength(30, false);
    Start("", 0, 0);
    EXPECT_EQ(box_->GetScroll(), -1); // unscrolled: the text starts one pixel in
    Type("abcdefghijkl");             // 120 pixels in an 80-pixel box
    EXPECT_GT(box_->GetScroll(), 0);
    EXPECT_TRUE(box_->IsCharVisible(11));
    // Home and End move only the view here; the caret stays at 12 behind the last letter.
    Key(kHome);
    EXPECT_EQ(box_->GetScroll(), -1);
    EXPECT_EQ(box_->GetSelStart(), 12);
    // End sets the offset to 42, since 120 - 42 = 78.
    Key(kEnd);
    // The end of the text rests 2 pixels inside the right edge.
    EXPECT_EQ(120 - box_->GetScroll(), 80 - 2);
    // Cleared whole, a short text goes back to its unscrolled place.
    box_->SetSelection(0, 12, false);
    // The new text is 20 pixels wide and fits, so an offset left over from the long text would
    // push it out of view.
    Key(kBack);
    Type("ab");
    Key(kEnd);
    EXPECT_LE(box_->GetScroll(), 0);
}

TEST_F(XTextBoxTest, TheIBeamOverAnEnabledBoxAndTheStreamCreator) {
    EXPECT_EQ(box_->MouseEnter(), 1);
    EXPECT_EQ(GetCurrentCursor(), kIBeamCursor);
    // Once disabled, the box no longer asks for mouse moves and cannot become the target.
    box_->SetEnabled(0, false);
    box_->MouseEnter();
    EXPECT_EQ(box_->WantsMouseMoved(), 0);
    EXPECT_EQ(box_->CanBeTarget(), 0);

    TxtBoxClassCreatorFunctor::Register();
    TxtBoxClassCreatorFunctor::Register(); // once only
    EXPECT_TRUE(XReanimator::Get().IsRegistered(MakeFourCharCode("TxBx")));
    box_->SetText(XString("made"), false);
    XOutHandleStream out;
    box_->WriteTo(out);
    XInHandleStream in(out.GetHandle());
    const std::unique_ptr<XStreamable> made =
        XReanimator::Get().CreateObject(MakeFourCharCode("TxBx"), &in);
    // The creator returns a general XStreamable, so the cast checks that the class code really led
    // to a text box.
    auto *box = dynamic_cast<XTextBox *>(made.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(S(box->GetText()), "made");
}

TEST_F(XTextBoxTest, StreamFormRoundTripsAndAnOverlongTextTakesNothing) {
    box_->SetText(XString("name"), false);
    // Differs from the fixture's maximum of 10, so the 6 read back must come from the stream.
    box_->SetMaxLength(6, false);
    XOutHandleStream out;
    box_->WriteTo(out);
    XInHandleStream in(out.GetHandle());
    XTextBox read(&in);
    EXPECT_EQ(S(read.GetText()), "name");
    EXPECT_EQ(read.GetMaxLength(), 6);
    EXPECT_EQ(read.GetFont(), box_->GetFont());
    EXPECT_EQ(read.GetBackColor(), kWhite);
    EXPECT_EQ(read.GetInset(), XPoint(1, 1));
    EXPECT_EQ(read.GetClassCode(), MakeFourCharCode("TxBx"));

    // A text stored longer than its maximum stays, and has no room for more.
    box_->Force("abcdefgh", 4);
    XOutHandleStream longer;
    box_->WriteTo(longer);
    XInHandleStream again(longer.GetHandle());
    // Reading keeps all 8 characters although the maximum is 4. The room left is then below zero
    // and has to count as none.
    FixedBox full(&again);
    EXPECT_EQ(S(full.GetText()), "abcdefgh");
    full.SetSelection(8, 8, false);
    host_.ResetBeeps();
    full.InsertText(XString("x"));
    EXPECT_EQ(S(full.GetText()), "abcdefgh");
    EXPECT_EQ(host_.GetBeeps(), 1);
    // Removing "abc" leaves 5 characters, still more than the maximum of 4, so the "x" is dropped
    // and "defgh" remains.
    full.SetSelection(0, 3, false);
    full.InsertText(XString("x")); // the selection still goes
    EXPECT_EQ(S(full.GetText()), "defgh");
}

} // namespace
