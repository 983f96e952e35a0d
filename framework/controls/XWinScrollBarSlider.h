#pragma once
// XWinScrollBarSlider: the Windows look of the scroll-bar slider. It has no thumb picture: the
// thumb is drawn as a raised button whose length shows the visible part of the whole, and the
// track beside it is light grey, dark grey on the side being paged. Paging repeats after an
// extra 300 ms. Disabled, the whole slider is mid grey.

#include "framework/controls/XScrollBarSlider.h"

class XWinScrollBarSlider : public XScrollBarSlider {
public:
    XWinScrollBarSlider(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                        bool horizontal);
    explicit XWinScrollBarSlider(XInStream *stream);

    uint32_t GetClassCode() const override;
    void DrawContent(XDrawer &drawer, const XRect *rect) override;
    void TrackEnd(XTracker &tracker, const XEvent &event) override;
};

// Makes an XWinScrollBarSlider from a stream under 'WSld'.
class WinScrollBarSliderClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
