// Feeds arbitrary bytes to register's BMP reader: whatever a damaged or hostile file holds,
// reading it must neither crash nor allocate beyond the file's size, and a picture it accepts
// must hold exactly the rows its header describes, so painting and copying stay inside them.

#include "companions/register/CDIB.h"
#include "companions/register/CDIBPalette.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CDIB dib;
    if (dib.Read(std::span<const uint8_t>(data, size)) == 0) {
        return 0;
    }
    if (dib.Pixels().size() != dib.GetStride() * static_cast<size_t>(dib.GetHeight()) ||
        dib.Pixels().size() > size || dib.NumColors() > 256) {
        __builtin_trap();
    }
    CDIBPalette palette;
    palette.Create(dib);
    CDIB canvas;
    dib.CopyBits(canvas, -3, 5, dib.GetWidth(), dib.GetHeight(), 1, -2, 0);
    if (static_cast<int64_t>(dib.GetWidth()) * dib.GetHeight() <= 4096) {
        QImage image(64, 64, QImage::Format_RGB32);
        QPainter painter(&image);
        dib.Paint(&painter, 0, 0);
    }
    return 0;
}
