/*
 * Builds, lays out and redraws a text box in one of three modes: a label sized to its lines, a
 * wrapping box that keeps its width and grows in height, and a fixed box with its text in a
 * rectangle inside it. The constructors lead to one that hands a BoxPixMapCreator to the sprite;
 * InitBox then ties box, creator, text and group together before the layout. Later changes of font
 * or frame go through Reflow, which chooses the layout by mode again. The destructor takes these
 * ties apart while the members still exist.
 */
#include "text/CTextBox.h"

#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/media/XPixelMap.h"
#include "text/BoxPixMapCreator.h"
#include "text/CCursor.h"
#include "text/CTextBoxDesc.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextCharMap.h"
#include "text/CTextFont.h"
#include "text/CTextLayerPane.h"
#include "text/CTextSelection.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

#include <algorithm>

CTextBox::CTextBox(const XPoint &position, BoxPixMapCreator *creator)
    : CTextSpriteAnimation(position, -1, creator, 0, 0), creator_(creator) {}

CTextBox::CTextBox(const XPoint &position, int32_t fontId)
    : CTextBox(position, CTextBuffer(), fontId) {}

CTextBox::CTextBox(const XPoint &position, const CTextBuffer &text, int32_t fontId)
    : CTextBox(position, new BoxPixMapCreator(XRect())) {
    InitBox(fontId, 0);
    mode_ = kModeLabel;
    text_.Assign(text);
    SizeToLines(-1, 0);
    RedrawAll();
}

CTextBox::CTextBox(const XPoint &position, int16_t wrapWidth, const CTextBuffer &text,
                   int32_t fontId, uint8_t alignment, const XRect &insets)
    : CTextBox(position, new BoxPixMapCreator(XRect())) {
    InitBox(fontId, 0);
    mode_ = kModeWrap;
    text_.Assign(text);
    alignment_ = NormaliseAlignment(alignment);
    insets_ = insets;
    // The box is as wide as it wraps before its first layout, so its text rectangle is too.
    SetExtent(wrapWidth, 1);
    SetTextRectFromInsets(wrapWidth);
    // The -1 stands where a fixed box passes its text height: a wrapping box is not held to one.
    LayoutLines(-1, wrapWidth);
    RedrawAll();
}

CTextBox::CTextBox(const XRect &bounds, int32_t editable, const CTextBuffer &text, int32_t fontId,
                   uint8_t alignment, const XRect &textRect)
    : CTextBox(bounds.TopLeft(), new BoxPixMapCreator(bounds)) {
    mode_ = kModeFixed;
    selectable_ = 1;
    text_.Assign(text);
    InitBox(fontId, editable);
    bounds_ = bounds;
    EnsureMinimumSize();
    SetExtent(bounds_.Width(), bounds_.Height());
    textRect_ = textRect;
    ClampTextRect();
    alignment_ = NormaliseAlignment(alignment);
    // Needs editable_ and group_, both set by InitBox.
    MakeCaret();
    LayoutLines(static_cast<int16_t>(textRect_.Height()), static_cast<int16_t>(textRect_.Width()));
    RedrawAll();
}

namespace {

// A description is outside input: a box made from one is at most this wide and high, so a
// damaged text cannot ask for a picture of gigabytes.
constexpr int32_t kMaxDescribedSide = 2048;

// Cuts only the right and bottom edges: left 100 and right 5000 give right 2148. The sums are
// 64-bit, so a left edge near the int32_t maximum cannot overflow.
XRect DescribedBounds(const XRect &bounds) {
    XRect r = bounds;
    r.right = static_cast<int32_t>(std::min<int64_t>(r.right, int64_t{r.left} + kMaxDescribedSide));
    r.bottom =
        static_cast<int32_t>(std::min<int64_t>(r.bottom, int64_t{r.top} + kMaxDescribedSide));
    return r;
}

} // namespace

CTextBox::CTextBox(const CTextBoxDesc &desc)
    : CTextBox(
          desc.bounds.IsEmpty() ? desc.position : desc.bounds.TopLeft(),
          new BoxPixMapCreator(desc.bounds.IsEmpty() ? XRect() : DescribedBounds(desc.bounds))) {
    // Only the upper side is limited, so the -1 that marks a label passes through.
    const int16_t wrapWidth = std::min<int16_t>(desc.wrapWidth, kMaxDescribedSide);
    InitBox(desc.fontId, 0);
    backColor_ = static_cast<uint8_t>(desc.backgroundColour);
    if (!desc.charMap.IsEmpty()) {
        SetCharMap(desc.charMap);
    }
    const bool fixed = !desc.bounds.IsEmpty();
    if (fixed) {
        bounds_ = DescribedBounds(desc.bounds);
        selectable_ = 1;
    }
    EnsureMinimumSize();
    text_.Assign(desc.text);
    caretColour_ = GetAutoCaretColour();
    alignment_ = NormaliseAlignment(desc.alignment);
    textRect_ = desc.textRect;
    insets_ = desc.insets;
    // Replaces the spacing that InitBox took from the font.
    charSpacing_ = desc.charSpacing;
    lineSpacing_ = desc.lineSpacing;
    // Bounds win over a wrap width. With empty bounds, -1 gives a label and any other width a
    // wrapping box.
    if (wrapWidth == -1 && !fixed) {
        mode_ = kModeLabel;
    } else {
        mode_ = fixed ? kModeFixed : kModeWrap;
    }
    frameColor_ = static_cast<uint8_t>(desc.frameColour & 0xFF);
    frameWidth_ = desc.frameThickness < 0 ? int16_t{0} : desc.frameThickness;
    backgroundSpriteId_ = desc.backgroundSpriteId;
    backgroundOffset_ = desc.backgroundOffset;
    if (mode_ == kModeLabel) {
        SizeToLines(-1, 0);
    } else if (mode_ == kModeWrap) {
        SetExtent(wrapWidth, 1);
        SetTextRectFromInsets(wrapWidth);
        // As the wrapping constructor does, so the box keeps its width through a description.
        LayoutLines(-1, wrapWidth);
    } else {
        SetExtent(bounds_.Width(), bounds_.Height());
        ClampTextRect();
        LayoutLines(static_cast<int16_t>(textRect_.Height()),
                    static_cast<int16_t>(textRect_.Width()));
    }
    RedrawAll();
    Invalidate(true);
}

// Leaves the group first, while the box is still whole, and drops the selection, which holds a
// pointer to the box, before the other members go.
CTextBox::~CTextBox() {
    SetGroup(nullptr);
    embeds_.ReleaseFloating();
    selection_.reset();
    caret_.reset();
    // Without a box the creator falls back to its own rectangle and ignores redraws, so it cannot
    // reach a box that is gone.
    creator_->SetBox(nullptr);
    text_.SetOwnerBox(nullptr);
}

// Sets what the layout and the caret depend on. Without a font the spacing is 1, and without a
// current pane the box joins no group. Once SetBox has run, the creator sizes its maps by the box
// and sends redraws to Reflow.
void CTextBox::InitBox(int32_t fontId, int32_t editable) {
    editable_ = editable;
    selection_ = std::make_unique<CTextSelection>(this);
    font_ = GetCurrentPaneFont(fontId);
    charSpacing_ = font_ != nullptr ? font_->GetSpacing() : 1;
    SetRectHit(true);
    CTextLayerPane *pane = GetCurrentPane();
    JoinGroup(pane != nullptr ? pane->GetActiveGroup() : nullptr);
    creator_->SetBox(this);
    text_.SetOwnerBox(this);
}

void CTextBox::JoinGroup(CTextBoxGroup *group) {
    group_ = group;
    if (group == nullptr) {
        return;
    }
    // The first editable box of a group that has no current box takes the focus; other boxes are
    // just listed.
    if (editable_ != 0 && group->GetCurrentBox() == nullptr) {
        group->GetBoxes().AddAndFocus(this);
    } else {
        group->GetBoxes().Add(this);
    }
}

void CTextBox::SetGroup(CTextBoxGroup *group) {
    if (group_ != nullptr) {
        CTextBoxGroup *old = group_;
        // Cleared before the removal, so the box already counts as ungrouped while the old group
        // lets go of it.
        group_ = nullptr;
        old->GetBoxes().Remove(this);
    }
    JoinGroup(group);
}

// Makes at most one caret, and none for a read-only box or one without a group. The 1 x 1
// rectangle is only a starting size.
void CTextBox::MakeCaret() {
    if (editable_ == 0 || group_ == nullptr || caret_) {
        return;
    }
    caret_ = std::make_unique<CCursor>(XRect(0, 0, 1, 1), GetAutoCaretColour());
    caret_->SetOrder(GetOrder());
    // A new CCursor starts out blinking, so it is stopped unless this box is the group's current
    // one, has the focus and may show its caret.
    if (group_->GetCurrentBox() != this || focused_ == 0 || caretShown_ == 0) {
        caret_->StopBlinking();
    }
}

// Right and bottom are exclusive, so an empty or inverted side becomes one pixel: left 10 and
// right 4 give right 11.
void CTextBox::EnsureMinimumSize() {
    if (bounds_.right <= bounds_.left) {
        bounds_.right = bounds_.left + 1;
    }
    if (bounds_.bottom <= bounds_.top) {
        bounds_.bottom = bounds_.top + 1;
    }
}

void CTextBox::ClampTextRect() {
    const XRect local(0, 0, bounds_.Width(), bounds_.Height());
    // Only a rectangle without width and without height stands for the whole box; one that lacks
    // just one of them is kept and clamped.
    if (textRect_.Width() <= 0 && textRect_.Height() <= 0) {
        textRect_ = local;
        return;
    }
    // std::clamp needs its lower limit no higher than its upper one. The callers have made the box
    // at least one pixel each way, so both upper limits are 1 or more.
    textRect_.left = std::clamp(textRect_.left, local.left, local.right);
    textRect_.top = std::clamp(textRect_.top, local.top, local.bottom);
    textRect_.Normalize();
}

void CTextBox::SetTextRectFromInsets(int32_t width) {
    if (insets_ == XRect()) {
        textRect_ = XRect(0, 0, bounds_.Width(), bounds_.Height());
        return;
    }
    // The insets are four margins, not a rectangle: width 100 with left 5, top 3 and right 5 gives
    // a text rectangle from 5 to 95 that starts and ends at row 3.
    textRect_ = XRect(insets_.left, insets_.top, width - insets_.right, insets_.top);
    if (mode_ == kModeWrap) {
        // The box grows to its lines after the layout: its height now (one row before the first
        // layout) must not pull the top inset up, or the grown box falls short of the last
        // line's descent by as much.
        textRect_.left = std::clamp(textRect_.left, 0, std::max(width, 0));
        // Margins wider than the box leave no width instead of a negative one: width 10 with 8 on
        // both sides gives right 2, raised to 8.
        textRect_.right = std::max(textRect_.right, textRect_.left);
        return;
    }
    ClampTextRect();
}

void CTextBox::SetExtent(int32_t width, int32_t height) {
    // The sprite's size is the box's size.
    // A pixel map has at least one pixel each way.
    const XPoint size(std::max(width, 1), std::max(height, 1));
    SetSpriteSize(size, false);
    // The bounds follow even when the picture had that size already (SetFrame sets them first).
    bounds_ = XRect(bounds_.TopLeft(), XSize(size.x, size.y));
}

int32_t CTextBox::GetFontId() const {
    return font_ != nullptr ? font_->GetId() : 0;
}

void CTextBox::SetText(const CTextBuffer &text) {
    text_.Assign(text);
}

// Places an object in a fixed box and returns 1, or returns 0 and changes nothing when the box has
// another mode or the object is null, not ready or of another kind. An object with a layer
// animation gets the box's order and is started.
int32_t CTextBox::InsertEmbed(const EmbedRef &object, const XPoint &point, int32_t argument,
                              int32_t placementKind) {
    const EmbedObj *target = object.GetObject();
    if (mode_ != kModeFixed || target == nullptr || target->GetKindNumber() != 1 ||
        !target->IsReady()) {
        return 0;
    }
    EmbedObj *placed = embeds_.Float(object, point, argument, placementKind).GetObject();
    if (XAnimation *animation = placed->GetLayerObject()) {
        placed->SetOrder(GetOrder());
        animation->Start();
    }
    {
        // The lock is held for as long as the map is drawn into. Without a map the object stays
        // placed and the result is still 1.
        XLocker lock(sprite_);
        if (XPixelMap *map = sprite_.GetPixelMap()) {
            placed->Draw(point, bounds_.TopLeft(), *map, nullptr);
            DamageArea(map->GetBounds());
        }
    }
    return 1;
}

const XEmbeddedNode *CTextBox::GetEmbeddedObjects() const {
    return embeds_.GetNodes();
}

CTextStyleRunArray &CTextBox::GetStyleRuns() {
    return formats_.GetStyleRuns();
}

CTextParagraphArray &CTextBox::GetParagraphs() {
    return formats_.GetParagraphs();
}

CTextTabStopArray &CTextBox::GetTabStops() {
    return formats_.GetTabStops();
}

// Lays the text out again for the current mode and redraws all of it; the rectangle is ignored.
// The box is invalidated before and after, since its size may change between. Returns 1 only when
// an update was asked for and a pane carried it out.
int CTextBox::Reflow(const XRect *, bool update) {
    Invalidate(false);
    if (mode_ == kModeLabel) {
        SizeToLines(-1, 0);
        RedrawAll();
    } else if (mode_ == kModeWrap) {
        SetTextRectFromInsets(bounds_.Width());
        LayoutLines(-1, static_cast<int16_t>(bounds_.Width()));
        RedrawAll();
    } else {
        // SetFont and SetFrame come through here too, so they also collapse the selection of a
        // fixed box.
        selection_->Collapse();
        LayoutLines(static_cast<int16_t>(textRect_.Height()),
                    static_cast<int16_t>(textRect_.Width()));
        RedrawAll();
        selection_->IsNonEmpty();
    }
    Invalidate(true);
    if (update && layer_ != nullptr) {
        if (XLayerPane *pane = layer_->GetPane()) {
            pane->Update();
            return 1;
        }
    }
    return 0;
}

void CTextBox::SetFont(int32_t fontId) {
    // A box without a font always goes on, even for id 0, which GetFontId reports for it.
    if (font_ != nullptr && fontId == font_->GetId()) {
        return;
    }
    font_ = GetCurrentPaneFont(fontId);
    Reflow(nullptr, false);
}

// Neither lays out nor redraws: on a box already laid out the new map needs a Reflow to show, as
// CTTTextBox gets from SetFrame in ShowTip.
void CTextBox::SetCharMap(const CTextCharMap &map) {
    if (!charMap_) {
        charMap_ = std::make_unique<CTextCharMap>();
    }
    charMap_->Assign(map);
}

void CTextBox::SetAlignment(uint8_t alignment) {
    // Normalised before the comparison, because alignment_ holds a normalised value.
    alignment = NormaliseAlignment(alignment);
    if (alignment == alignment_) {
        return;
    }
    alignment_ = alignment;
    // A label is sized to its lines, so the value is only stored.
    if (mode_ == kModeLabel) {
        return;
    }
    // Each line carries its own copy of the alignment. The line breaks stay as they are, so the
    // lines are positioned again without a new layout.
    for (CTextLineDesc *line = lines_.First(); line != nullptr;
         line = CTextLineDescList::Next(line)) {
        line->alignment = alignment;
    }
    // The background goes first, to cover the text at its old place before the lines move.
    DrawBackground(&textRect_, true);
    PositionLines();
    RedrawText(kAllKinds, true, &textRect_);
    Invalidate(true);
}

// Moves and resizes the box, then reflows it. The height given matters for a fixed box; a label or
// wrapping box takes its height from its lines.
void CTextBox::SetFrame(const XRect &rect) {
    MoveTo(rect.TopLeft());
    bounds_ = rect;
    EnsureMinimumSize();
    // Cuts the text rectangle to the new size. A wrapping box rebuilds it from the insets in
    // Reflow, while a fixed box lays out in what is left.
    textRect_ = textRect_.Intersect(XRect(0, 0, bounds_.Width(), bounds_.Height()));
    Reflow(nullptr, false);
}

void CTextBox::SetSelectionColor(uint8_t colour) {
    selection_->SetColour(colour);
}

void CTextBox::RaiseCaret() {
    // The caret is an animation of its own, so it has to be brought to the front separately from
    // its box.
    if (caret_ && layer_ != nullptr) {
        layer_->BringToFront(caret_.get());
    }
}

void CTextBox::RestoreCaret() {
    SetCaretPosition(selection_->GetCaret());
}

// A description taken from a box reads the box's settings, so it is made here beside them.
CTextBoxDesc::CTextBoxDesc(const CTextBox &box) : CTextBoxDesc() {
    FillFromBox(box);
}

// Writes the settings so that the constructor taking a description finds the same mode again: a
// wrapping box 100 wide gives width 100 and empty bounds, a label gives -1 and empty bounds.
void CTextBoxDesc::FillFromBox(const CTextBox &box) {
    const XRect &boxBounds = box.GetBoxBounds();
    position = boxBounds.TopLeft();
    text = box.GetText();
    fontId = box.GetFontId();
    // The mode must survive the trip: only a fixed box keeps its bounds, only a wrapping box
    // its width.
    if (box.GetMode() == CTextBox::kModeFixed) {
        wrapWidth = static_cast<int16_t>(boxBounds.Width());
        bounds = boxBounds;
    } else if (box.GetMode() == CTextBox::kModeWrap) {
        wrapWidth = static_cast<int16_t>(boxBounds.Width());
        bounds = XRect();
    } else {
        wrapWidth = -1;
        bounds = XRect();
    }
    alignment = box.GetAlignment();
    textRect = box.GetTextRect();
    insets = box.GetInsets();
    editable = box.IsEditable() ? 1 : 0;
    frameColour = box.GetFrameColor();
    frameThickness = box.GetFrameWidth();
    backgroundSpriteId = box.GetBackgroundSpriteId();
    backgroundOffset = box.GetBackgroundOffset();
    lineSpacing = box.GetLineSpacing();
    charSpacing = box.GetCharSpacing();
    backgroundColour = box.GetBackColor();
    // Cleared when the box has no map, so a description filled a second time does not keep the map
    // of an earlier box.
    if (box.GetCharMap() != nullptr) {
        charMap.Assign(*box.GetCharMap());
    } else {
        charMap.Clear();
    }
}
