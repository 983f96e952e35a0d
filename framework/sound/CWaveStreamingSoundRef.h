#pragma once
// CWaveStreamingSoundRef: a 'WVS ' resource, a RIFF WAVE file streamed from its 'data' payload.
// The format and the 'data' chunk are found in the file's first 50 bytes, so the payload must
// begin there; every play starts (and a looping play starts over) at that payload, never at
// the start of the file.

#include "framework/sound/CStreamingSoundRef.h"

#include <cstdint>

// The bytes of a streamed wave's header that are read to find its format and data.
inline constexpr int32_t kWaveStreamHeaderBytes = 50;

class CWaveStreamingSoundRef : public CStreamingSoundRef {
public:
    // Reads the header; CResourceException when the format or the data chunk is not found in
    // it (nothing is left behind in the id map).
    CWaveStreamingSoundRef(uint32_t type, int32_t id);

    // Data bytes x 1000 / rate / (1 for 8 bits or less, else 2); 0 without a rate.
    int32_t GetDuration() override;
    // 1 (and the sound deleted) while the device already plays a stream; otherwise rewinds to
    // the payload, loops when `flags` is non-zero, and plays as CStreamingSoundRef does.
    int32_t PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned, uint32_t flags) override;

    int32_t GetDataSize() const { return dataSize_; }
    int32_t GetDataOffset() const { return dataOffset_; }

private:
    int32_t dataSize_ = 0;
    int32_t dataOffset_ = 0;
};

// The creator registered for 'WVS ': a plain CWaveSoundRef when the resource fits in two
// chunks, else a streaming reference.
XSoundRef *CreateWaveStreamSoundRef(uint32_t type, int32_t id);
// Registers the creator, ahead of any creator registered later (once).
void RegisterStreamingSoundCreator();
