#pragma once
// Fills a colour table from a 'PAL ' resource of the archives.
//
// A 'PAL ' resource is an 18-byte header (the colour count at byte 4 and the layout at byte 6,
// both little-endian) and the colours from byte 18 in one of four layouts: 1 red, green, blue;
// 2 the same and a spare byte; 3 blue, green, red; 4 the same and a spare byte. A layout other
// than these gives as many black colours. A filled table carries the palette's id as its seed,
// so a table filled again from the same palette compares equal without looking at its colours.

#include "framework/media/XColorTable.h"

#include <cstdint>
#include <memory>

class XResource;

class XOrbColorsInitter : public XColorsInitter {
public:
    // The handle on 'PAL ' id; CResourceException (after the missing-resource report) when no
    // fetcher has it.
    explicit XOrbColorsInitter(int32_t id);
    ~XOrbColorsInitter() override;

    // The palette's colour count (at most 256), 0 without a resource.
    int32_t GetCount() override;
    // 256 black colours, the palette's count of them set from the resource, the palette id as
    // the seed, then the gamma in use. CResourceException when the resource is shorter than
    // its colours.
    void Fill(XColorTable &table) override;

    int32_t GetPaletteId() const { return paletteId_; }

private:
    std::unique_ptr<XResource> resource_;
    int32_t paletteId_;
};

// The creator registered for 'PAL ' with the colours initters.
std::unique_ptr<XColorsInitter> MakeOrbColorsInitter(uint32_t type, int32_t id);

// The layout of a 'PAL ' resource, for readers of the bytes themselves.
constexpr int32_t kPalHeaderSize = 18;
// The colour count (at most 256), 0 when the bytes are shorter than the header's count.
int32_t ReadPalCount(const uint8_t *bytes, int32_t size);
// Reads the count colours into `colors` (room for 256) and answers the count; black colours
// for an unknown layout. CResourceException when the colours run past the end.
int32_t ReadPalColors(const uint8_t *bytes, int32_t size, XRGBColor *colors);
