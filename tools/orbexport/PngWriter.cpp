/*
 * Turns a decoded picture into an 8-bit palette PNG with Qt and puts it on disk. The PNG is
 * encoded completely in memory first, so an encoding failure shows before the output file is
 * touched.
 */
#include "tools/orbexport/ImageExport.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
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
    // All 256 colours go in, so that each possible pixel value has an entry.
    QList<QRgb> colors;
    colors.reserve(256);
    for (const Rgb &c : image.colors) {
        colors.push_back(qRgb(c.red, c.green, c.blue));
    }
    png.setColorTable(colors);
    for (int32_t y = 0; y < image.height; ++y) {
        // QImage pads its scan lines to a multiple of four bytes, so the rows are copied singly:
        // width 5 takes 8 bytes there but 5 in pixels.
        std::memcpy(png.scanLine(y),
                    image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width),
                    static_cast<size_t>(image.width));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !png.save(&buffer, "PNG")) {
        throw std::runtime_error("cannot encode " + path + " as a PNG picture");
    }
    // Written beside the old file and renamed over it, so a failure leaves the old one whole.
    try {
        platform::AtomicFile file(path);
        file.Write(bytes.constData(), static_cast<size_t>(bytes.size()));
        file.Commit();
    } catch (const CFileException &e) {
        throw std::runtime_error(std::string("cannot write ") + path + ": " + e.what());
    }
}

} // namespace orbexport
