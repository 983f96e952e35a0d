/*
 * Supplies the parts that give XScrollBar its Mac look: two arrow buttons, a slider and a white
 * ground while disabled. The base class keeps the scrolling logic and reaches these parts through
 * the virtual Make methods. The functor at the end recreates a bar from a stream and registers
 * itself under the bar's class code.
 */
#include "framework/controls/XMacScrollBar.h"

#include "framework/controls/XMacScrollBarSlider.h"
#include "framework/controls/XRepeaterButton.h"
#include "framework/media/XDrawer.h"

#include <new>

namespace {

constexpr int32_t kArrowFrames = 3;
constexpr int32_t kArrowInterval = 100;
constexpr int32_t kArrowDelay = 300;

} // namespace

XMacScrollBar::XMacScrollBar(uint32_t id, XPane *parent, const XRect &bounds, bool vertical)
    : XScrollBar(id, parent, bounds, vertical) {
    SetOpaque(true);
}

XMacScrollBar::XMacScrollBar(XInStream *stream) : XScrollBar(stream) {
    SetOpaque(true);
}

uint32_t XMacScrollBar::GetClassCode() const {
    return MakeFourCharCode("MBar");
}

// The white fill comes first because the base class still draws afterwards and would otherwise be
// covered.
void XMacScrollBar::DrawContent(XDrawer &drawer, const XRect *rect) {
    if (IsEnabled() == 0) {
        drawer.FillRect(GetLocalBounds(), XRGBColor(255, 255, 255));
    }
    XScrollBar::DrawContent(drawer, rect);
}

XRepeaterButton *XMacScrollBar::MakeBackArrow(uint32_t id, const XPoint &position) {
    return new XRepeaterButton(id, this, position, IsHorizontal() ? 130 : 128, kArrowFrames, false,
                               kArrowInterval, kArrowDelay);
}

XRepeaterButton *XMacScrollBar::MakeForwardArrow(uint32_t id, const XPoint &position) {
    return new XRepeaterButton(id, this, position, IsHorizontal() ? 131 : 129, kArrowFrames, false,
                               kArrowInterval, kArrowDelay);
}

XScrollBarSlider *XMacScrollBar::MakeSlider(uint32_t id, const XPoint &position,
                                            const XSize &size) {
    return new XMacScrollBarSlider(id, this, position, size, IsHorizontal());
}

std::unique_ptr<XStreamable> MacScrollBarClassCreatorFunctor::Create(XInStream *stream) {
    try {
        auto bar = std::make_unique<XMacScrollBar>(stream);
        // Build must wait until the object is complete: virtual calls made inside the base
        // constructor would not reach this class's overrides.
        bar->Build();
        return bar;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void MacScrollBarClassCreatorFunctor::Install() {
    // This code must stay equal to the one GetClassCode returns, so change both together.
    XReanimator::SetStandardCreator(MakeFourCharCode("MBar"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new MacScrollBarClassCreatorFunctor);
    });
}
