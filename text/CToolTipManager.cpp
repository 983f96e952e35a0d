/*
 * Decides which single tip may be on show and when. OnCursorMoved looks up the record under the
 * cursor, makes it current_ and sets the rest timer; ShowTip later puts that record into the one
 * shared box. held_ marks a record that must not be armed again yet, and it outlives HideTip,
 * which clears current_. Both are plain pointers to records owned by records_, so Remove clears
 * them before it erases.
 */
#include "text/CToolTipManager.h"

#include "framework/display/XAnimHitTestFilter.h"
#include "framework/display/XAnimation.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "text/CTTTextBox.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextLayerPane.h"

#include <algorithm>

CToolTipManager::CToolTipManager(int32_t fontId, uint8_t textColor, uint8_t backColor,
                                 uint8_t frameColor)
    : cursorTimer_(this), textColor_(textColor), backColor_(backColor), frameColor_(frameColor),
      fontId_(fontId) {}

CToolTipManager::~CToolTipManager() {
    // The box goes first, since ShowTip hands it one of the records.
    tipBox_.reset();
    records_.clear();
}

void CToolTipManager::CreateTipBox() {
    tipBox_ = std::make_unique<CTTTextBox>(fontId_, textColor_, backColor_, frameColor_,
                                           XRect(kInset, kInset, kInset, kInset));
    // The rest timer learns its manager here; the cursor timer already had it from the
    // constructor.
    tipTimer_.SetManager(this);
    enabled_ = 1;
}

void CToolTipManager::Add(XAnimation *animation, const XRect &area, int32_t textId,
                          const XPoint *offset) {
    auto record = std::make_unique<CToolTipRecord>();
    record->animation = animation;
    record->area = area;
    record->textId = textId;
    if (offset != nullptr) {
        record->offset = *offset;
        // Tells a given offset of (0, 0) from no offset at all.
        record->hasOffset = 1;
    }
    records_.push_back(std::move(record));
}

void CToolTipManager::AddTip(XAnimation *animation, int32_t textId, int32_t, const XPoint *offset) {
    // A null animation in a record marks an area tip, so one must not get in this way.
    if (animation != nullptr) {
        Add(animation, XRect(), textId, offset);
    }
}

void CToolTipManager::AddRectTip(const XRect &area, int32_t textId, int32_t, const XPoint *offset) {
    Add(nullptr, area, textId, offset);
}

CToolTipRecord *CToolTipManager::FindRecord(XAnimation *animation) const {
    // The first match wins: if an animation was added twice, the later record is reached once the
    // earlier one is removed.
    for (const auto &record : records_) {
        if (record->animation == animation) {
            return record.get();
        }
    }
    return nullptr;
}

void CToolTipManager::Remove(CToolTipRecord *record) {
    if (record == current_) {
        // Hides the box while the record still exists.
        HideTip();
        current_ = nullptr;
        held_ = nullptr;
    }
    if (record == held_) {
        held_ = nullptr; // a removed record must not stay held
    }
    std::erase_if(records_, [record](const auto &r) { return r.get() == record; });
}

int32_t CToolTipManager::RemoveTip(XAnimation *animation) {
    // Null would match the first area record in FindRecord.
    if (animation == nullptr) {
        return 0;
    }
    CToolTipRecord *record = FindRecord(animation);
    if (record == nullptr) {
        return 0;
    }
    Remove(record);
    return 1;
}

int32_t CToolTipManager::CountRectTips(const XRect &area) const {
    int32_t count = 0;
    for (const auto &record : records_) {
        if (record->animation == nullptr && record->area == area) {
            ++count;
        }
    }
    return count;
}

int32_t CToolTipManager::RemoveRectTip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const XRect wanted(left, top, right, bottom);
    for (const auto &record : records_) {
        // Compares the target rectangle of animation records as well, unlike CountRectTips, which
        // looks at area records alone.
        if (record->GetTargetRect() == wanted) {
            Remove(record.get());
            // Remove has changed the vector this loop walks, so the loop must end here.
            return 1;
        }
    }
    return 0;
}

void CToolTipManager::EnableTip(XAnimation *animation) {
    if (CToolTipRecord *record = FindRecord(animation)) {
        record->enabled = 1;
    }
}

void CToolTipManager::DisableTip(XAnimation *animation) {
    if (CToolTipRecord *record = FindRecord(animation)) {
        record->enabled = 0;
        // Hides whichever tip is up. The rest timer may still run, but with current_ cleared
        // IsTipWaiting is false and ShowTip does nothing.
        HideTip();
    }
}

void CToolTipManager::SetTipEnabled(XAnimation *animation, bool enabled) {
    if (enabled) {
        EnableTip(animation);
    } else {
        DisableTip(animation);
    }
}

void CToolTipManager::EnableAllTips() {
    for (const auto &record : records_) {
        record->enabled = 1;
    }
}

void CToolTipManager::DisableAllTips() {
    for (const auto &record : records_) {
        record->enabled = 0;
    }
    HideTip();
    tipTimer_.Suspend();
}

void CToolTipManager::Disable() {
    // A switch apart from the records' own flags: after Enable, each record is as it was.
    // DisableAllTips changes the flags instead, and Enable does not undo that.
    enabled_ = 0;
    HideTip();
    tipTimer_.Suspend();
}

void CToolTipManager::OnMouseDown(const XPoint &point) {
    if (enabled_ == 0) {
        return;
    }
    HideTip();
    tipTimer_.Suspend();
    // Pressing where there is no tip clears the hold.
    held_ = FindTipAt(point);
}

CToolTipRecord *CToolTipManager::FindTipAt(const XPoint &windowPoint) {
    CTextLayerPane *pane = GetCurrentPane();
    if (pane == nullptr) {
        return nullptr;
    }
    const XPoint point = pane->WindowToLocal(windowPoint);
    XAnimation *under = nullptr;
    XAnimationLayer *layer = pane->GetTextAnimationLayer();
    if (layer == nullptr && pane->GetLayerStack() != nullptr) {
        // A pane whose top layer is a plain animation layer (the island's) keeps its tipped
        // buttons there; without this their tips could never be found.
        layer =
            dynamic_cast<XAnimationLayer *>(pane->GetLayerStack()->FindLayer(kAnimationLayerKind));
    }
    if (layer != nullptr) {
        // The stock test: visible, active and hit; the walk stops at the hit-test floor.
        XAnimHitTestFilter filter;
        under = layer->FindAnimationAt(point, &filter);
    }
    if (under != nullptr) {
        // An animation without a record, or with a disabled one, lets the areas below be tried;
        // animations behind it are not.
        CToolTipRecord *record = FindRecord(under);
        if (record != nullptr && record->enabled != 0) {
            return record;
        }
    }
    // Where areas overlap, the one added first wins.
    for (const auto &record : records_) {
        if (record->animation == nullptr && record->enabled != 0 && record->area.Contains(point)) {
            return record.get();
        }
    }
    return nullptr;
}

void CToolTipManager::OnCursorMoved(const XPoint &point) {
    platform::Host *host = platform::GetHost();
    // With a tip armed or shown the move is still handled, so that the tip can be hidden.
    if (current_ == nullptr && host != nullptr && host->IsPrimaryButtonDown()) {
        return; // no tips while dragging
    }
    CToolTipRecord *tip = FindTipAt(point);
    // Leaving the held target ends the hold, and coming back can then arm it again.
    if (tip == nullptr || tip != held_) {
        held_ = nullptr;
    }
    // A tip that is armed but not yet shown goes on past this test: it is dropped and armed anew,
    // so each call over the target restarts the rest period.
    if (tip == current_ && shown_ != 0) {
        return;
    }
    HideTip();
    if (tip == nullptr || tip == held_) {
        return;
    }
    current_ = tip;
    cursorPoint_ = point;
    tipTimer_.Resume();
    tipTimer_.SetDueTime(platform::TickCount() + CToolTipTimer::kPeriodMs);
}

void CToolTipManager::ShowTip() {
    // Also guards the uses of tipBox_ and current_ below.
    if (!IsTipWaiting()) {
        return;
    }
    tipBox_->SetVisible(true);
    tipBox_->ShowTip(*current_);
    shown_ = 1;
    // Holding the shown tip keeps it from coming straight back after a press or a disable hides
    // it.
    held_ = current_;
    tipTimer_.Suspend();
}

void CToolTipManager::HideTip() {
    if (shown_ != 0 && tipBox_) {
        tipBox_->SetVisible(false);
    }
    shown_ = 0;
    // held_ is left alone here, since OnCursorMoved compares against it right after hiding.
    current_ = nullptr;
}
