#include "shell/FrameBackground.h"

#include "framework/core/MProgramResources.h"

#include <QByteArray>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <string>

FrameBackground::FrameBackground(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage FrameBackground::LoadProgramBitmap(int32_t id) {
    const std::string name = "#" + std::to_string(id);
    const XProgramBitmap bitmap = GetProgramResources().FindBitmap(name.c_str());
    return ImageFromDib(bitmap.data, bitmap.size);
}

QImage FrameBackground::ImageFromDib(const uint8_t *data, size_t size) {
    const XProgramBitmap bitmap{data, size};
    if (bitmap.data == nullptr || bitmap.size < 40) {
        return {};
    }
    // The resource is a BMP file without its 14-byte file header: put one in front.
    const uint32_t headerSize = bitmap.data[0] | (bitmap.data[1] << 8);
    const uint32_t bits = bitmap.data[14] | (bitmap.data[15] << 8);
    uint32_t colours = bitmap.data[32] | (bitmap.data[33] << 8) | (bitmap.data[34] << 16);
    if (colours == 0 && bits <= 8) {
        colours = 1u << bits;
    }
    const uint32_t fileSize = 14 + static_cast<uint32_t>(bitmap.size);
    const uint32_t offset = 14 + headerSize + colours * 4;
    QByteArray file;
    file.reserve(static_cast<qsizetype>(fileSize));
    file.append("BM", 2);
    for (const uint32_t value : {fileSize, 0u, offset}) {
        for (int i = 0; i < 4; ++i) {
            file.append(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    }
    file.append(reinterpret_cast<const char *>(bitmap.data), static_cast<qsizetype>(bitmap.size));
    QImage image;
    if (!image.loadFromData(file, "BMP")) {
        return {};
    }
    return image.convertToFormat(QImage::Format_RGB32);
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
