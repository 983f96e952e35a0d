#pragma once
// A bitmap or icon resource's body (a BMP file without its 14-byte file header) as a Qt image,
// for the dialogs' icon controls and the shell's pictures.

#include <QImage>

#include <cstddef>
#include <cstdint>

// A null image when the body is missing or unreadable.
QImage ImageFromDib(const uint8_t *data, size_t size);
