#pragma once
// CStreamingSoundRef: a sound played while it is read. The reference owns an asynchronous
// resource stream with two buffers of the stream chunk size, and the functor that hands each
// filled chunk to the device (CSoundBufferFilled). There is no data to load or purge; while a
// play runs, the sound it plays is locked and belongs to the functor, which deletes it when
// the stream ends or is stopped. Only a device that streams plays it, one stream at a time.
//
// The chunk size is the preference "Streaming Chunk Size Kilobytes" of "Special" (default 96,
// written back when it reads 96 so that the key shows in the store), read once and kept; it
// is kept between 1 KB and 16 MB so that a damaged value can neither stall nor exhaust memory.

#include "framework/sound/SWaveFormatBuffer.h"
#include "framework/sound/XSoundRef.h"

#include <cstdint>
#include <memory>

class CSoundBufferFilled;
class XResourceStream;

inline constexpr int32_t kDefaultStreamChunkKilobytes = 96;
inline constexpr int32_t kMaxStreamChunkKilobytes = 16 * 1024;
// The bytes a streaming reference reports when purged (it holds no data).
inline constexpr int64_t kStreamingRefPurgeBytes = 188;

// The stream chunk size in bytes (see above).
int32_t GetStreamChunkSize();
// Forgets the kept size, so that the next call reads the preference again.
void ResetStreamChunkSize();

class CStreamingSoundRef : public XSoundRef {
public:
    // A stream over the resource with two chunk-sized buffers that do not loop;
    // CResourceException when no fetcher has it.
    CStreamingSoundRef(uint32_t type, int32_t id);
    // Ends a play still running, then lets the stream go.
    ~CStreamingSoundRef() override;

    int64_t Purge() override { return kStreamingRefPurgeBytes; }
    // 1 (and the sound deleted) when the device does not stream, is not active or has no
    // channel; otherwise locks the sound, hands it to the functor and starts the stream: 0.
    int32_t PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned, uint32_t flags) override;
    // Stops the stream once the sound's functor has nothing left queued (which finishes it).
    void EndStream(XSound *sound, uint32_t flags) override;

    XResourceStream *GetStream() const { return stream_.get(); }
    CSoundBufferFilled *GetFiller() const { return filler_.get(); }
    const SWaveFormatBuffer &GetWaveInfo() const { return waveInfo_; }

protected:
    // Nothing to load: only stamps the reference.
    void DoLock(void *context) override;
    void DoUnlock() override {}
    SWaveFormatBuffer &WaveInfo() { return waveInfo_; }

private:
    // Declared before the stream, which calls it, so that it outlives the stream.
    std::unique_ptr<CSoundBufferFilled> filler_;
    std::unique_ptr<XResourceStream> stream_;
    SWaveFormatBuffer waveInfo_;
};
