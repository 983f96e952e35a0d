#include "framework/controls/XTextBoxAnimation.h"

#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/media/CRegion.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPortDrawer.h"
#include "platform/Clock.h"
#include "platform/Host.h"

#include <algorithm>

namespace {

constexpr XRGBColor kDisabledText(197, 197, 197);
constexpr uint32_t kDragScrollMs = 200;
constexpr int32_t kDefaultMaxLength = 256;

int32_t CaretBlinkTime() {
    platform::Host *host = platform::GetHost();
    return static_cast<int32_t>(host != nullptr ? host->GetCaretBlinkTime() : 530);
}

XRect Inset(const XRect &rect, int32_t dx, int32_t dy) {
    return {rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}

} // namespace

ZTextClipboard &XTextBoxAnimation::Clipboard() {
    static ZTextClipboard clipboard;
    return clipboard;
}

XTextBoxAnimation::XTextBoxAnimation(XAnimationLayer *layer, const XRect &bounds,
                                     XCmdTarget *nextHandler)
    : XAnimation(layer), XCmdTarget(nextHandler), ZTextEditor(Clipboard(), kDefaultMaxLength, 0),
      size_(bounds.Size()), textColor_(kBlack), selectionColor_(GetSystemHighlightTextColor()),
      selectedTextColor_(GetHighlightTextColor() == kBlack ? kBlack : kWhite), backColor_(kWhite),
      frameColor_(kBlack) {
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

bool XTextBoxAnimation::IsDue() {
    return IsActive() && XAnimation::IsDue();
}

void XTextBoxAnimation::Step() {
    if (!IsVisible() || HasSelection()) {
        return; // stays due and is asked again on the next tick
    }
    DrawCaret(caretPhase_ == 1 ? backColor_ : kBlack);
    ScheduleIn(CaretBlinkTime());
    caretPhase_ ^= 1;
}

void XTextBoxAnimation::SetActive(bool) {
    Invalidate(false);
}

void XTextBoxAnimation::GetBounds(XRect &bounds) const {
    bounds = XRect(GetPosition(), size_);
}

XRect XTextBoxAnimation::FrameInset() const {
    const int32_t frame = drawFrame_ != 0 ? frameWidth_ : 0;
    return Inset(GetBoundsRect(), frame, frame);
}

XRect XTextBoxAnimation::GetTextArea() const {
    return Inset(FrameInset(), inset_.x, inset_.y);
}

XRect XTextBoxAnimation::GetTextRect() {
    const XRect area = GetTextArea();
    const int32_t height = font_.GetAscent() + font_.GetDescent();
    const int32_t top = std::max((area.top + area.bottom - height) / 2, area.top);
    return {area.left, top, area.left + font_.TextWidth(text_), top + height};
}

XRect XTextBoxAnimation::GetSelectionRect() {
    XRect rect = FrameInset();
    const int32_t edge = rect.left;
    const int32_t innerRight = rect.right;
    const auto length = static_cast<int32_t>(text_.GetLength());
    rect.left = edge + Measure(0, selStart_);
    rect.right = edge + Measure(0, selEnd_);
    if (HasSelection() && IsCharVisible(selEnd_ - 1) &&
        (!IsCharVisible(selEnd_) || selEnd_ >= length)) {
        rect.right = scroll_ + innerRight;
    }
    return rect;
}

void XTextBoxAnimation::Draw(XDrawer &drawer, const XRect &) {
    XRect rect = GetBoundsRect();
    if (drawFrame_ != 0) {
        drawer.FrameRect(rect, frameColor_, XPoint(frameWidth_, frameWidth_));
        rect = Inset(rect, frameWidth_, frameWidth_);
    }
    drawer.FillRect(rect, backColor_);
    if (IsActive() && HasSelection()) {
        const XRect selection = (GetSelectionRect() - XPoint(scroll_, 0)).Intersect(rect);
        if (IsCurrent()) {
            drawer.FillRect(selection, selectionColor_);
        } else {
            drawer.FrameRect(selection, selectionColor_);
        }
    }
    if (!text_.IsEmpty()) {
        DrawText(drawer);
    }
}

void XTextBoxAnimation::DrawText(XDrawer &drawer) {
    XRGBColor normal = textColor_;
    XRGBColor selected = IsCurrent() ? selectedTextColor_ : textColor_;
    if (!IsActive()) {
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

void XTextBoxAnimation::DrawTextRun(XDrawer &drawer, int32_t start, int32_t count,
                                    const XRGBColor &color) {
    if (count < 1) {
        return;
    }
    // Scrolled text must not spill out of the field; the clip goes back as it was, so the
    // animations drawn after this one see the layer's own.
    CRegion saved;
    drawer.GetClip(saved);
    drawer.IntersectClipRect(GetBoundsRect());
    const XTextSpec style(font_, color, 0, 1);
    const XRect rect = GetTextRect() + XPoint(Measure(0, start) - scroll_, 0);
    const XString run = text_.Mid(static_cast<uint32_t>(start), static_cast<uint32_t>(count));
    drawer.DrawText(run.CStr(), rect, style);
    drawer.SetClipRgn(saved);
}

void XTextBoxAnimation::DrawCaret(const XRGBColor &color) {
    XLayerPane *pane = GetLayerPane();
    if (pane == nullptr || pane->GetDrawingWindow() == nullptr) {
        return;
    }
    const XRect area = FrameInset();
    const int32_t x = GetSelectionRect().left - scroll_;
    if (x < area.left || x >= area.right) {
        return;
    }
    XPortDrawer drawer(static_cast<MDrawingPane *>(pane));
    if (drawer.GetDC() != nullptr) {
        drawer.DrawLine({x, area.top}, {x, area.bottom - 1}, color);
    }
}

void XTextBoxAnimation::InvalidateRange(int32_t start, int32_t count) {
    const auto length = static_cast<int32_t>(text_.GetLength());
    if (start >= length || count <= 0) {
        return;
    }
    const int32_t left = TextOriginX() + Measure(0, start);
    const int32_t right =
        start + count >= length ? GetBoundsRect().right : left + Measure(start, count);
    if (right > left) {
        Invalidate(false);
    }
    if (!HasSelection()) {
        DrawCaret(backColor_);
        caretPhase_ = 0;
    }
}

bool XTextBoxAnimation::HandleMouseDown(const XEvent &event) {
    if (!IsActive()) {
        return true;
    }
    if (!IsCurrent()) {
        XCmdTarget::SwitchTarget(this);
        return true;
    }
    if (!text_.IsEmpty() && GetLayerPane() != nullptr) {
        int32_t byWord = 0;
        if (event.GetClickCount() == 2) {
            SelectWordAt(CharIndexAtX(event.GetWhere()));
            byWord = 1;
        }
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

void XTextBoxAnimation::BecomeTarget(XCmdTarget *) {
    Start();
    Invalidate(false);
}

int XTextBoxAnimation::CanResign(XCmdTarget *) {
    Stop();
    Invalidate(false);
    return 1;
}

int XTextBoxAnimation::HandleKeyDown(XEvent *event) {
    return EditKeyDown(event, IsActive());
}

void XTextBoxAnimation::SetText(const XString &text, bool redraw) {
    if (text == text_) {
        return;
    }
    text_ = XString(text, 0, static_cast<uint32_t>(std::max(maxLength_, 0)));
    selStart_ = selEnd_ = anchor_ = static_cast<int32_t>(text_.GetLength());
    scroll_ = 0;
    typing_ = nullptr;
    if (redraw) {
        Invalidate(false);
    }
}

void XTextBoxAnimation::SetMaxLength(int32_t length, bool redraw) {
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
        scroll_ = 0;
        typing_ = nullptr;
    }
    if (redraw) {
        Invalidate(false);
    }
}

void XTextBoxAnimation::SetFont(const XFontSpec &font, bool redraw) {
    if (font != font_) {
        font_ = font;
        if (redraw) {
            Invalidate(false);
        }
    }
}

namespace {

template <class T> void Change(T &field, const T &value, bool redraw, XAnimation &animation) {
    if (field != value) {
        field = value;
        if (redraw) {
            animation.Invalidate(false);
        }
    }
}

} // namespace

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

void XTextBoxAnimation::SetInset(const XPoint &inset, bool redraw) {
    Change(inset_, inset, redraw, *this);
}

int32_t XTextBoxAnimation::MeasureText(int32_t start, int32_t count) {
    return font_.TextExtent(text_.GetData() + start, static_cast<uint32_t>(count)).width;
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

int32_t XTextBoxAnimation::TextOriginX() {
    return GetTextArea().left - scroll_;
}

int32_t XTextBoxAnimation::ScrollLead() {
    return 0;
}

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
    if (field_ == nullptr) {
        return;
    }
    field_->TrackPress(event.GetWhere(), event.IsShiftDown(), anchor_);
    lastUpdate_ = platform::TickCount();
}

void ZTextAnimBoxTracker::TrackMove(const XEvent &event) {
    if (field_ == nullptr) {
        return;
    }
    const uint32_t now = platform::TickCount();
    if (!field_->GetBoundsRect().Contains(event.GetWhere()) && now - lastUpdate_ <= kDragScrollMs) {
        return;
    }
    field_->TrackDrag(event.GetWhere(), byWord_ != 0, anchor_);
    if (GetPane() != nullptr) {
        GetPane()->Update();
    }
    lastUpdate_ = now;
}

void ZTextAnimBoxTracker::TrackEnd(const XEvent &) {
    if (field_ != nullptr) {
        field_->TrackRelease();
    }
}
