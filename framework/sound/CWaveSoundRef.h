#pragma once
// CWaveSoundRef: a 'WAVE' resource (a RIFF WAVE file), played from the stored bytes.

#include "framework/sound/CRsrcSoundRef.h"

class CWaveSoundRef : public CRsrcSoundRef {
public:
    CWaveSoundRef(uint32_t type, int32_t id) : CRsrcSoundRef(type, id) {}

    // From the stored file's chunks; 0 for a file that is no playable wave.
    int32_t GetDuration() override;
};

// The creator registered for 'WAVE': a new reference; CResourceException when the resource
// cannot be read.
XSoundRef *CreateWaveSoundRef(uint32_t type, int32_t id);
