/*
 * Hosts the shared one-line editor inside an animation and supplies what the editor asks of its
 * host: geometry, painting, repaint requests and the sending of commands. Keys and commands go
 * from the command chain into ZTextEditor, which calls back through the overridden hooks. A press
 * on a field that is not the current target only makes it the target; a press after that starts a
 * tracker, which feeds the mouse to the editor. Becoming the target starts the steps that blink
 * the caret, and agreeing to resign stops them.
 */
#include "framework/controls/XTextBoxAnimation.h"

#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPortDrawer.h"
#include "platform/Clock.h"

namespace {

constexpr int32_t kDefaultMaxLength = 256;

} // namespace

// The static is built on the first call, which the constructor makes while initialising its
// ZTextEditor base, so the clipboard exists before any field uses it. All fields of this class
// share it.
ZTextClipboard &XTextBoxAnimation::Clipboard() {
    static ZTextClipboard clipboard;
    return clipboard;
}

XTextBoxAnimation::XTextBoxAnimation(XAnimationLayer *layer, const XRect &bounds,
                                     XCmdTarget *nextHandler)
    : XAnimation(layer), XCmdTarget(nextHandler), ZTextEditor(Clipboard(), kDefaultMaxLength, 0),
      size_(bounds.Size()), frameColor_(kBlack) {
    textColor_ = kBlack;
    selectionColor_ = GetSystemHighlightTextColor();
    selectedTextColor_ = SelectedTextColorFor(kBlack);
    backColor_ = kWhite;
    reportsEmptyInsert_ = true;
    emptyResetsScroll_ = true;
    MoveTo(bounds.TopLeft());
    Clipboard().LoadOnce();
}

XTextBoxAnimation::~XTextBoxAnimation() {
    if (auto *tracker = dynamic_cast<ZTextAnimBoxTracker *>(XBaseTracker::GetCurrentTracker())) {
        tracker->ForgetField();
    }
}

XLayerPane *XTextBoxAnimation::GetLayerPane() const {
    return GetLayer() != nullptr ? GetLayer()->GetPane() : nullptr;
}

// An inactive field is never due, whatever its schedule says, so its caret does not blink.
bool XTextBoxAnimation::IsDue() {
    return IsActive() && XAnimation::IsDue();
}

void XTextBoxAnimation::Step() {
    if (IsHeld()) {
        return; // stays due, to blink at the first step once the hold ends
    }
    BlinkCaret();
    // Each step books the next one; without this the blinking would not keep to the caret's
    // interval.
    ScheduleIn(CaretBlinkTime());
}

void XTextBoxAnimation::SetActive(bool) {
    Invalidate(false);
}

void XTextBoxAnimation::GetBounds(XRect &bounds) const {
    bounds = XRect(GetPosition(), size_);
}

// Everything inside the frame. Bounds of (10, 10, 110, 30) with a frame of width 1 give (11, 11,
// 109, 29); with drawFrame_ 0 the width is ignored and the bounds come back whole.
XRect XTextBoxAnimation::FrameInset() const {
    const int32_t frame = drawFrame_ != 0 ? frameWidth_ : 0;
    return XRect(GetBoundsRect()).Inset(frame, frame);
}

XRect XTextBoxAnimation::GetTextArea() const {
    return FrameInset().Inset(inset_.x, inset_.y);
}

XRect XTextBoxAnimation::GetTextRect() {
    const XRect area = GetTextArea();
    return CenteredTextRect(area, area.left);
}

// The rectangle does not include the scroll: Draw and DrawCaret subtract scroll_ from it
// themselves, so a new caller must do the same.
XRect XTextBoxAnimation::GetSelectionRect() {
    const XRect inner = FrameInset();
    return SelectionRectIn(inner, inner.left);
}

// Paints from back to front: frame, background, selection, text. The clip argument is ignored and
// the whole field is drawn each time.
void XTextBoxAnimation::Draw(XDrawer &drawer, const XRect &) {
    XRect rect = GetBoundsRect();
    if (drawFrame_ != 0) {
        drawer.FrameRect(rect, frameColor_, XPoint(frameWidth_, frameWidth_));
        // Inset changes rect in place, so the background and the selection below stay inside the
        // frame.
        rect.Inset(frameWidth_, frameWidth_);
    }
    drawer.FillRect(rect, backColor_);
    if (IsActive() && HasSelection()) {
        // The selection is shifted by the scroll and then cut to the inside of the frame, since a
        // long selection in scrolled text can reach past either side.
        DrawSelection(drawer, (GetSelectionRect() - XPoint(scroll_, 0)).Intersect(rect),
                      IsCurrent());
    }
    if (!text_.IsEmpty()) {
        DrawText(drawer);
    }
}

void XTextBoxAnimation::DrawText(XDrawer &drawer) {
    DrawTextRuns(drawer, IsActive(), IsCurrent());
}

void XTextBoxAnimation::DrawTextRun(XDrawer &drawer, int32_t start, int32_t count,
                                    const XRGBColor &color) {
    if (count < 1) {
        return;
    }
    // Scrolled text must not spill out of the field (over the label beside it), nor over its
    // frame; the drawer's clip stays the layer's for the animations drawn after this one.
    DrawRunIn(drawer, start, count, color, GetTextRect(), FrameInset());
}

// Draws straight on the layer's pane, outside the layer's drawing pass, so it needs a pane and
// does nothing while the field has none. The caret stands at the left edge of the selection
// rectangle, less the scroll.
void XTextBoxAnimation::DrawCaret(const XRGBColor &color) {
    XLayerPane *pane = GetLayerPane();
    if (pane == nullptr) {
        return;
    }
    DrawCaretLine(static_cast<MDrawingPane *>(pane), FrameInset(),
                  GetSelectionRect().left - scroll_, color);
}

void XTextBoxAnimation::InvalidateRange(int32_t start, int32_t count) {
    int32_t left = 0;
    int32_t right = 0;
    if (!RangeExtent(start, count, GetBoundsRect().right, left, right)) {
        return;
    }
    // The extent only decides whether anything visible is affected; the repaint is then of the
    // field as a whole, not of the strip from left to right.
    if (right > left) {
        Invalidate(false);
    }
    EraseBareCaret();
}

// Every path returns true, including the one for an inactive field that ignores the press.
bool XTextBoxAnimation::HandleMouseDown(const XEvent &event) {
    if (!IsActive()) {
        return true;
    }
    if (!IsCurrent()) {
        XCmdTarget::SwitchTarget(this);
        return true;
    }
    // Empty text has nothing to select, and the tracker needs the pane for its coordinates, so
    // without either no tracking starts. The pointer is not kept here; the destructor looks the
    // tracker up as the current one.
    if (!text_.IsEmpty() && GetLayerPane() != nullptr) {
        const int32_t byWord = PressSelectsWord(event);
        new ZTextAnimBoxTracker(this, byWord);
    }
    return true;
}

int XTextBoxAnimation::HandleCommand(int32_t command, XCmdTarget *) {
    return HandleEditCommand(command);
}

void XTextBoxAnimation::SetupCommands() {
    if (IsActive()) {
        SetupEditCommands();
    }
}

int XTextBoxAnimation::CanBeTarget() {
    return IsActive() ? 1 : 0;
}

// The repaint is needed besides the blinking, because Draw passes IsCurrent() on when it paints
// the selection and the text.
void XTextBoxAnimation::BecomeTarget(XCmdTarget *) {
    Start();
    Invalidate(false);
}

// Always agrees, and does the work of leaving at the same time: the caret steps stop as soon as
// the question is asked.
int XTextBoxAnimation::CanResign(XCmdTarget *) {
    Stop();
    Invalidate(false);
    return 1;
}

int XTextBoxAnimation::HandleKeyDown(XEvent *event) {
    return EditKeyDown(event, IsActive());
}

void XTextBoxAnimation::SetText(const XString &text, bool redraw) {
    if (ReplaceText(text) && redraw) {
        Invalidate(false);
    }
}

void XTextBoxAnimation::SetMaxLength(int32_t length, bool redraw) {
    if (length == maxLength_) {
        return;
    }
    LimitText(length);
    if (redraw) {
        Invalidate(false);
    }
}

namespace {

// Stores a value only if it differs, and asks for a repaint only then. With redraw false the new
// value still takes effect, at whatever draw comes next. T is deduced from both arguments, so
// field and value must have the same type.
template <class T> void Change(T &field, const T &value, bool redraw, XAnimation &animation) {
    if (field != value) {
        field = value;
        if (redraw) {
            animation.Invalidate(false);
        }
    }
}

} // namespace

void XTextBoxAnimation::SetFont(const XFontSpec &font, bool redraw) {
    Change(font_, font, redraw, *this);
}

void XTextBoxAnimation::SetTextColor(const XRGBColor &color, bool redraw) {
    Change(textColor_, color, redraw, *this);
}

void XTextBoxAnimation::SetBackColor(const XRGBColor &color, bool redraw) {
    Change(backColor_, color, redraw, *this);
}

void XTextBoxAnimation::SetSelectionColor(const XRGBColor &color, bool redraw) {
    Change(selectionColor_, color, redraw, *this);
}

void XTextBoxAnimation::SetSelectedTextColor(const XRGBColor &color, bool redraw) {
    Change(selectedTextColor_, color, redraw, *this);
}

void XTextBoxAnimation::SetDrawFrame(int32_t drawFrame, bool redraw) {
    Change(drawFrame_, drawFrame, redraw, *this);
}

void XTextBoxAnimation::SetFrameWidth(int32_t width, bool redraw) {
    Change(frameWidth_, width, redraw, *this);
}

void XTextBoxAnimation::SetFrameColor(const XRGBColor &color, bool redraw) {
    Change(frameColor_, color, redraw, *this);
}

// GetTextArea reads the inset on every call, so no stored rectangle has to be refreshed; scroll_
// is left as it was.
void XTextBoxAnimation::SetInset(const XPoint &inset, bool redraw) {
    Change(inset_, inset, redraw, *this);
}

void XTextBoxAnimation::TextChanged() {
    XCmdTarget::SendCommand(kFieldChangedCommand);
}

void XTextBoxAnimation::InvalidateWhole() {
    Invalidate(false);
}

int32_t XTextBoxAnimation::ViewWidth() {
    return GetTextArea().Width();
}

// With a text area starting at x 14 and a scroll of 20, the text starts at -6, left of the visible
// part.
int32_t XTextBoxAnimation::TextOriginX() {
    return GetTextArea().left - scroll_;
}

int32_t XTextBoxAnimation::ScrollLead() {
    return 0;
}

// Invalidating alone would leave the caret's move to a later paint; updating the pane shows it at
// once.
void XTextBoxAnimation::ShowMovedCaret() {
    ZTextEditor::ShowMovedCaret();
    if (XLayerPane *pane = GetLayerPane()) {
        pane->Update();
    }
}

void XTextBoxAnimation::SendEditCommand(int32_t command) {
    XCmdTarget::SendCommand(command);
}

ZTextAnimBoxTracker::ZTextAnimBoxTracker(XTextBoxAnimation *field, int32_t byWord)
    : XTracker(field->GetLayerPane(), true), field_(field), byWord_(byWord) {}

ZTextAnimBoxTracker::~ZTextAnimBoxTracker() = default;

void ZTextAnimBoxTracker::TrackBegin(const XEvent &event) {
    // field_ becomes null when the field is destroyed during a drag, so each callback tests it
    // before use.
    if (field_ != nullptr) {
        field_->TrackPress(event.GetWhere(), event.IsShiftDown(), anchor_);
        lastUpdate_ = platform::TickCount();
    }
}

void ZTextAnimBoxTracker::TrackMove(const XEvent &event) {
    // The pane is updated only when the drag step reports a change; anchor_ and lastUpdate_ carry
    // the state from one move to the next.
    if (field_ != nullptr &&
        field_->TrackDragStep(event.GetWhere(), field_->GetBoundsRect(), byWord_ != 0, anchor_,
                              lastUpdate_) &&
        GetPane() != nullptr) {
        GetPane()->Update();
    }
}

void ZTextAnimBoxTracker::TrackEnd(const XEvent &) {
    if (field_ != nullptr) {
        field_->TrackRelease();
    }
}
