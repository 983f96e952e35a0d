#pragma once
// XScrollBar: a ranged control built of three child panes, a back arrow ('ScUp') and a forward
// arrow ('ScDn'), both repeater buttons, and a slider ('ScTb') whose thumb shows the value.
// The parts send their ids as commands ('PgUp' and 'PgDn' for presses on the track beside the
// thumb); none handles them, so each climbs to the bar, which moves its value, keeps it in the
// range, updates the parts and broadcasts an SScrollBarMesg to its listeners. A command that
// would not change the value broadcasts nothing. A bar with nothing to scroll (minimum not
// below maximum) shows itself, and its parts, disabled.
//
// A bar made in code has no parts until Build, which the owner calls once; Build makes them and
// fits the bar's thickness to the arrows (one pixel of border on each side), along the bottom
// or right edge of the rectangle it was given. The looks (XWinScrollBar, XMacScrollBar) make
// the parts.
//
// Stream form, after the ranged control's: horizontal. The parts travel as ordinary children;
// a bar read from a stream finds them by id. One with no back arrow gets all three made anew by
// Build; one with a back arrow but without the forward arrow or the slider is refused
// (XDomainException), since the bar works all three.

#include "framework/controls/XRangedControl.h"
#include "framework/core/ZBaseBroadcaster.h"

#include <cstdint>

class XRepeaterButton;
class XScrollBar;
class XScrollBarSlider;

struct SScrollBarMesg {
    XScrollBar *bar = nullptr;
    // 0 back arrow, 1 forward arrow, 2 page back, 3 page forward, 4 thumb dragged.
    int32_t code = 0;
    // The bar's value after the change.
    int32_t value = 0;
};

class XScrollBar : public XRangedControl, public XMsgBroadcaster<SScrollBarMesg> {
public:
    static constexpr int32_t kLineBack = 0;
    static constexpr int32_t kLineForward = 1;
    static constexpr int32_t kPageBack = 2;
    static constexpr int32_t kPageForward = 3;
    static constexpr int32_t kThumb = 4;

    XScrollBar(uint32_t id, XPane *parent, const XRect &bounds, bool vertical);
    explicit XScrollBar(XInStream *stream);

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    void DrawContent(XDrawer &drawer, const XRect *rect) override;
    void SetBounds(const XRect &bounds, bool redraw) override;
    int32_t IsEnabled() const override;
    void StoreEnabled(int32_t enabled, bool redraw) override;
    void StoreValue(int32_t value, bool redraw) override;
    void StoreRange(int32_t minimum, int32_t maximum, bool redraw) override;

    virtual void Build();
    virtual XRepeaterButton *MakeBackArrow(uint32_t id, const XPoint &position) = 0;
    virtual XRepeaterButton *MakeForwardArrow(uint32_t id, const XPoint &position) = 0;
    virtual XScrollBarSlider *MakeSlider(uint32_t id, const XPoint &position,
                                         const XSize &size) = 0;

    void SetTotal(int32_t total);
    void SetPageSize(int32_t pageSize);
    void SetLive(bool live);
    bool IsHorizontal() const { return horizontal_ != 0; }
    bool IsBuilt() const { return built_ != 0; }

    XRepeaterButton *GetBackArrow() const { return backArrow_; }
    XRepeaterButton *GetForwardArrow() const { return forwardArrow_; }
    XScrollBarSlider *GetSlider() const { return slider_; }

    // Installs the creators of both looks' bars and sliders ('WBar', 'WSld', 'MBar', 'MSld').
    static void InstallStockClasses();

protected:
    void Layout(bool redraw);
    void UpdateParts(bool redraw);

    int32_t built_ = 0;
    int32_t building_ = 0;
    XRepeaterButton *backArrow_ = nullptr;
    XRepeaterButton *forwardArrow_ = nullptr;
    XScrollBarSlider *slider_ = nullptr;
    int32_t horizontal_ = 0;

private:
    void ReadBarFields(XInStream &stream);
    void FindParts();
};
