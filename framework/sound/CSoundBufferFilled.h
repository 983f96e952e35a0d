#pragma once
// CSoundBufferFilled: the functor between a streaming sound's resource stream and the device.
// Each chunk the stream fills goes to the device's PlayStream and joins the played queue; when
// the device has played a chunk (OnBufferPlayed, main thread) the oldest leaves the queue and
// the stream refills it. Finish ends the stream and deletes the sound it played.
//
// Threads: BufferFilled runs on the stream's reading thread, OnBufferPlayed and Finish on the
// main thread. The queue is guarded; once Finish has begun no chunk reaches the device.

#include "framework/media/XResourceStream.h"
#include "framework/sound/SWaveFormatEx.h"

#include <cstdint>
#include <deque>
#include <mutex>

class CSoundChannel;
class XSound;

inline constexpr int32_t kStreamFlagsWord = 4;

class CSoundBufferFilled : public XBufferFilledFunctor {
public:
    CSoundBufferFilled() = default;
    ~CSoundBufferFilled() override;

    // Takes over the (locked) sound for one play on the channel.
    void Begin(CSoundChannel *channel, XSound *sound, const SWaveFormatEx &format);
    // The stream's completion.
    void Call(XStreamBuffer *buffer) override { BufferFilled(buffer); }
    int32_t BufferFilled(XStreamBuffer *buffer);
    // 1 when the stream has ended (and is finished).
    int32_t OnBufferPlayed();
    // Releases every queued chunk, stops the stream, unlocks and deletes the sound.
    void Finish();
    // 1 when the played queue is empty; an empty queue finishes the stream.
    int32_t FinishIfIdle();

    bool IsPlaying() const;
    int32_t GetQueuedCount() const;
    const SWaveFormatEx &GetFormat() const { return format_; }

private:
    // The stream, read under playMutex_ (the reading thread sets it).
    XResourceStream *CurrentStream();

    CSoundChannel *channel_ = nullptr;
    XSound *sound_ = nullptr;
    SWaveFormatEx format_;
    XResourceStream *stream_ = nullptr; // guarded by playMutex_

    // Held while a chunk is handed to the device, and by Finish, so none arrives after it.
    std::mutex playMutex_;
    bool finished_ = true;
    mutable std::mutex queueMutex_;
    std::deque<XStreamBuffer *> played_;
};
