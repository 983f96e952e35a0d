#pragma once
// The text engine's copy of the open module's colours, and nearest-colour questions against it.
//
// Every text module refills the copy when it initialises, so after a module switch it holds the
// new module's colours; a module that is not a text module (the adult options) leaves the last
// one's. Before any text module has filled it every question answers index 0. The activities
// use it to turn a wanted colour into a palette index for text, frames and backgrounds.
// Program-wide and unguarded: main thread only.

#include "framework/core/XRGBColor.h"

#include <cstdint>

// Copies the 256 colours of the application's current module (black where it has none) and
// marks the copy ready.
void FillPaletteCopy();
// Forgets the copy: not ready, all black. For a program's (or a test's) fresh start.
void ClearPaletteCopy();
// The current module's colour at the index (black without a module or a colour table).
XRGBColor GetModulePaletteColor(int32_t index);

// The index of least squared distance among entries first .. first + count - 1 of the copy;
// the lowest index wins a tie, an exact match ends the search. The range is cut to the 256
// entries; an empty range, or a copy not yet filled, gives 0.
uint8_t FindNearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue, int32_t first,
                                int32_t count);
uint8_t FindNearestPaletteIndex(const XRGBColor &color, int32_t first, int32_t count);
