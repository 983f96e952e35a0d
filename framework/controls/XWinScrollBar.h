#pragma once
// XWinScrollBar: the 0 look of the scroll bar. Its arrows are repeater buttons of three
// opaque frames (images 200/201 vertical, 202/203 horizontal for back/forward), repeating every
// 100 ms after 300 ms; its slider is an XWinScrollBarSlider.

#include "framework/controls/XScrollBar.h"

class XWinScrollBar : public XScrollBar {
public:
    XWinScrollBar(uint32_t id, XPane *parent, const XRect &bounds, bool vertical);
    explicit XWinScrollBar(XInStream *stream);

    uint32_t GetClassCode() const override;

    XRepeaterButton *MakeBackArrow(uint32_t id, const XPoint &position) override;
    XRepeaterButton *MakeForwardArrow(uint32_t id, const XPoint &position) override;
    XScrollBarSlider *MakeSlider(uint32_t id, const XPoint &position, const XSize &size) override;
};

// Makes an XWinScrollBar from a stream under 'WBar' and builds it.
class WinScrollBarClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
