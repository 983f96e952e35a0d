/*
 * Plays a resource through a stream that reads it in chunks and a functor that passes them to the
 * device. PlayOn clears the previous play, gives the functor its channel, sound and format, and
 * then starts the stream. EndStream stops the stream once the functor reports that it has
 * finished.
 */
#include "framework/sound/CStreamingSoundRef.h"

#include "framework/core/XPrefs.h"
#include "framework/media/XResource.h"
#include "framework/media/XResourceStream.h"
#include "framework/sound/CMilesSound.h"
#include "framework/sound/CSoundBufferFilled.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/XSound.h"

#include <algorithm>

namespace {

constexpr const char *kSpecialSection = "Special";
constexpr const char *kChunkSizeKey = "Streaming Chunk Size Kilobytes";

// 0 means not read yet.
int32_t gChunkSize = 0;

} // namespace

int32_t GetStreamChunkSize() {
    if (gChunkSize == 0) {
        XPrefs &prefs = GetAppPrefs();
        const int32_t kilobytes =
            prefs.GetProfileInt(kSpecialSection, kChunkSizeKey, kDefaultStreamChunkKilobytes);
        if (kilobytes == kDefaultStreamChunkKilobytes) {
            prefs.WriteProfileInt(kSpecialSection, kChunkSizeKey, kDefaultStreamChunkKilobytes);
        }
        // Clamping comes before the multiplication, so the largest result, 16384 * 1024, fits in
        // 32 bits. A zero or negative preference becomes 1024 bytes, never the 0 that marks an
        // unread size.
        gChunkSize = std::clamp(kilobytes, 1, kMaxStreamChunkKilobytes) * 1024;
    }
    return gChunkSize;
}

void ResetStreamChunkSize() {
    gChunkSize = 0;
}

CStreamingSoundRef::CStreamingSoundRef(uint32_t type, int32_t id)
    : XSoundRef(id), filler_(std::make_unique<CSoundBufferFilled>()) {
    const XResource resource(type, id);
    stream_ =
        std::make_unique<XResourceStream>(resource, filler_.get(), 2, GetStreamChunkSize(), false);
}

CStreamingSoundRef::~CStreamingSoundRef() {
    filler_->Finish();
    stream_.reset();
}

void CStreamingSoundRef::DoLock(void *) {
    MarkLoaded();
}

int32_t CStreamingSoundRef::PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned, uint32_t) {
    CSoundDevice *device = GetCurrentSoundDevice();
    // All the bits of kSoundCapsStreams must be present, not just some.
    if (channel == nullptr || sound == nullptr || device == nullptr || !IsSoundActive() ||
        (device->GetCaps() & kSoundCapsStreams) != kSoundCapsStreams) {
        if (owned != 0) {
            delete sound;
        }
        return 1;
    }
    // A play whose chunks never reached the device (refused on the reading thread) is over.
    filler_->Finish();
    sound->Lock();
    // Begin comes before Prime and Start, so the functor knows its target before the stream runs.
    filler_->Begin(channel, sound, SWaveFormatEx::FromBytes(waveInfo_.Format()));
    stream_->Prime();
    stream_->Start();
    return 0;
}

void CStreamingSoundRef::EndStream(XSound *sound, uint32_t) {
    if (sound == nullptr) {
        return;
    }
    CSoundBufferFilled *filler = sound->GetStreamFiller();
    // FinishIfIdle deletes the sound when it finishes the stream.
    if (filler != nullptr && filler->FinishIfIdle() != 0) {
        // Do not touch the sound here: it is already deleted.
        stream_->Stop();
    }
}
