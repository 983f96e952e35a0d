#pragma once
// The palette made from a picture's colour table. The screen here is true colour, so the palette
// is kept as its list of colours: pictures are mapped onto it and the windows select it, but no
// hardware entries change.

#include "platform/Palette.h"

class CDIB;

class CDIBPalette : public platform::CPalette {
public:
    // Makes the palette from the picture's colour table (one entry per colour, flags 0),
    // replacing any earlier one. Non-zero on success, 0 when the picture has no colours.
    int Create(const CDIB &picture);
};
