#pragma once
// XMacScrollBar: the 133 look of the scroll bar. Its arrows are repeater buttons of three
// opaque frames (images 128/129 vertical, 130/131 horizontal for back/forward), repeating every
// 100 ms after 300 ms; its slider is an XMacScrollBarSlider.
// Disabled, the bar is filled white inside its black frame.

#include "framework/controls/XScrollBar.h"

class XMacScrollBar : public XScrollBar {
public:
    XMacScrollBar(uint32_t id, XPane *parent, const XRect &bounds, bool vertical);
    explicit XMacScrollBar(XInStream *stream);

    uint32_t GetClassCode() const override;
    void DrawContent(XDrawer &drawer, const XRect *rect) override;
    XRepeaterButton *MakeBackArrow(uint32_t id, const XPoint &position) override;
    XRepeaterButton *MakeForwardArrow(uint32_t id, const XPoint &position) override;
    XScrollBarSlider *MakeSlider(uint32_t id, const XPoint &position, const XSize &size) override;
};

// Makes an XMacScrollBar from a stream under 'MBar' and builds it.
class MacScrollBarClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
