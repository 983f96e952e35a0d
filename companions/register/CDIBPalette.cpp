/*
 * Turns a picture's colour table into a logical palette and hands it to the base class to create.
 */
#include "companions/register/CDIBPalette.h"

#include "companions/register/CDIB.h"

int CDIBPalette::Create(const CDIB &picture) {
    const uint32_t count = picture.NumColors();
    if (count == 0 || count > 256) {
        return 0;
    }
    platform::LogPalette log;
    log.version = 0x300;
    log.numEntries = static_cast<uint16_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const CDIB::Color c = picture.GetColor(i);
        log.entries[i] = platform::PaletteEntry{c.red, c.green, c.blue, 0};
    }
    // Reached only after the count check, so a refused picture leaves the earlier palette in
    // place.
    DeleteObject();
    return CreatePalette(log) ? 1 : 0;
}
