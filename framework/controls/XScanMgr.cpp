/*
 * Steps a pointer through a list of targets on a timer and selects the current one when a click or
 * the space key arrives. Fire picks the next scannable target, Select acts on it, and SetState
 * starts and stops the cycle and tells the listeners. A window must be attached before scanning
 * can run, since Fire stops it when there is no pointer.
 */
#include "framework/controls/XScanMgr.h"

#include "framework/controls/XScanPointer.h"
#include "framework/display/XCursorSaver.h"
#include "framework/media/XPixelMap.h"
#include "platform/Clock.h"

#include <algorithm>

// Undoes the packing in SetState: 0x00010002 is a change from state 1 to state 2.
void XScanMgr::MStateChangeListener::ListenToMessage(int32_t &message) {
    StateChanged(message >> 16, message & 0xFFFF);
}

void XScanMgr::MSelectListener::ListenToMessage(XEvent &event) {
    Selected(event);
}

XScanMgr::XScanMgr() : XTimer(kDefaultIntervalMs, 1) {}

XScanMgr::~XScanMgr() = default;

XScanMgr *XScanMgr::Get() {
    return dynamic_cast<XScanMgr *>(XApplication::GetScanMgr());
}

XApplication::ScanMgrMaker XScanMgr::Install() {
    return XApplication::SetScanMgrMaker(
        []() -> std::unique_ptr<MScanMgr> { return std::make_unique<XScanMgr>(); });
}

void XScanMgr::Fire() {
    if (state_ != kScanning || targets_.empty() || !pointer_) {
        SetState(kStopped);
        return;
    }
    const int32_t count = static_cast<int32_t>(targets_.size());
    const int32_t start = next_;
    // Tries each entry at most once, from next_ round to where it began. -1 stands for the start
    // of the list: with three scannable targets, next_ goes -1, 1, 2, -1 over three firings.
    do {
        const int32_t at = next_ < 0 ? 0 : next_;
        next_ = at + 1 < count ? at + 1 : -1;
        const XScanRefHandle &candidate = targets_[static_cast<size_t>(at)];
        if (!candidate.IsEmpty() && candidate->IsScannable()) {
            current_ = candidate;
            break;
        }
    } while (next_ != start);

    // If the round found nothing, current_ is still the earlier target, so it is tested again
    // before the pointer moves.
    if (!current_.IsEmpty() && current_->IsScannable()) {
        XPoint point;
        current_->GetPoint(point);
        pointer_->MoveTo(point);
        pointer_->SetVisible(1);
    }
}

void XScanMgr::SetSwitchActivated(int32_t on) {
    switchActivated_ = on;
    if (on == 0) {
        // With the mode off there is no press to wait for; turning it on takes effect at the next
        // Rescan.
        waiting_ = 0;
    }
}

void XScanMgr::SetState(int32_t state) {
    if (state == state_) {
        return;
    }
    const int32_t old = state_;
    // Scanning is left before state_ changes and entered after it, because Rescan returns at once
    // unless state_ is already kScanning. The broadcast comes last, so listeners find the new
    // state in place.
    if (old == kScanning) {
        XShowCursor();
        Suspend();
        HidePointer();
    }
    state_ = state;
    if (state == kScanning) {
        XHideCursor();
        Rescan();
    }
    stateBroadcaster_.Broadcast((old << 16) + state);
}

void XScanMgr::Reset() {
    Suspend();
    HidePointer();
    waiting_ = 0;
}

void XScanMgr::Rescan() {
    if (state_ != kScanning) {
        return;
    }
    ForgetPosition();
    HidePointer();
    waiting_ = switchActivated_;
    if (waiting_ != 0) {
        Suspend();
    } else {
        RestartTimer();
    }
}

void XScanMgr::RestartTimer() {
    Resume();
    // Dated one period back, so the first target comes up without waiting a full interval.
    SetLastFiring(platform::TickCount() - static_cast<uint32_t>(GetPeriod()));
}

void XScanMgr::SetPointerPicture(XPixelMap *picture) {
    if (pointer_) {
        pointer_->SetPicture(picture);
    } else {
        // The call takes ownership, so without a pointer to hold the picture it is freed here.
        delete picture;
    }
}

void XScanMgr::SetPointerPictureID(int32_t imageId) {
    if (pointer_) {
        pointer_->SetPictureID(imageId);
    }
}

void XScanMgr::SetInterval(int32_t ms) {
    if (ms == 0 && state_ == kScanning) {
        SetState(kStopped);
    }
    SetPeriod(ms);
}

void XScanMgr::ForgetPosition() {
    // Any change to the list must come through here, as Fire indexes targets_ with next_
    // unchecked.
    next_ = -1;
    current_.Release();
}

void XScanMgr::HidePointer() {
    if (pointer_) {
        pointer_->SetVisible(0);
    }
}

void XScanMgr::ClearRefs() {
    targets_.clear();
    ForgetPosition();
}

void XScanMgr::AddRef(const XScanRefHandle &handle) {
    targets_.push_back(handle);
    ForgetPosition();
}

void XScanMgr::RemoveRef(const XScanRefHandle &handle) {
    // Takes out one match; a target added twice stays in once.
    const auto found = std::find(targets_.begin(), targets_.end(), handle);
    if (found != targets_.end()) {
        targets_.erase(found);
    }
    ForgetPosition();
}

void XScanMgr::AddRefs(const std::vector<XScanRefHandle> &handles) {
    targets_.insert(targets_.end(), handles.begin(), handles.end());
    ForgetPosition();
}

void XScanMgr::RemoveRefs(const std::vector<XScanRefHandle> &handles) {
    for (const XScanRefHandle &handle : handles) {
        const auto found = std::find(targets_.begin(), targets_.end(), handle);
        if (found != targets_.end()) {
            targets_.erase(found);
        }
    }
    ForgetPosition();
}

void XScanMgr::AddStateListener(MStateChangeListener *listener) {
    stateBroadcaster_.AddListener(listener);
}

void XScanMgr::RemoveStateListener(MStateChangeListener *listener) {
    stateBroadcaster_.RemoveListener(listener);
}

void XScanMgr::AddSelectListener(MSelectListener *listener) {
    selectBroadcaster_.AddListener(listener);
}

void XScanMgr::RemoveSelectListener(MSelectListener *listener) {
    selectBroadcaster_.RemoveListener(listener);
}

void XScanMgr::AttachWindow(XWindow *window) {
    if (pointer_) {
        pointer_->SetWindow(window);
    } else {
        pointer_ = std::make_unique<XScanPointer>(window);
    }
}

int XScanMgr::HandleClick(const XEvent &event) {
    if (state_ != kScanning) {
        return 0;
    }
    Select(event);
    return 1;
}

int XScanMgr::HandleKey(const XEvent &event) {
    const int32_t c = event.GetChar();
    if (c == ' ' && state_ == kScanning) {
        Select(event);
        return 1;
    }
    if (event.IsAltDown() && event.IsControlDown() && (c == 'S' || c == 's')) {
        if (state_ == kScanning) {
            SetState(kStopped);
        } else if (state_ == kStopped) {
            SetState(kScanning);
        }
        // The key combination counts as handled even in a state that is neither of the two.
        return 1;
    }
    return 0;
}

void XScanMgr::DrawPointer(XDrawer &drawer, const XRect *clip) {
    if (pointer_) {
        pointer_->Draw(drawer, clip);
    }
}

void XScanMgr::Select(const XEvent &event) {
    if (waiting_ != 0) {
        // The press only starts the cycle.
        waiting_ = 0;
        RestartTimer();
        return;
    }
    if (!IsSuspended() && !current_.IsEmpty()) {
        // Held here: the click may remove the target from the list.
        XScanRefHandle target = current_;
        if (target->HidesPointer()) {
            HidePointer();
        }
        // The timer stays suspended unless the target rescans, so a further press goes to the
        // select listeners instead of selecting again.
        Suspend();
        // Asked before Select, whose action may change the answer.
        const bool rescans = target->Rescans();
        target->Select();
        if (rescans) {
            Rescan();
        }
        return;
    }
    selectBroadcaster_.Broadcast(event);
}
