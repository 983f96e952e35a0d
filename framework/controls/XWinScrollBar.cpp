/*
 * Supplies the arrows and slider of one look of scroll bar by overriding the base's factory
 * methods, and recreates such a bar from a stream. The parts are made as children of the bar, and
 * the direction of the bar picks the arrow images.
 */
#include "framework/controls/XWinScrollBar.h"

#include "framework/controls/XRepeaterButton.h"
#include "framework/controls/XWinScrollBarSlider.h"
#include "framework/media/XDrawer.h"

#include <new>

namespace {

constexpr int32_t kArrowFrames = 3;
constexpr int32_t kArrowInterval = 100;
constexpr int32_t kArrowDelay = 300;

} // namespace

XWinScrollBar::XWinScrollBar(uint32_t id, XPane *parent, const XRect &bounds, bool vertical)
    : XScrollBar(id, parent, bounds, vertical) {
    SetOpaque(true);
}

XWinScrollBar::XWinScrollBar(XInStream *stream) : XScrollBar(stream) {
    SetOpaque(true);
}

uint32_t XWinScrollBar::GetClassCode() const {
    return MakeFourCharCode("WBar");
}

XRepeaterButton *XWinScrollBar::MakeBackArrow(uint32_t id, const XPoint &position) {
    return new XRepeaterButton(id, this, position, IsHorizontal() ? 202 : 200, kArrowFrames, false,
                               kArrowInterval, kArrowDelay);
}

XRepeaterButton *XWinScrollBar::MakeForwardArrow(uint32_t id, const XPoint &position) {
    return new XRepeaterButton(id, this, position, IsHorizontal() ? 203 : 201, kArrowFrames, false,
                               kArrowInterval, kArrowDelay);
}

XScrollBarSlider *XWinScrollBar::MakeSlider(uint32_t id, const XPoint &position,
                                            const XSize &size) {
    return new XWinScrollBarSlider(id, this, position, size, IsHorizontal());
}

std::unique_ptr<XStreamable> WinScrollBarClassCreatorFunctor::Create(XInStream *stream) {
    try {
        auto bar = std::make_unique<XWinScrollBar>(stream);
        // Build runs once the object is complete, so virtual calls made from it reach this class's
        // Make methods, which calls from a base constructor would not.
        bar->Build();
        return bar;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void WinScrollBarClassCreatorFunctor::Install() {
    // The code is the one GetClassCode returns, so the two must change together.
    XReanimator::SetStandardCreator(MakeFourCharCode("WBar"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new WinScrollBarClassCreatorFunctor);
    });
}
