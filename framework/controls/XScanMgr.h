#pragma once
// XScanMgr: single-switch scanning. While scanning, a pointer picture steps through the scan
// targets in the order they were added, one step per interval, skipping those that cannot be
// scanned now (hidden, inactive, disabled); a switch press (the space bar, or any mouse press)
// clicks the target the pointer shows. The window offers it every press and key first, so
// nothing reaches the panes while it scans. Control+Alt+S starts and stops scanning once it has
// been started, and is consumed in every state.
//
// States: 0 idle (never started), 1 scanning, 2 stopped; the system cursor is hidden while
// scanning. Within scanning the timer runs (stepping) or is suspended: after a selection, and,
// in switch-activated progression, until a press starts each cycle. A selection of a target
// that rescans starts the scan again from the first target; a press that selects nothing goes
// to the select listeners.
//
// One manager exists while the application runs (Install makes the application create it);
// it is a polled timer of 1000 ms, made suspended.

#include "framework/controls/XScanRefHandle.h"
#include "framework/core/XApplication.h"
#include "framework/core/XEvent.h"
#include "framework/core/XTimer.h"
#include "framework/core/ZBaseBroadcaster.h"

#include <cstdint>
#include <memory>
#include <vector>

class XScanPointer;
class XPixelMap;

class XScanMgr : public XTimer, public MScanMgr {
public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kScanning = 1;
    static constexpr int32_t kStopped = 2;
    static constexpr int32_t kDefaultIntervalMs = 1000;

    // Follows the state: the message is (old state << 16) + new state.
    class MStateChangeListener : public XMsgListener<int32_t> {
    public:
        void ListenToMessage(int32_t &message) override;
        virtual void StateChanged(int32_t oldState, int32_t newState) = 0;
    };
    // Receives the switch presses that no target takes.
    class MSelectListener : public XMsgListener<XEvent> {
    public:
        void ListenToMessage(XEvent &event) override;
        virtual void Selected(const XEvent &event) = 0;
    };

    XScanMgr();
    ~XScanMgr() override;

    // The application's manager, when it is one of these.
    static XScanMgr *Get();
    // Makes the application create a manager of this class at start-up; answers the maker it
    // replaces.
    static XApplication::ScanMgrMaker Install();

    void Fire() override;
    virtual void SetSwitchActivated(int32_t on);
    virtual void SetState(int32_t state);
    virtual void Reset();
    virtual void Rescan();
    virtual void SetPointerPicture(XPixelMap *picture);
    virtual void SetPointerPictureID(int32_t imageId);
    virtual void SetInterval(int32_t ms);
    virtual void ClearRefs();
    virtual void AddRef(const XScanRefHandle &handle);
    virtual void RemoveRef(const XScanRefHandle &handle);
    virtual void AddRefs(const std::vector<XScanRefHandle> &handles);
    virtual void RemoveRefs(const std::vector<XScanRefHandle> &handles);
    virtual void AddStateListener(MStateChangeListener *listener);
    virtual void RemoveStateListener(MStateChangeListener *listener);
    virtual void AddSelectListener(MSelectListener *listener);
    virtual void RemoveSelectListener(MSelectListener *listener);
    // Makes the timer due at once and lets it run.
    virtual void RestartTimer();

    // MScanMgr.
    // A module that stops leaves no targets behind.
    void StopScanning() override { ClearRefs(); }
    void AttachWindow(XWindow *window) override;
    int HandleClick(const XEvent &event) override;
    int HandleKey(const XEvent &event) override;
    void DrawPointer(XDrawer &drawer, const XRect *clip) override;

    int32_t GetState() const { return state_; }
    bool IsSwitchActivated() const { return switchActivated_ != 0; }
    bool IsWaiting() const { return waiting_ != 0; }
    const XScanRefHandle &GetCurrentRef() const { return current_; }
    XScanPointer *GetPointer() const { return pointer_.get(); }
    int32_t GetRefCount() const { return static_cast<int32_t>(targets_.size()); }

protected:
    // A switch press while scanning.
    virtual void Select(const XEvent &event);

private:
    void ForgetPosition();
    void HidePointer();

    XMsgBroadcaster<int32_t> stateBroadcaster_;
    XMsgBroadcaster<XEvent> selectBroadcaster_;
    std::unique_ptr<XScanPointer> pointer_;
    std::vector<XScanRefHandle> targets_;
    // The index the next search starts from; -1: from the head.
    int32_t next_ = -1;
    XScanRefHandle current_;
    int32_t state_ = kIdle;
    int32_t switchActivated_ = 0;
    int32_t waiting_ = 0;
};
