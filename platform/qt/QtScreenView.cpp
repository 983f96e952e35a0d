#include "platform/qt/QtScreenView.h"

#include "platform/PaletteDisplay.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/ScreenScale.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace platform::qt {

QtScreenView::QtScreenView(QtHost *host, QWidget *parent) : QWidget(parent), host_(host) {
    // Every pixel is painted from the display; nothing behind needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void QtScreenView::SetFactor(int factor) {
    factor_ = std::max(1, factor);
    update();
}

const QImage &QtScreenView::RenderFrame() {
    const PaletteDisplay &display = PaletteDisplay::Instance();
    display.ToRgb(rgb_);
    ScaleRgb(rgb_, display.Width(), display.Height(), factor_, frame_);
    return frame_;
}

void QtScreenView::paintEvent(QPaintEvent *event) {
    if (host_ != nullptr) {
        host_->PaintPending();
    }
    const QImage &frame = RenderFrame();
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), frame, area);
    // Beyond the screen (a widget larger than the scaled screen) is black.
    const QRegion outside = QRegion(area) - QRegion(frame.rect());
    for (const QRect &r : outside) {
        painter.fillRect(r, Qt::black);
    }
}

} // namespace platform::qt
