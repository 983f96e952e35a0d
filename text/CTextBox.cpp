#include "text/CTextBox.h"

#include "text/BoxPixMapCreator.h"
#include "text/CTextCharMap.h"
#include "text/CTextFont.h"
#include "text/CTextFontList.h"
#include "text/CTextLayerPane.h"
#include "text/EmbedList.h"

#include <algorithm>

namespace {

CTextFont *LookUpFont(int32_t fontId) {
    CTextFontList *list = GetCurrentPaneFontList();
    return list != nullptr ? list->GetFont(fontId) : nullptr;
}

} // namespace

CTextBox::CTextBox(const XPoint &position, BoxPixMapCreator *creator)
    : CTextSpriteAnimation(position, -1, creator, 0, 0), creator_(creator) {}

CTextBox::CTextBox(const XPoint &position, int32_t fontId)
    : CTextBox(position, new BoxPixMapCreator(XRect())) {
    InitBox(fontId);
    mode_ = kModeLabel;
    SizeToLines(-1, 0);
}

CTextBox::CTextBox(const XPoint &position, const CTextBuffer &text, int32_t fontId)
    : CTextBox(position, new BoxPixMapCreator(XRect())) {
    InitBox(fontId);
    mode_ = kModeLabel;
    text_.Assign(text);
    SizeToLines(-1, 0);
}

CTextBox::CTextBox(const XPoint &position, int16_t wrapWidth, const CTextBuffer &text,
                   int32_t fontId, uint8_t alignment, const XRect &insets)
    : CTextBox(position, new BoxPixMapCreator(XRect())) {
    InitBox(fontId);
    mode_ = kModeWrap;
    text_.Assign(text);
    alignment_ = NormaliseAlignment(alignment);
    insets_ = insets;
    // The box is as wide as it wraps before its first layout, so its text rectangle is too.
    SetExtent(wrapWidth, 1);
    SetTextRectFromInsets(wrapWidth);
    LayoutLines(-1, wrapWidth);
}

CTextBox::CTextBox(const XRect &bounds, int32_t editable, const CTextBuffer &text, int32_t fontId,
                   uint8_t alignment, const XRect &textRect)
    : CTextBox(bounds.TopLeft(), new BoxPixMapCreator(bounds)) {
    InitBox(fontId);
    mode_ = kModeFixed;
    selectable_ = 1;
    editable_ = editable;
    text_.Assign(text);
    bounds_ = bounds;
    EnsureMinimumSize();
    SetExtent(bounds_.Width(), bounds_.Height());
    textRect_ = textRect;
    ClampTextRect();
    alignment_ = NormaliseAlignment(alignment);
    LayoutLines(static_cast<int16_t>(textRect_.Height()), static_cast<int16_t>(textRect_.Width()));
}

CTextBox::~CTextBox() {
    if (styleRuns_) {
        for (int32_t i = 0; i < styleRuns_->GetCount(); ++i) {
            delete styleRuns_->ElementAt(i)->charMap;
        }
    }
    creator_->SetBox(nullptr);
    text_.SetOwnerBox(nullptr);
}

void CTextBox::InitBox(int32_t fontId) {
    font_ = LookUpFont(fontId);
    charSpacing_ = font_ != nullptr ? font_->GetSpacing() : 1;
    SetRectHit(true);
    creator_->SetBox(this);
    text_.SetOwnerBox(this);
}

uint8_t CTextBox::NormaliseAlignment(uint8_t alignment) {
    if ((alignment & kHorizontalBits) == 0) {
        alignment |= kAlignLeft;
    }
    if ((alignment & kVerticalBits) == 0) {
        alignment |= kAlignTop;
    }
    return alignment;
}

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
    if (textRect_.Width() <= 0 && textRect_.Height() <= 0) {
        textRect_ = local;
        return;
    }
    textRect_.left = std::clamp(textRect_.left, local.left, local.right);
    textRect_.top = std::clamp(textRect_.top, local.top, local.bottom);
    textRect_.Normalize();
}

void CTextBox::SetTextRectFromInsets(int32_t width) {
    if (insets_ == XRect()) {
        textRect_ = XRect(0, 0, bounds_.Width(), bounds_.Height());
        return;
    }
    textRect_ = XRect(insets_.left, insets_.top, width - insets_.right, insets_.top);
    ClampTextRect();
}

void CTextBox::SetExtent(int32_t width, int32_t height) {
    // A pixel map has at least one pixel each way.
    SetSpriteSize(XPoint(std::max(width, 1), std::max(height, 1)), false);
}

int32_t CTextBox::GetFontId() const {
    return font_ != nullptr ? font_->GetId() : 0;
}

void CTextBox::SetText(const CTextBuffer &text) {
    text_.Assign(text);
}

EmbedList &CTextBox::GetFloatingObjects() {
    if (!floating_) {
        floating_ = std::make_unique<EmbedList>();
    }
    return *floating_;
}

bool CTextBox::HasFloatingObjects() const {
    return floating_ && floating_->GetCount() > 0;
}

CTextStyleRunArray &CTextBox::GetStyleRuns() {
    if (!styleRuns_) {
        styleRuns_ = std::make_unique<CTextStyleRunArray>();
    }
    return *styleRuns_;
}

CTextParagraphArray &CTextBox::GetParagraphs() {
    if (!paragraphs_) {
        paragraphs_ = std::make_unique<CTextParagraphArray>();
    }
    return *paragraphs_;
}

CTextTabStopArray &CTextBox::GetTabStops() {
    if (!tabStops_) {
        tabStops_ = std::make_unique<CTextTabStopArray>();
    }
    return *tabStops_;
}

int CTextBox::Reflow(const XRect *, bool) {
    Invalidate(false);
    if (mode_ == kModeLabel) {
        SizeToLines(-1, 0);
    } else if (mode_ == kModeWrap) {
        SetTextRectFromInsets(bounds_.Width());
        LayoutLines(-1, static_cast<int16_t>(bounds_.Width()));
    } else {
        LayoutLines(static_cast<int16_t>(textRect_.Height()),
                    static_cast<int16_t>(textRect_.Width()));
    }
    Invalidate(true);
    return 0;
}
