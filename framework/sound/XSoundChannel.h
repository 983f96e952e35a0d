#pragma once
// XSoundChannel: the channel of the shared channel table (XChannelSound.h). It deletes the
// sound a play hands it (the reader's user object) when the device reports the play done, and
// stops its channel when destroyed.
//
// The first one made registers the resource sound creators: 'IMA ' and then 'WAVE', after any
// registered before them (the streamed 'WVS ' creator is registered at program start), so that
// within one archive a streamed sound wins over an IMA one, which wins over a wave.

#include "framework/sound/CSoundChannel.h"

class XSoundChannel : public CSoundChannel {
public:
    XSoundChannel();
    ~XSoundChannel() override;

    // On code 2 deletes the reader's user object and clears it; other codes change nothing.
    void OnReaderEvent(CSoundReader *reader, int32_t code) override;
};

// Registers the 'IMA ' and 'WAVE' creators unless they are; what the first XSoundChannel does.
void RegisterResourceSoundCreators();
