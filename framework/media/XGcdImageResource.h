#pragma once
// A GCD picture ('IMG '): the framework's own 8-bit format. Its 68-byte header is written in
// the byte order of the archive that holds it (each half of the header can say it is already
// in the machine's order), its rows use the PCX run-length code, and its colours are a separate
// 'PAL ' resource named in the header.

#include "framework/media/XPcxBaseResource.h"

class XGcdImageResource : public XPcxBaseResource {
public:
    // Takes the handle over and reads the header; CResourceException for bytes that are not a
    // GCD image (the handle is deleted). The resource's bytes are never changed.
    explicit XGcdImageResource(std::unique_ptr<XResource> resource);
    ~XGcdImageResource() override;

    // The translation for the image's palette; CResourceException when that palette is missing.
    const uint8_t *GetTranslationFor(XPixelMap &map) override;

    int32_t GetPaletteId() const { return paletteId_; }

private:
    int32_t paletteId_ = 0;
};

// The creator registered for 'IMG '.
XImageResource *MakeGcdImageResource(uint32_t type, int32_t id);
