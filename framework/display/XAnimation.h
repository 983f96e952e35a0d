#pragma once
// XAnimation: the base of everything that lives on an animation layer (XAnimationLayer):
// buttons, figures, sequences, drag images, tables, text fields.
//
// An animation has a position (its top-left corner in the layer pane's coordinates), a drawing
// order (higher is nearer the front), visible and active flags, the time of its next step and
// two scales. It never draws into a window: every visible change reports erase damage at the
// old bounds and redraw damage at the new ones to its layer, and the layer later calls Draw for
// each damaged rectangle that meets the bounds.
//
// Time. The layer steps every active animation that is due (next time before the clock, as
// signed 32-bit milliseconds; INT_MAX means not scheduled). Step does one frame of work and
// schedules the next; one that schedules nothing stays due and steps on every tick. An
// inactive animation cannot be scheduled, except off the clock. The loop sleeps until the
// earliest next time of a layer's active animations that are not held (IsHeld), so an IsDue
// override may hold a due animation back but never make one due before its next time. A held
// animation waits for a change only the program's own work makes; it keeps its time but asks
// for no wake-up, since that work runs in a turn of the loop, after which the loop asks again.
//
// Ownership. An animation made with a layer is attached: the layer deletes it when the layer
// dies, and only attached animations are found by the layer's hit test. An animation that
// manages child animations detaches them and answers for them itself.
//
// Notification codes passed to Notify: -1 finished, -2 started, -3 stopped, -4 ended, -5
// activated, -6 deactivated, -10 sequence ended and dropped, -11 sequence started over;
// controls use -100 and below.

#include "framework/core/XFixed.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <climits>
#include <cstdint>

class XAnimationLayer;
class XDrawer;
struct XEvent;

inline constexpr int32_t kNotScheduled = INT_MAX;
inline constexpr int32_t kAnimFinished = -1;
inline constexpr int32_t kAnimStarted = -2;
inline constexpr int32_t kAnimStopped = -3;
inline constexpr int32_t kAnimEnded = -4;
inline constexpr int32_t kAnimActivated = -5;
inline constexpr int32_t kAnimDeactivated = -6;
inline constexpr int32_t kAnimSequenceDropped = -10;
inline constexpr int32_t kAnimSequenceRestarted = -11;
// Drawing orders of a dragged animation and of modal and modeless animation dialogs.
inline constexpr int32_t kDragOrder = INT_MAX - 1000;
inline constexpr int32_t kModalDialogOrder = INT_MAX - 10000;
inline constexpr int32_t kModelessDialogOrder = INT_MAX - 20000;

// The animation clock: the millisecond count as a signed 32-bit value.
int32_t GetAnimationClock();

class XAnimation {
public:
    // With a layer the animation joins it, attached.
    explicit XAnimation(XAnimationLayer *layer = nullptr);
    // Leaves its layer without damage.
    virtual ~XAnimation();
    XAnimation(const XAnimation &) = delete;
    XAnimation &operator=(const XAnimation &) = delete;

    virtual void Notify(int32_t code);
    virtual bool IsDue();
    // Waiting, whatever its time, for a change the program makes (a press, a key, a call);
    // never by default.
    virtual bool IsHeld() const { return false; }
    virtual void Step();
    // A stopped, active animation becomes due now.
    virtual void Start();
    virtual void Stop();
    // The hook sees the old flag.
    virtual void SetActive(bool active);
    // The layer freezes and wakes its animations through this (its active threshold, an order
    // change): SetActive by default. A class whose SetActive means more than the animation's
    // flag - a text box's is its focus - keeps that meaning out of the layer's reach here.
    virtual void SetAnimationActive(bool active) { SetActive(active); }
    // Ignored while inactive, unless the time is kNotScheduled.
    virtual void SetNextTime(int32_t time);
    virtual void ScheduleIn(int32_t ms);
    // Draws only inside the clip.
    virtual void Draw(XDrawer &drawer, const XRect &clip);
    // Reports the bounds to the layer: as redraw damage, or as erase damage.
    virtual void Invalidate(bool redraw);
    virtual void SetVisible(bool visible);
    virtual void SetScale(const XFixed &xScale, const XFixed &yScale);
    virtual void OffsetBy(int32_t dx, int32_t dy);
    virtual void MoveTo(const XPoint &point);
    virtual void GetBounds(XRect &bounds) const;
    virtual void SetOrder(int32_t order);
    virtual bool HitTest(const XPoint &point);
    // 1 when the animation took the press.
    virtual bool HandleMouseDown(const XEvent &event);
    virtual void SetLayer(XAnimationLayer *layer, bool attached);
    virtual bool DispatchMouseDown(const XEvent &event);
    // The layer moved the animation in its list, against the neighbour (none: in front of its
    // order).
    virtual void OrderChanged(XAnimation *neighbour);
    virtual void SetAttached(bool attached);

    XRect GetBoundsRect() const {
        XRect bounds;
        GetBounds(bounds);
        return bounds;
    }
    int32_t GetID() const { return id_; }
    void SetID(int32_t id) { id_ = id; }
    XAnimationLayer *GetLayer() const { return layer_; }
    int32_t GetOrder() const { return order_; }
    const XPoint &GetPosition() const { return position_; }
    bool IsVisible() const { return visible_ != 0; }
    bool IsActive() const { return active_ != 0; }
    int32_t GetNextTime() const { return nextTime_; }
    bool IsAttached() const { return attached_ != 0; }
    void GetScale(XFixed &xScale, XFixed &yScale) const {
        xScale = xScale_;
        yScale = yScale_;
    }
    const XFixed &GetXScale() const { return xScale_; }

protected:
    int32_t id_ = 0;
    XAnimationLayer *layer_ = nullptr;
    int32_t attached_ = 0;
    int32_t visible_ = 1;
    int32_t active_ = 1;
    int32_t order_ = 0;
    XPoint position_;
    int32_t nextTime_ = kNotScheduled;
    XFixed xScale_{1};
    XFixed yScale_{1};
};
