#include "platform/qt/dialogs/DibImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

QImage ImageFromDib(const uint8_t *data, size_t size) {
    if (data == nullptr || size < 40) {
        return {};
    }
    // Put the file header in front of the resource.
    const uint32_t headerSize = data[0] | (data[1] << 8);
    const uint32_t bits = data[14] | (data[15] << 8);
    uint32_t colours = data[32] | (data[33] << 8) | (data[34] << 16);
    if (colours == 0 && bits <= 8) {
        colours = 1u << bits;
    }
    const uint32_t fileSize = 14 + static_cast<uint32_t>(size);
    const uint32_t offset = 14 + headerSize + colours * 4;
    QByteArray file;
    file.reserve(static_cast<qsizetype>(fileSize));
    file.append("BM", 2);
    for (const uint32_t value : {fileSize, 0u, offset}) {
        for (int i = 0; i < 4; ++i) {
            file.append(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    }
    file.append(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Qt's own BMP reader, asked for by name: left to guess, the reader would load every
    // image plugin first to ask each whether it reads BMP, at the start of every program.
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "BMP");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image)) {
        return {};
    }
    return image.convertToFormat(QImage::Format_RGB32);
}
