#include "framework/controls/XTextBoxAnimation.h"
#include "framework/controls/XFileNameTextBox.h"
#include "framework/controls/XTextBox.h"

#include "framework/core/XCommandQueue.h"
#include "framework/core/XPostedCallback.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPixelMapDrawer.h"
#include "tests/framework/controls/ControlTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace controltest;

constexpr uint32_t kBack = 8, kDelete = 46;

// Ten pixels a character.
class FixedField : public XTextBoxAnimation {
public:
    using XTextBoxAnimation::XTextBoxAnimation;

protected:
    int32_t MeasureText(int32_t, int32_t count) override { return 10 * count; }
};

class FixedNameBox : public XFileNameTextBox {
public:
    using XFileNameTextBox::XFileNameTextBox;

protected:
    int32_t MeasureText(int32_t, int32_t count) override { return 10 * count; }
};

// The end of the field's command chain: counts what climbs to it.
class Owner : public XCmdTarget {
public:
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    int Count(int32_t command) const {
        int n = 0;
        for (int32_t c : commands) {
            n += c == command ? 1 : 0;
        }
        return n;
    }
    std::vector<int32_t> commands;
};

std::string S(const XString &s) {
    return std::string(s.GetData(), s.GetLength());
}

XEvent KeyEvent(uint32_t vk, int32_t c) {
    XEvent raw;
    raw.message = platform::WM_KEYDOWN;
    raw.wParam = vk;
    raw.charCode = c;
    return raw.KeyForm();
}

class XTextBoxAnimationTest : public ControlScene {
protected:
    void SetUp() override {
        ControlScene::SetUp();
        XTextBoxAnimation::Clipboard() = ZTextClipboard{};
        XTextBox::Clipboard() = ZTextClipboard{};
        XCommandQueue::Get().ClearAll();
        // 60 x 20 at (10, 10): with the one-pixel frame and inset the text area is 56 wide.
        field_ = new FixedField(layers_.animation, XRect(10, 10, 70, 30), &owner_);
    }
    void TearDown() override {
        RunPostedCallbacks();
        XCommandQueue::Get().ClearAll();
        XCmdTarget::SwitchTarget(nullptr);
        ControlScene::TearDown();
    }
    int Key(uint32_t vk, int32_t c = 0) {
        XEvent event = KeyEvent(vk, c);
        return field_->HandleKeyDown(&event);
    }
    void Type(const std::string &text) {
        for (char c : text) {
            Key(static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c))), c);
        }
    }

    Owner owner_;
    FixedField *field_ = nullptr;
};

TEST_F(XTextBoxAnimationTest, EditsReportUcgtAndSettersDoNot) {
    EXPECT_EQ(field_->GetMaxLength(), 256);
    EXPECT_EQ(field_->GetScroll(), 0);
    EXPECT_EQ(field_->GetTextArea(), XRect(12, 12, 68, 28));

    field_->SetText(XString("hello"), true);
    field_->SetMaxLength(3, true);
    EXPECT_EQ(S(field_->GetText()), "hel");
    EXPECT_EQ(field_->GetSelStart(), 3);
    EXPECT_EQ(owner_.Count(kFieldChangedCommand), 0);

    XCmdTarget::SwitchTarget(field_);
    // A full field takes nothing, and still reports.
    Type("x");
    EXPECT_EQ(S(field_->GetText()), "hel");
    EXPECT_EQ(owner_.Count(kFieldChangedCommand), 1);
    field_->SetMaxLength(10, false);
    Type("p");
    Key(8);
    Key(37);
    Key(46);
    EXPECT_EQ(S(field_->GetText()), "he");
    EXPECT_EQ(owner_.Count(kFieldChangedCommand), 4);

    field_->SetSelection(0, 2, false);
    field_->XCmdTarget::SendCommand(kEditCutCommand);
    RunPostedCallbacks();
    EXPECT_EQ(S(field_->GetText()), "");
    EXPECT_EQ(owner_.Count(kFieldChangedCommand), 5);
    EXPECT_EQ(S(XTextBoxAnimation::Clipboard().text), "he");
    EXPECT_EQ(XTextBox::Clipboard().text.GetLength(), 0u) << "the boxes keep their own";
    XCommandQueue::Get().Undo();
    EXPECT_EQ(S(field_->GetText()), "he");
    EXPECT_EQ(owner_.Count(kFieldChangedCommand), 5);
}

TEST_F(XTextBoxAnimationTest, ScrollStartsAtZeroAndClearingEverythingResetsIt) {
    XCmdTarget::SwitchTarget(field_);
    Type("abcdefghij"); // 100 pixels in a 56-pixel area
    EXPECT_GT(field_->GetScroll(), 0);
    EXPECT_TRUE(field_->IsCharVisible(9));
    // The end of the text rests 2 pixels inside the area's right edge.
    EXPECT_EQ(100 - field_->GetScroll(), 56 - 2);
    field_->SetSelection(0, 10, false);
    Key(46);
    EXPECT_EQ(field_->GetScroll(), 0);
    // Replacing a one-character selection leaves the caret after the new character.
    Type("ab");
    field_->SetSelection(0, 1, false);
    Type("z");
    EXPECT_EQ(S(field_->GetText()), "zb");
    EXPECT_EQ(field_->GetSelStart(), 1);
    EXPECT_EQ(field_->GetSelEnd(), 1);
}

// A text that gets shorter scrolls back: its end rests 2 pixels inside the area's right edge,
// or, once it fits, its start shows; the caret stays in the area.
TEST_F(XTextBoxAnimationTest, AShortenedTextScrollsBackSoItsStartShows) {
    struct Case {
        const char *name;
        int32_t start, end; // the selection in "abcdefghij" before the keys
        uint32_t key;
        int32_t c;
        int times;
        const char *want;
        int32_t scroll;
    } cases[] = {
        {"three backspaces", 10, 10, kBack, 0, 3, "abcdefg", 70 - 54},
        {"backspaces until it fits", 10, 10, kBack, 0, 5, "abcde", 0},
        {"deletes after the caret", 4, 4, kDelete, 0, 3, "abcdhij", 70 - 54},
        {"the selected tail cleared", 3, 10, kBack, 0, 1, "abc", 0},
        {"the selected tail typed over", 6, 10, 'Z', 'z', 1, "abcdefz", 70 - 54},
    };
    XCmdTarget::SwitchTarget(field_);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field_->SetText(XString(""), false);
        Type("abcdefghij"); // 100 pixels in a 56-pixel area
        ASSERT_EQ(field_->GetScroll(), 100 - 54);
        field_->SetSelection(c.start, c.end, false);
        for (int i = 0; i < c.times; ++i) {
            Key(c.key, c.c);
        }
        EXPECT_EQ(S(field_->GetText()), c.want);
        EXPECT_EQ(field_->GetScroll(), c.scroll);
        const XRect area = field_->GetTextArea();
        const int32_t caret = area.left - field_->GetScroll() + 10 * field_->GetSelStart();
        EXPECT_GE(caret, area.left);
        EXPECT_LT(caret, area.right);
    }
}

// A name longer than its field, scrolled, draws nothing outside the field's frame (what stands
// beside the field keeps its pixels) and leaves the frame whole; shortened until it fits, it
// shows from its first letter.
TEST_F(XTextBoxAnimationTest, AScrolledNameStaysInsideTheField) {
    auto *field = new XTextBoxAnimation(layers_.animation, XRect(40, 20, 90, 44), &owner_);
    XCmdTarget::SwitchTarget(field);
    for (const char c : std::string("My Air Show and a big blue dog")) {
        XEvent event =
            KeyEvent(static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c))), c);
        field->HandleKeyDown(&event);
    }
    ASSERT_GT(field->GetScroll(), 40) << "the name runs far out of the field";
    const XRect bounds = field->GetBoundsRect();
    const XRect inside = XRect(bounds).Inset(1, 1);
    const auto draw = [&] {
        auto map = pixeltest::FilledMap(kPaneWidth, kPaneHeight, 7);
        XPixelMapDrawer drawer(*map);
        field->Draw(drawer, XRect(0, 0, kPaneWidth, kPaneHeight));
        return map;
    };
    const auto frameColour = pixeltest::PixelAt(*draw(), bounds.left, bounds.top);
    // The leftmost column with ink inside the frame.
    const auto firstInk = [&](XPixelMap &map) {
        const uint8_t back = pixeltest::PixelAt(map, inside.right - 1, inside.top);
        for (int32_t x = inside.left; x < inside.right; ++x) {
            for (int32_t y = inside.top; y < inside.bottom; ++y) {
                if (pixeltest::PixelAt(map, x, y) != back) {
                    return x;
                }
            }
        }
        return inside.right;
    };
    for (const bool shortened : {false, true}) {
        SCOPED_TRACE(shortened ? "shortened" : "long");
        const auto map = draw();
        for (int32_t y = 0; y < kPaneHeight; ++y) {
            for (int32_t x = 0; x < kPaneWidth; ++x) {
                const XPoint p(x, y);
                if (!bounds.Contains(p)) {
                    ASSERT_EQ(pixeltest::PixelAt(*map, x, y), 7) << "spilt at " << x << "," << y;
                } else if (!inside.Contains(p)) {
                    ASSERT_EQ(pixeltest::PixelAt(*map, x, y), frameColour)
                        << "frame at " << x << "," << y;
                }
            }
        }
        if (shortened) {
            EXPECT_EQ(field->GetScroll(), 0);
            EXPECT_LE(firstInk(*map), field->GetTextArea().left + 2) << "the M shows";
        } else {
            EXPECT_LT(firstInk(*map), inside.left + 3) << "letters run to the left edge";
        }
        // Back to "My Air": it fits.
        while (field->GetText().GetLength() > 6) {
            XEvent back = KeyEvent(kBack, 0);
            field->HandleKeyDown(&back);
        }
    }
    XCmdTarget::SwitchTarget(nullptr);
    delete field;
}

TEST_F(XTextBoxAnimationTest, TheCaretBlinksOnlyWhileTheFieldIsTheTarget) {
    EXPECT_EQ(field_->GetNextTime(), kNotScheduled);
    XCmdTarget::SwitchTarget(field_);
    EXPECT_NE(field_->GetNextTime(), kNotScheduled);
    host_.Wait(1);
    layers_.animation->Step();
    EXPECT_EQ(field_->GetCaretPhase(), 1);
    EXPECT_FALSE(field_->IsDue());
    layers_.animation->Step();
    EXPECT_EQ(field_->GetCaretPhase(), 1); // not yet due
    host_.Wait(600);
    layers_.animation->Step();
    EXPECT_EQ(field_->GetCaretPhase(), 0);
    // With a selection there is no caret: the field waits, due, for it to go.
    field_->SetText(XString("ab"), false);
    field_->SetSelection(0, 2, false);
    host_.Wait(600);
    layers_.animation->Step();
    EXPECT_TRUE(field_->IsDue());
    EXPECT_EQ(field_->GetCaretPhase(), 0);
    XCmdTarget::SwitchTarget(nullptr);
    EXPECT_EQ(field_->GetNextTime(), kNotScheduled);
    field_->SetActive(false); // only repaints: the field stays active
    EXPECT_TRUE(field_->IsActive());
}

// A field with no caret to blink (hidden, or showing a selection) asks the loop for no step
// until that changes; the first step after it blinks at once.
TEST_F(XTextBoxAnimationTest, AFieldWithNoCaretToBlinkAsksForNoStep) {
    field_->SetText(XString("ab"), false);
    XCmdTarget::SwitchTarget(field_);
    struct Case {
        const char *state;
        std::function<void()> hold;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"a selection", [this] { field_->SetSelection(0, 2, false); },
         [this] { field_->SetSelection(2, 2, false); }},
        {"hidden", [this] { field_->SetVisible(false); }, [this] { field_->SetVisible(true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        c.hold();
        host_.Wait(600);
        layers_.animation->Step();
        EXPECT_EQ(layers_.animation->GetNextStepTime(), kNotScheduled);
        c.release();
        EXPECT_LT(layers_.animation->GetNextStepTime(), GetAnimationClock()) << "due at once";
        const int32_t phase = field_->GetCaretPhase();
        layers_.animation->Step();
        EXPECT_NE(field_->GetCaretPhase(), phase) << "blinks at the first step";
    }
    XCmdTarget::SwitchTarget(nullptr);
}

TEST_F(XTextBoxAnimationTest, ClicksAndDrawing) {
    field_->SetText(XString("ab cd"), false);
    Click({40, 20}); // first press: becomes the target
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), field_);
    Click({43, 20}); // "c" spans 42..52 from the area's left edge 12
    EXPECT_EQ(field_->GetSelStart(), 3);
    XEvent second = Mouse(platform::WM_LBUTTONDOWN, {45, 20});
    second.clickCount = 2;
    window_.MouseDown(second);
    Move({45, 20});
    Up({45, 20});
    EXPECT_EQ(field_->GetSelStart(), 3);
    EXPECT_EQ(field_->GetSelEnd(), 5);

    // Drawing leaves the drawer's clip as it found it.
    XPixelMap map(XSize(96, 64));
    XPixelMapDrawer drawer(map);
    drawer.SetClipRect(XRect(0, 0, 50, 50));
    const XRect before = drawer.GetClipBox();
    field_->Draw(drawer, XRect(0, 0, 96, 64));
    EXPECT_EQ(drawer.GetClipBox(), before);
    pane_->Update();
    EXPECT_NE(pixeltest::PixelAt(Screen(), 10, 10), PicturePixel(10, 10)) << "the frame";
}

TEST_F(XTextBoxAnimationTest, FileNameBoxTurnsUnwantedCharactersIntoDashes) {
    auto *box = new FixedNameBox(3, &top_, XRect(0, 0, 80, 20), 20, XFontSpec(), kBlack, kWhite);
    EXPECT_TRUE(box->IsOpaque());
    XCmdTarget::SwitchTarget(box);
    for (const char c : std::string("a.b")) {
        XEvent event = KeyEvent(c == '.' ? 190 : static_cast<uint32_t>(std::toupper(c)), c);
        box->HandleKeyDown(&event);
    }
    EXPECT_EQ(S(box->GetText()), "a-b");
    XTextBox::Clipboard().text = XString("x.y/z\\w*?");
    box->Paste();
    EXPECT_EQ(S(box->GetText()), "a-bx-y-z-w--");
    box->SetText(XString("keep.this"), false);
    EXPECT_EQ(S(box->GetText()), "keep.this");
    delete box;
}

} // namespace
