#pragma once
// XMacScrollBarSlider: the Mac look of the scroll-bar slider: a light grey track with the thumb
// picture (image 132 vertical, 133 horizontal) at its own size; paging repeats without an extra
// delay. Disabled, it draws nothing.

#include "framework/controls/XScrollBarSlider.h"

class XMacScrollBarSlider : public XScrollBarSlider {
public:
    static constexpr int32_t kVerticalThumbId = 132;
    static constexpr int32_t kHorizontalThumbId = 133;

    XMacScrollBarSlider(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                        bool horizontal);
    explicit XMacScrollBarSlider(XInStream *stream);

    uint32_t GetClassCode() const override;
    void DrawContent(XDrawer &drawer, const XRect *rect) override;
};

// Makes an XMacScrollBarSlider from a stream under 'MSld'.
class MacScrollBarSliderClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
