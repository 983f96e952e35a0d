#pragma once
// A PCX picture ('PCX '): 8-bit rows after the standard 128-byte header and its 256 colours at
// the end of the file, gamma-corrected as the game's palettes are.

#include "framework/media/XPcxBaseResource.h"

#include <memory>

class XPcxResource : public XPcxBaseResource {
public:
    // Takes the handle over and reads the header and palette; CResourceException for bytes
    // that are not a PCX image (the handle is deleted).
    explicit XPcxResource(std::unique_ptr<XResource> resource);
    ~XPcxResource() override;

    int64_t MemorySize() override;
    const uint8_t *GetTranslationFor(XPixelMap &map) override;

    // The file's palette after the gamma in use, or null above 8 bits per pixel.
    const XColorTable *GetColorTable() const { return colorTable_.get(); }

private:
    std::unique_ptr<XColorTable> colorTable_;
};

// The creator registered for 'PCX '.
XImageResource *MakePcxResource(uint32_t type, int32_t id);
