#include "tools/orbexport/ImageExport.h"

#include <QtCore/QSaveFile>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstring>
#include <stdexcept>

namespace orbexport {

void WritePng(const ExportedImage &image, const std::string &path) {
    QImage png(image.width, image.height, QImage::Format_Indexed8);
    if (png.isNull()) {
        throw std::runtime_error("no memory for a picture of " + std::to_string(image.width) +
                                 " x " + std::to_string(image.height));
    }
    QList<QRgb> colors;
    colors.reserve(256);
    for (const Rgb &c : image.colors) {
        colors.push_back(qRgb(c.red, c.green, c.blue));
    }
    png.setColorTable(colors);
    for (int32_t y = 0; y < image.height; ++y) {
        std::memcpy(png.scanLine(y),
                    image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width),
                    static_cast<size_t>(image.width));
    }
    // Written beside the old file and renamed over it, so a failure leaves the old one whole.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || !png.save(&file, "PNG") || !file.commit()) {
        throw std::runtime_error("cannot write " + path + ": " + file.errorString().toStdString());
    }
}

} // namespace orbexport
