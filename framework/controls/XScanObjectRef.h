#pragma once
// XScanObjectRef: one target of single-switch scanning: something the pointer can show and a
// switch press can click. The kinds (animation, static sprite, pane, fixed point) say where the
// pointer goes and where the click lands; none owns its target.
//
// The pointer point of a target's rectangle is centred across and two thirds of the way down,
// plus the target's offset. A selection clicks the target with a fresh press at that point and,
// when the press made a tracker, ends it at once with the same event: a control that tracks its
// presses sees a press and a release at one point.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>

struct XEvent;

class XScanObjectRef {
public:
    XScanObjectRef() = default;
    virtual ~XScanObjectRef() = default;
    XScanObjectRef(const XScanObjectRef &) = delete;
    XScanObjectRef &operator=(const XScanObjectRef &) = delete;

    // Whether the pointer may stop on it now.
    virtual bool IsScannable() const;
    virtual void SetEnabled(int32_t enabled) { enabled_ = enabled; }
    virtual void SetHidesPointer(int32_t hides) { hidesPointer_ = hides; }
    virtual void SetRescans(int32_t rescans) { rescans_ = rescans; }
    virtual void SetOffset(const XPoint &offset) { offset_ = offset; }
    // Where the pointer shows it, in window coordinates.
    virtual void GetPoint(XPoint &point) const = 0;
    virtual void Activate() = 0;
    virtual void Select() { Activate(); }

    bool IsEnabled() const { return enabled_ != 0; }
    bool HidesPointer() const { return hidesPointer_ != 0; }
    bool Rescans() const { return rescans_ != 0; }
    const XPoint &GetOffset() const { return offset_; }

    // Centred across, two thirds down (truncating divisions), plus the offset.
    XPoint PointerPointOf(const XRect &rect) const;

protected:
    // A fresh press (the clock's time, one click) at the point.
    static XEvent MakePress(const XPoint &point);
    // Begins and ends the tracker the press made, with the same event, and deletes it.
    static void FinishTracker(const XEvent &event);

private:
    int32_t enabled_ = 1;
    int32_t hidesPointer_ = 1;
    int32_t rescans_ = 1;
    XPoint offset_;
};
