#include "framework/controls/XTextBox.h"

#include "framework/core/NumberText.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/display/XCursorSaver.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPortDrawer.h"
#include "platform/Clock.h"
#include "platform/Host.h"

#include <algorithm>

namespace {

constexpr XRGBColor kDisabledText(197, 197, 197);
// The pause between scroll steps while the mouse is held outside the box.
constexpr uint32_t kDragScrollMs = 200;

int32_t CaretBlinkTime() {
    platform::Host *host = platform::GetHost();
    return static_cast<int32_t>(host != nullptr ? host->GetCaretBlinkTime() : 530);
}

XRGBColor SelectedTextColorFor(const XRGBColor &textColor) {
    return GetHighlightTextColor() == kBlack ? textColor : kWhite;
}

XRect Inset(const XRect &rect, int32_t dx, int32_t dy) {
    return {rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}

} // namespace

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
      ZTextEditor(Clipboard(), maxLength, -1), font_(font), textColor_(textColor),
      selectionColor_(selectionColor), selectedTextColor_(selectedTextColor),
      backColor_(backColor) {
    Clipboard().LoadOnce();
}

XTextBox::XTextBox(XInStream *stream)
    : XControl(stream), XTimer(CaretBlinkTime(), 1), ZTextEditor(Clipboard(), 0, -1),
      selectionColor_(GetSystemHighlightTextColor()),
      selectedTextColor_(SelectedTextColorFor(kBlack)), backColor_(kWhite) {
    if (stream != nullptr) {
        ReadTextBoxFields(*stream);
    }
    Clipboard().LoadOnce();
}

XTextBox::~XTextBox() {
    // Nothing may hold on to a dying box: its tracker lets go of it.
    if (auto *tracker = dynamic_cast<ZTextBoxTracker *>(XTracker::GetCurrent());
        tracker != nullptr && tracker->GetPane() == this) {
        tracker->DetachPane();
    }
}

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
    selStart_ = selEnd_ = anchor_ = 0;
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
    Invalidate(1);
}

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
    if (!IsCurrent()) {
        XCmdTarget::SwitchTarget(this);
        return 1;
    }
    if (!text_.IsEmpty()) {
        int32_t byWord = 0;
        if (event.GetClickCount() == 2) {
            SelectWordAt(CharIndexAtX(event.GetWhere()));
            byWord = 1;
        }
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
    if (!IsShown() || HasSelection()) {
        return;
    }
    DrawCaret(caretPhase_ == 1 ? backColor_ : kBlack);
    caretPhase_ ^= 1;
}

void XTextBox::SetText(const XString &text, bool redraw) {
    if (text == text_) {
        return;
    }
    text_ = XString(text, 0, static_cast<uint32_t>(std::max(maxLength_, 0)));
    selStart_ = selEnd_ = anchor_ = static_cast<int32_t>(text_.GetLength());
    scroll_ = unscrolled_;
    typing_ = nullptr;
    if (redraw) {
        InvalidateWhole();
    }
    TextChanged();
}

void XTextBox::SetNumber(int32_t value, bool redraw) {
    SetText(LongToXString(value), redraw);
}

void XTextBox::SetMaxLength(int32_t length, bool redraw) {
    if (length == maxLength_) {
        return;
    }
    maxLength_ = length;
    const auto limit = static_cast<uint32_t>(std::max(length, 0));
    if (text_.GetLength() > limit) {
        text_.Erase(limit);
        const auto end = static_cast<int32_t>(limit);
        selStart_ = std::min(selStart_, end);
        selEnd_ = std::min(selEnd_, end);
        anchor_ = std::min(anchor_, end);
        scroll_ = unscrolled_;
        typing_ = nullptr;
        if (redraw) {
            InvalidateWhole();
        }
        TextChanged();
    }
}

int32_t XTextBox::MeasureText(int32_t start, int32_t count) {
    return font_.TextExtent(text_.GetData() + start, static_cast<uint32_t>(count)).width;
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
    return GetTextRect().left - scroll_;
}

int32_t XTextBox::ScrollLead() {
    return inset_.x;
}

void XTextBox::SendEditCommand(int32_t command) {
    SendCommand(command);
}

XRect XTextBox::GetTextRect() {
    const XRect area = Inset(GetLocalBounds(), 0, inset_.y);
    const int32_t height = font_.GetAscent() + font_.GetDescent();
    const int32_t top = std::max((area.top + area.bottom - height) / 2, area.top);
    return {0, top, font_.TextWidth(text_), top + height};
}

XRect XTextBox::GetSelectionRect() {
    XRect rect = Inset(GetLocalBounds(), 1, 1);
    const int32_t innerRight = rect.right;
    const auto length = static_cast<int32_t>(text_.GetLength());
    rect.left = Measure(0, selStart_);
    rect.right = Measure(0, selEnd_);
    if (HasSelection() && IsCharVisible(selEnd_ - 1) &&
        (!IsCharVisible(selEnd_) || selEnd_ >= length)) {
        rect.right = scroll_ + innerRight;
    }
    return rect;
}

void XTextBox::DrawContent(XDrawer &drawer, const XRect *) {
    drawer.FillRect(Inset(GetLocalBounds(), 1, 1), backColor_);
    if (IsEnabled() != 0 && HasSelection()) {
        const XRect selection = GetSelectionRect() - XPoint(scroll_, 0);
        if (IsCurrent()) {
            drawer.FillRect(selection, selectionColor_);
        } else {
            drawer.FrameRect(selection, selectionColor_);
        }
    }
    if (!text_.IsEmpty()) {
        DrawText(drawer);
    }
    drawer.FrameRect(GetLocalBounds(), drawFrame_ != 0 ? kBlack : backColor_);
}

void XTextBox::DrawText(XDrawer &drawer) {
    XRGBColor normal = textColor_;
    XRGBColor selected = IsCurrent() ? selectedTextColor_ : textColor_;
    if (IsEnabled() == 0) {
        normal = selected = kDisabledText;
    }
    const auto length = static_cast<int32_t>(text_.GetLength());
    if (!HasSelection()) {
        DrawTextRun(drawer, 0, length, normal);
        return;
    }
    DrawTextRun(drawer, 0, selStart_, normal);
    DrawTextRun(drawer, selStart_, selEnd_ - selStart_, selected);
    DrawTextRun(drawer, selEnd_, length - selEnd_, normal);
}

void XTextBox::DrawTextRun(XDrawer &drawer, int32_t start, int32_t count, const XRGBColor &color) {
    if (count < 1) {
        return;
    }
    const XTextSpec style(font_, color, 0, 1);
    const XRect rect = GetTextRect() + XPoint(Measure(0, start) - scroll_, 0);
    const XString run = text_.Mid(static_cast<uint32_t>(start), static_cast<uint32_t>(count));
    drawer.DrawText(run.CStr(), rect, style);
}

void XTextBox::DrawCaret(const XRGBColor &color) {
    if (GetDrawingWindow() == nullptr) {
        return;
    }
    const XRect area = Inset(GetLocalBounds(), inset_.x, inset_.y);
    const int32_t x = GetSelectionRect().left - scroll_;
    if (x < area.left || x >= area.right) {
        return;
    }
    XPortDrawer drawer(static_cast<MDrawingPane *>(this));
    if (drawer.GetDC() != nullptr) {
        drawer.DrawLine({x, area.top}, {x, area.bottom - 1}, color);
    }
}

void XTextBox::InvalidateRange(int32_t start, int32_t count) {
    const auto length = static_cast<int32_t>(text_.GetLength());
    if (start >= length || count <= 0) {
        return;
    }
    const int32_t origin = TextOriginX();
    const int32_t left = origin + Measure(0, start);
    const int32_t right =
        start + count >= length ? GetLocalBounds().right : left + Measure(start, count);
    const XRect area(left, 0, right, BoundsHeight());
    if (area.right > area.left && area.bottom > area.top) {
        InvalidateRect(area, 1);
    }
    if (!HasSelection()) {
        DrawCaret(backColor_);
        caretPhase_ = 0;
    }
}

ZTextBoxTracker::ZTextBoxTracker(XTextBox *box, int32_t byWord)
    : XTracker(box, true), box_(box), byWord_(byWord) {}

XEvent ZTextBoxTracker::ConvertEvent(const XEvent &event) {
    return XTracker::ConvertEvent(event);
}

void ZTextBoxTracker::TrackBegin(const XEvent &event) {
    if (GetPane() == nullptr) {
        return;
    }
    box_->TrackPress(event.GetWhere(), event.IsShiftDown(), anchor_);
    lastUpdate_ = platform::TickCount();
}

void ZTextBoxTracker::TrackMove(const XEvent &event) {
    if (GetPane() == nullptr) {
        return;
    }
    const uint32_t now = platform::TickCount();
    if (!box_->GetLocalBounds().Contains(event.GetWhere()) && now - lastUpdate_ <= kDragScrollMs) {
        return;
    }
    box_->TrackDrag(event.GetWhere(), byWord_ != 0, anchor_);
    box_->Update();
    lastUpdate_ = now;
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
    if (!reanimator.IsRegistered(MakeFourCharCode("TxBx"))) {
        reanimator.RegisterClass(MakeFourCharCode("TxBx"),
                                 std::make_unique<TxtBoxClassCreatorFunctor>());
    }
}
