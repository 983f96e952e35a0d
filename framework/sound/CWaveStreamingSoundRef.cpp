/*
 * Streams a wave file from its sample data, skipping the header. The constructor reads the first
 * bytes once to learn the format and where the data lies, then makes that the stream's rewind
 * position, on which every later play relies. The creator function decides by size whether a
 * resource is streamed at all.
 */
#include "framework/sound/CWaveStreamingSoundRef.h"

#include "framework/core/FourCharCode.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XResourceStream.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/CWaveSoundRef.h"
#include "framework/sound/XRiffWalker.h"
#include "framework/sound/XSound.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <string>

CWaveStreamingSoundRef::CWaveStreamingSoundRef(uint32_t type, int32_t id)
    : CStreamingSoundRef(type, id) {
    XResourceStream &stream = *GetStream();
    std::array<uint8_t, kWaveStreamHeaderBytes> header{};
    const int32_t total = stream.GetTotal();
    // A resource shorter than the header buffer is read whole, and the rest of the buffer stays
    // zero.
    const int32_t count = std::min<int32_t>(total, kWaveStreamHeaderBytes);
    stream.Read(header.data(), count);
    const auto size = static_cast<size_t>(count);
    XRiffWalker walker(header.data(), size);
    XRiffChunk riff;
    XRiffChunk data;
    if (WaveInfo().Read(header.data(), size) != 0 ||
        walker.FindRiff(MakeFourCharCode("WAVE"), &riff) != 0 ||
        walker.FindChunk(riff, MakeFourCharCode("data"), &data) != 0) {
        throw CResourceException("The streamed sound " + std::to_string(id) +
                                 " has no wave format and data in its first " +
                                 std::to_string(kWaveStreamHeaderBytes) + " bytes.");
    }
    dataOffset_ = static_cast<int32_t>(data.dataOffset);
    // The chunk's own size, but never past the end of the resource.
    dataSize_ = static_cast<int32_t>(
        std::min<int64_t>(data.declaredSize, std::max(total - dataOffset_, 0)));
    stream.SetRewindPosition(dataOffset_);
    // Reading the header moved the stream on, so it is put back to the first data byte.
    stream.Rewind();
}

int32_t CWaveStreamingSoundRef::GetDuration() {
    const SWaveFormatEx format = SWaveFormatEx::FromBytes(GetWaveInfo().Format());
    if (format.samplesPerSec == 0) {
        return 0;
    }
    const int64_t width = format.bitsPerSample <= 8 ? 1 : 2;
    // For mono 16-bit sound at 22050 Hz, 44100 bytes give 44100 * 1000 / 22050 / 2 = 1000 ms. The
    // product is 64-bit because it would soon overflow 32 bits.
    return static_cast<int32_t>(int64_t{dataSize_} * 1000 / format.samplesPerSec / width);
}

int32_t CWaveStreamingSoundRef::PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned,
                                       uint32_t flags) {
    CSoundDevice *device = GetCurrentSoundDevice();
    // Tested before the rewind below, since the stream now playing may be this reference's own.
    if (device != nullptr && device->HasStreams() != 0) {
        if (owned != 0) {
            delete sound;
        }
        return 1;
    }
    XResourceStream &stream = *GetStream();
    stream.Rewind();
    stream.SetLooping(flags != 0);
    return CStreamingSoundRef::PlayOn(channel, sound, owned, flags);
}

XSoundRef *CreateWaveStreamSoundRef(uint32_t type, int32_t id) {
    const int64_t size = GetResourceSizeInChain(type, id);
    // With the default 96 KB chunk the limit is 196608 bytes: a resource of exactly that size is
    // still held in memory, and one byte more is streamed.
    if (int64_t{2} * GetStreamChunkSize() >= size) {
        return new CWaveSoundRef(type, id);
    }
    return new CWaveStreamingSoundRef(type, id);
}

void RegisterStreamingSoundCreator() {
    // The check makes repeated calls harmless.
    if (HasSoundCreator(kWaveStreamType) == 0) {
        RegisterSoundCreator(kWaveStreamType, &CreateWaveStreamSoundRef);
    }
}
