/*
 * Paints the area around the game's screen with a tiled program bitmap, or black when no tile is
 * loaded, and reports size changes through a handler. Setting a tile replaces the old one and
 * schedules the repaint.
 */
#include "shell/FrameBackground.h"

#include "framework/core/MProgramResources.h"
#include "platform/qt/dialogs/DibImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <string>

FrameBackground::FrameBackground(QWidget *parent) : QWidget(parent) {
    // paintEvent fills the area itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage FrameBackground::LoadProgramBitmap(int32_t id) {
    const std::string name = "#" + std::to_string(id);
    const XProgramBitmap bitmap = GetProgramResources().FindBitmap(name.c_str());
    return ImageFromDib(bitmap.data, bitmap.size);
}

bool FrameBackground::SetTileBitmap(int32_t id) {
    tile_ = id != 0 ? LoadProgramBitmap(id) : QImage();
    update();
    return !tile_.isNull();
}

void FrameBackground::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    if (tile_.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // Adding the size before the second remainder keeps the offset from going negative. With a
    // tile 64 wide and the corner at screen x -10, the offset is 54.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int w = tile_.width();
    const int h = tile_.height();
    // The tile pixel shown at the widget's corner, so tiles line up with the desktop.
    const QPoint offset(((origin.x() % w) + w) % w, ((origin.y() % h) + h) % h);
    painter.drawTiledPixmap(rect(), QPixmap::fromImage(tile_), offset);
}

void FrameBackground::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (onResize_) {
        onResize_();
    }
}
