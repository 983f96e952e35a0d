#pragma once
// CIMASoundRef: an 'IMA ' resource (a RIFF WAVE file of IMA ADPCM), decoded once, when the
// reference is made, into a PCM image in the program's output format (GetSoundOutputFormat),
// which then replaces the ADPCM bytes and is played like a wave.

#include "framework/sound/CRsrcSoundRef.h"

class CIMASoundRef : public CRsrcSoundRef {
public:
    // Reads and decodes; CMemoryException when memory runs out while decoding,
    // CResourceException for a resource that is missing or cannot be decoded.
    CIMASoundRef(uint32_t type, int32_t id);

    // From the decoded image's chunks.
    int32_t GetDuration() override;
    // The decoded image.
    const uint8_t *GetHeader() const { return header_; }

private:
    const uint8_t *header_ = nullptr;
};

// The creator registered for 'IMA ': a new reference, or null when it cannot be made.
XSoundRef *CreateIMASoundRef(uint32_t type, int32_t id);
