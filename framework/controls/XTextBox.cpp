/*
 * Joins a control, a timer and a text editor into one editable line of text. Keys, commands and
 * mouse drags are handed to the editor, which works on the text, the selection and the scroll
 * offset; the methods here supply the box's geometry, damage, colours and outgoing commands. Focus
 * drives the caret: BecomeTarget resumes, CanResign suspends, and Fire blinks it in between. A
 * press in a box that is already current starts a ZTextBoxTracker, which calls back into the box
 * until the release and has to be detached if the box dies first.
 */
#include "framework/controls/XTextBox.h"

#include "framework/core/NumberText.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/display/XCursorSaver.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPortDrawer.h"
#include "platform/Clock.h"

// One clipboard shared by every text box, made at the first call; that can be during the
// construction of a box's editor base, which takes it as an argument.
ZTextClipboard &XTextBox::Clipboard() {
    static ZTextClipboard clipboard;
    return clipboard;
}

XTextBox::XTextBox(uint32_t id, XPane *parent, const XRect &bounds, int32_t maxLength,
                   const XFontSpec &font, const XRGBColor &textColor, const XRGBColor &backColor)
    : XTextBox(id, parent, bounds, GetSystemHighlightTextColor(), SelectedTextColorFor(textColor),
               maxLength, font, textColor, backColor) {}

XTextBox::XTextBox(uint32_t id, XPane *parent, const XRect &bounds, const XRGBColor &selectionColor,
                   const XRGBColor &selectedTextColor, int32_t maxLength, const XFontSpec &font,
                   const XRGBColor &textColor, const XRGBColor &backColor)
    : XControl(id, parent, bounds), XTimer(CaretBlinkTime(), 1),
      ZTextEditor(Clipboard(), maxLength, -1) {
    font_ = font;
    textColor_ = textColor;
    selectionColor_ = selectionColor;
    selectedTextColor_ = selectedTextColor;
    backColor_ = backColor;
    Clipboard().LoadOnce();
}

XTextBox::XTextBox(XInStream *stream)
    : XControl(stream), XTimer(CaretBlinkTime(), 1), ZTextEditor(Clipboard(), 0, -1) {
    // Colours for a box without stream data; fields read from the stream below replace them.
    selectionColor_ = GetSystemHighlightTextColor();
    selectedTextColor_ = SelectedTextColorFor(kBlack);
    backColor_ = kWhite;
    if (stream != nullptr) {
        ReadTextBoxFields(*stream);
    }
    Clipboard().LoadOnce();
}

XTextBox::~XTextBox() {
    // Nothing may hold on to a dying box: its tracker lets go of it.
    if (auto *tracker = dynamic_cast<ZTextBoxTracker *>(XTracker::GetCurrent());
        tracker != nullptr && tracker->GetPane() == this) {
        // The tracker keeps its plain box_ pointer, but its handlers test GetPane() first, and
        // after the detaching they leave box_ alone.
        tracker->DetachPane();
    }
}

// The order of the reads must match WriteTo.
void XTextBox::ReadTextBoxFields(XInStream &stream) {
    XFontSpec font = ReadFontSpec(stream);
    const XRGBColor textColor = ReadColor(stream);
    const XRGBColor selectionColor = ReadColor(stream);
    const XRGBColor selectedTextColor = ReadColor(stream);
    const XRGBColor backColor = ReadColor(stream);
    const bool drawFrame = stream.ReadBool();
    XString text;
    stream.ReadString(text);
    const int32_t maxLength = stream.ReadLong();
    const XPoint inset = stream.ReadPoint();
    // Nothing changes until everything was read.
    font_ = font;
    textColor_ = textColor;
    selectionColor_ = selectionColor;
    selectedTextColor_ = selectedTextColor;
    backColor_ = backColor;
    drawFrame_ = drawFrame ? 1 : 0;
    text_ = text;
    maxLength_ = maxLength;
    inset_ = inset;
    // Old offsets could lie beyond the end of the new text, so the selection collapses to the
    // start.
    selStart_ = selEnd_ = anchor_ = 0;
    // The horizontal inset lives in the scroll offset, because GetTextRect insets only vertically.
    // TextOriginX subtracts the offset, so with an inset of 3 the scroll starts at -3 and the text
    // begins 3 pixels right of the rectangle's left edge.
    unscrolled_ = scroll_ = -inset_.x;
    typing_ = nullptr;
}

void XTextBox::ReadFrom(XInStream &stream) {
    XControl::ReadFrom(stream);
    ReadTextBoxFields(stream);
}

void XTextBox::WriteTo(XOutStream &stream) const {
    XControl::WriteTo(stream);
    WriteFontSpec(stream, font_);
    WriteColor(stream, textColor_);
    WriteColor(stream, selectionColor_);
    WriteColor(stream, selectedTextColor_);
    WriteColor(stream, backColor_);
    stream.WriteBool(drawFrame_ != 0);
    stream.WriteString(text_);
    stream.WriteLong(maxLength_);
    stream.WritePoint(inset_);
}

uint32_t XTextBox::GetClassCode() const {
    return MakeFourCharCode("TxBx");
}

int XTextBox::HandleCommand(int32_t command, XCmdTarget *) {
    return HandleEditCommand(command);
}

void XTextBox::SetupCommands() {
    if (IsEnabled() != 0) {
        SetupEditCommands();
    }
}

int XTextBox::CanBeTarget() {
    return IsEnabled();
}

void XTextBox::BecomeTarget(XCmdTarget *) {
    Resume();
    // Selection and text are drawn differently in the current box, so gaining the focus redraws it
    // whole, and losing it does the same in CanResign.
    Invalidate(1);
}

// Agrees in every case, but asking has an effect: the box is suspended by the time the answer is
// returned.
int XTextBox::CanResign(XCmdTarget *) {
    Suspend();
    Invalidate(1);
    return 1;
}

int XTextBox::HandleKeyDown(XEvent *event) {
    return EditKeyDown(event, IsEnabled() != 0);
}

int XTextBox::WantsMouseMoved() {
    return IsEnabled();
}

int XTextBox::HandleMouseDown(const XEvent &event) {
    if (IsEnabled() == 0) {
        return 1;
    }
    // The first press only moves the focus to the box; it neither places the caret nor starts a
    // drag.
    if (!IsCurrent()) {
        XCmdTarget::SwitchTarget(this);
        return 1;
    }
    // An empty text has nothing to select, so no tracker is made.
    if (!text_.IsEmpty()) {
        const int32_t byWord = PressSelectsWord(event);
        // Not stored in the box; the destructor finds it through XTracker::GetCurrent().
        new ZTextBoxTracker(this, byWord);
    }
    return 1;
}

int XTextBox::MouseEnter() {
    if (IsEnabled() == 0) {
        return XControl::MouseEnter();
    }
    SetCursorById(XCursorID(kIBeamCursor));
    return 1;
}

int32_t XTextBox::GetValue() const {
    return StrToLong(text_, ' ');
}

void XTextBox::Fire() {
    // The caret blinks only in a visible box without a selection.
    if (!IsShown() || HasSelection()) {
        return;
    }
    BlinkCaret();
}

void XTextBox::SetText(const XString &text, bool redraw) {
    // When ReplaceText reports no change, there is neither damage nor a command.
    if (!ReplaceText(text)) {
        return;
    }
    if (redraw) {
        InvalidateWhole();
    }
    // Sent even without redraw: that flag governs the damage only, not whether listeners hear of
    // the new text.
    TextChanged();
}

void XTextBox::SetNumber(int32_t value, bool redraw) {
    SetText(LongToXString(value), redraw);
}

void XTextBox::SetMaxLength(int32_t length, bool redraw) {
    if (length == maxLength_) {
        return;
    }
    // Lowering the limit can shorten the text; only when LimitText reports true is the box redrawn
    // and the change announced.
    if (LimitText(length)) {
        if (redraw) {
            InvalidateWhole();
        }
        TextChanged();
    }
}

void XTextBox::TextChanged() {
    SendCommand(kTextChangedCommand);
}

void XTextBox::InvalidateWhole() {
    Invalidate(1);
}

int32_t XTextBox::ViewWidth() {
    return BoundsWidth();
}

int32_t XTextBox::TextOriginX() {
    // A larger scroll offset moves the text to the left; a negative one, as at the start, leaves a
    // margin.
    return GetTextRect().left - scroll_;
}

int32_t XTextBox::ScrollLead() {
    return inset_.x;
}

void XTextBox::SendEditCommand(int32_t command) {
    SendCommand(command);
}

XRect XTextBox::GetTextRect() {
    return CenteredTextRect(XRect(GetLocalBounds()).Inset(0, inset_.y), 0);
}

XRect XTextBox::GetSelectionRect() {
    return SelectionRectIn(XRect(GetLocalBounds()).Inset(1, 1), 0);
}

void XTextBox::DrawContent(XDrawer &drawer, const XRect *) {
    // Painted in layers: background, selection, text, then the frame on top. The inset by 1 leaves
    // out the outermost ring of pixels, which the frame fills.
    drawer.FillRect(XRect(GetLocalBounds()).Inset(1, 1), backColor_);
    if (IsEnabled() != 0 && HasSelection()) {
        // The selection rectangle is in unscrolled coordinates, so the scroll offset is taken off
        // before drawing, as it is for the caret.
        DrawSelection(drawer, GetSelectionRect() - XPoint(scroll_, 0), IsCurrent());
    }
    if (!text_.IsEmpty()) {
        DrawText(drawer);
    }
    // The frame by spans, not FrameRect: a pixel-map drawer's lines leave out the end a clip cuts
    // them at, so a redraw of the typed part alone (from a letter's left edge) would leave a hole
    // in the top edge there, showing the picture behind.
    const XRect bounds = GetLocalBounds();
    // Without a frame the outer ring is still painted, in the background colour, since the fill
    // above does not reach it.
    const XRGBColor frame = drawFrame_ != 0 ? kBlack : backColor_;
    drawer.FillRect(XRect(bounds.left, bounds.top, bounds.right, bounds.top + 1), frame);
    drawer.FillRect(XRect(bounds.left, bounds.bottom - 1, bounds.right, bounds.bottom), frame);
    drawer.FillRect(XRect(bounds.left, bounds.top, bounds.left + 1, bounds.bottom), frame);
    drawer.FillRect(XRect(bounds.right - 1, bounds.top, bounds.right, bounds.bottom), frame);
}

void XTextBox::DrawText(XDrawer &drawer) {
    DrawTextRuns(drawer, IsEnabled() != 0, IsCurrent());
}

void XTextBox::DrawTextRun(XDrawer &drawer, int32_t start, int32_t count, const XRGBColor &color) {
    if (count < 1) {
        return;
    }
    // Inside the frame: scrolled text must not spill over what stands beside the box.
    DrawRunIn(drawer, start, count, color, GetTextRect(), XRect(GetLocalBounds()).Inset(1, 1));
}

void XTextBox::DrawCaret(const XRGBColor &color) {
    DrawCaretLine(static_cast<MDrawingPane *>(this),
                  XRect(GetLocalBounds()).Inset(inset_.x, inset_.y),
                  GetSelectionRect().left - scroll_, color);
}

void XTextBox::InvalidateRange(int32_t start, int32_t count) {
    int32_t left = 0;
    int32_t right = 0;
    if (!RangeExtent(start, count, GetLocalBounds().right, left, right)) {
        return;
    }
    // The damage spans the box's full height, so only the horizontal extent of the range has to be
    // right.
    const XRect area(left, 0, right, BoundsHeight());
    if (area.right > area.left && area.bottom > area.top) {
        InvalidateRect(area, 1);
    }
    EraseBareCaret();
}

ZTextBoxTracker::ZTextBoxTracker(XTextBox *box, int32_t byWord)
    : XTracker(box, true), box_(box), byWord_(byWord) {}

// A box that died detached its tracker's pane.
void ZTextBoxTracker::TrackBegin(const XEvent &event) {
    if (GetPane() != nullptr) {
        // anchor_ and lastUpdate_ outlive this call: each later TrackMove hands both to
        // TrackDragStep.
        box_->TrackPress(event.GetWhere(), event.IsShiftDown(), anchor_);
        lastUpdate_ = platform::TickCount();
    }
}

void ZTextBoxTracker::TrackMove(const XEvent &event) {
    // The pane test must stand first, so that box_ is not touched after a detach. When a drag step
    // reports a change, the box is updated at once.
    if (GetPane() != nullptr && box_->TrackDragStep(event.GetWhere(), box_->GetLocalBounds(),
                                                    byWord_ != 0, anchor_, lastUpdate_)) {
        box_->Update();
    }
}

void ZTextBoxTracker::TrackEnd(const XEvent &) {
    if (GetPane() != nullptr) {
        box_->TrackRelease();
    }
}

std::unique_ptr<XStreamable> TxtBoxClassCreatorFunctor::Create(XInStream *stream) {
    return std::make_unique<XTextBox>(stream);
}

void TxtBoxClassCreatorFunctor::Register() {
    XReanimator &reanimator = XReanimator::Get();
    // Repeated calls are harmless: a creator already registered under this code stays in place.
    if (!reanimator.IsRegistered(MakeFourCharCode("TxBx"))) {
        reanimator.RegisterClass(MakeFourCharCode("TxBx"),
                                 std::make_unique<TxtBoxClassCreatorFunctor>());
    }
}
