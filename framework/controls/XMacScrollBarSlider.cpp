/*
 * Paints a scroll-bar slider as a plain grey track with the base class's drawing on top, and
 * registers its creator under the same class code that GetClassCode reports, so that a slider can
 * be made again from a stream.
 */
#include "framework/controls/XMacScrollBarSlider.h"

#include "framework/media/XDrawer.h"

#include <new>

XMacScrollBarSlider::XMacScrollBarSlider(uint32_t id, XPane *parent, const XPoint &position,
                                         const XSize &size, bool horizontal)
    : XScrollBarSlider(id, parent, position, size,
                       horizontal ? kHorizontalThumbId : kVerticalThumbId, horizontal) {
    SetOpaque(true);
    delay_ = 0;
}

// Opacity is set again here, whatever the stream held; delay_ is left to the base class.
XMacScrollBarSlider::XMacScrollBarSlider(XInStream *stream) : XScrollBarSlider(stream) {
    SetOpaque(true);
}

uint32_t XMacScrollBarSlider::GetClassCode() const {
    return MakeFourCharCode("MSld");
}

void XMacScrollBarSlider::DrawContent(XDrawer &drawer, const XRect *rect) {
    if (IsEnabled() == 0) {
        return;
    }
    // The track goes first, since the base class draws over it.
    drawer.FillRect(GetLocalBounds(), XRGBColor(222, 222, 222));
    XScrollBarSlider::DrawContent(drawer, rect);
}

std::unique_ptr<XStreamable> MacScrollBarSliderClassCreatorFunctor::Create(XInStream *stream) {
    try {
        return std::make_unique<XMacScrollBarSlider>(stream);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void MacScrollBarSliderClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("MSld"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new MacScrollBarSliderClassCreatorFunctor);
    });
}
