#pragma once
// The identity palette.
//
// On a 256-colour display the game shows its 8-bit pictures without any colour translation: the
// palette it realises must map pixel value i to system palette entry i. CPalId builds such
// palettes from 256 colours (RGB triples, BGR triples, colour quads, a palette file or the
// current system palette). On a palette device it puts the twenty colours the system reserves
// exactly where the system keeps them (0-9 and 246-255, black at 0 and white at 255), marks the
// other 236 PC_RESERVED | PC_NOCOLLAPSE so that each gets a system entry of its own (and can be
// animated by the fades), and clears the system palette first so that the realisation takes the
// free entries in order. On a true-colour display the colours are used as given.

#include "platform/Palette.h"

#include <cstdint>

class CPalId : public platform::CPalette {
public:
    // Which file LoadFromFile reads.
    enum FileKind : int32_t { kBmpFile = 1, kPcxFile = 2 };

    CPalId() = default;

    // The set operations build a new palette from 256 colours in the named layout and attach it,
    // replacing any palette the object held.
    void SetRGBColors(const uint8_t *rgb);    // 768 bytes: red, green, blue
    void SetQuadColors(const uint8_t *quads); // 1,024 bytes: blue, green, red, unused
    void SetColors(const uint8_t *bgr);       // 768 bytes: blue, green, red
    void SetFromSystem();
    // kBmpFile: LoadBmpPalette; kPcxFile: LoadPcxPalette; any other kind does nothing.
    void LoadFromFile(const char *path, int32_t kind);
    // The colour table of a BMP file (1,024 bytes at offset 54). Throws CResourceException when
    // the file cannot be opened or is too short; the palette then keeps its previous state.
    void LoadBmpPalette(const char *path);
    // The 768-byte palette at the end of a PCX file; failures as LoadBmpPalette.
    void LoadPcxPalette(const char *path);

    // Deletes the palette; true when there was one.
    bool DeleteHandle() { return DeleteObject(); }
    bool IsCreated() const { return HasHandle(); }
    // The 256 entries as colour quads (blue, green, red, 0) into 1,024 bytes; the buffer is left
    // as it was when the palette is empty.
    void GetQuadColors(uint8_t *buffer) const;

    [[noreturn]] static void OnMemoryFailure();
    [[noreturn]] static void OnResourceFailure(const char *what = nullptr);

private:
    void Build(platform::LogPalette &logPalette);
};

// True when the display is a palette device.
bool IsPaletteDevice();
// Turns 256 entries into an identity palette for the display (see above).
void MakeIdentityPalette(platform::LogPalette &logPalette);
// Fills the free system palette entries (10-245) with black, so the next realisation of an
// identity palette takes them in order.
void ClearSystemPalette();
