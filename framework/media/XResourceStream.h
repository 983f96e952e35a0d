#pragma once
// XResourceStream: reads one resource ahead of its consumer, in buffer-sized chunks on reader
// threads, into a small pool of buffers, and hands each filled buffer to a callback. Streamed
// sounds play long sound resources this way, one buffer playing while the other fills.
//
// A buffer cycles: free (in the free list) -> filling -> filled -> in use by the consumer ->
// free. FillBuffer takes a free buffer (or the one given), counts a use for the read, and asks
// the resource for the next chunk; the read's completion, on the reader thread, marks the
// buffer filled and, while the stream runs, hands it to the consumer (XBufferFilledFunctor)
// and then drops the read's use. The consumer counts its own use while it needs the buffer;
// the last use returns the buffer to the end of the free list, and the consumer asks for the
// refill. Prime fills the first buffer before the stream starts, so playback can begin at
// once; Start hands it on, then fills every free buffer.
//
// A looping stream that reaches the end of the resource inside a buffer goes back to the
// rewind position and fills the rest of that buffer from there, so the consumer sees one
// unbroken run of bytes. A read that comes back short (a damaged file) does not go round
// again: the buffer is handed on with what it holds.
//
// The stream is also a raw input stream: Read asks for the range and waits for it, and a read
// past the end of the resource fails with CFileException cause 14.
//
// Threads: completions run on reader threads while the main thread fills, starts and releases,
// so the free list, the position, the buffer states and use counts are kept under one lock,
// and no callback or read is ever started with the lock held. The destructor stops the stream
// and waits for every read still in flight before it frees the buffers; the consumer must
// have released its buffers by then.

#include "framework/core/XInStream.h"
#include "framework/core/XPointerHandle.h"
#include "framework/media/XResource.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class XResourceStream;
class XStreamBuffer;

// What a stream hands each filled buffer to; called on the reader thread.
class XBufferFilledFunctor {
public:
    virtual ~XBufferFilledFunctor() = default;
    virtual void Call(XStreamBuffer *buffer) = 0;
};

class XStreamBuffer {
public:
    enum State : uint8_t { kIdle = 0, kFilling = 1, kFilled = 2 };

    XStreamBuffer(XResourceStream *stream, int32_t size);
    virtual ~XStreamBuffer() = default;
    XStreamBuffer(const XStreamBuffer &) = delete;
    XStreamBuffer &operator=(const XStreamBuffer &) = delete;

    void AddUse();
    // The last use returns the buffer to the end of its stream's free list.
    void ReleaseUse();

    char *GetBytes() { return static_cast<char *>(bytes_.GetData()); }
    int32_t GetSize() const { return bytes_.GetSize(); }
    int32_t GetFilled() const;
    State GetState() const { return state_.load(std::memory_order_acquire); }
    // The read that filled it reached the end of the resource.
    bool IsLast() const;
    int32_t GetUseCount() const;
    XResourceStream *GetStream() const { return stream_; }

private:
    friend class XResourceStream;

    XPointerHandle bytes_;
    int32_t filled_ = 0;
    XResourceStream *stream_;
    int8_t uses_ = 0;
    std::atomic<State> state_{kIdle};
    bool last_ = false;
    // The bytes asked of the read in flight.
    int32_t requested_ = 0;
};

class XResourceStream : public XInStream {
public:
    // `bufferCount` buffers of `bufferSize` bytes, all free; the total is the resource's size.
    XResourceStream(const XResource &resource, XBufferFilledFunctor *functor, int16_t bufferCount,
                    int32_t bufferSize, bool looping);
    ~XResourceStream() override;

    bool AtEnd() override;
    int32_t GetPosition() override;
    void SetPosition(int32_t position) override;

    // The position goes back to the rewind position.
    virtual void Rewind();
    // Zeroes the first free buffer and fills it, keeping it for Start.
    virtual void Prime();
    // Runs the stream: hands on the primed buffer (waiting for its fill), then fills every free
    // buffer while the resource lasts.
    virtual void Start();
    // Completed fills are no longer handed on.
    virtual void Stop();
    // Reads a range of the resource; the completion runs on the thread that finished it.
    virtual void ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                                XReadRangeCompletion completion, void *user);

    // Fills the buffer given, or the first free one; nothing at the end of the resource or
    // without a buffer. A given buffer that is in the free list leaves it.
    void FillBuffer(XStreamBuffer *buffer = nullptr);

    int32_t GetTotal() const { return total_; }
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    bool IsLooping() const { return looping_.load(std::memory_order_acquire); }
    // Whether the end of the resource goes back to the rewind position; takes effect at the
    // next chunk that reaches the end.
    void SetLooping(bool looping) { looping_.store(looping, std::memory_order_release); }
    int32_t GetRewindPosition() const;
    void SetRewindPosition(int32_t position);
    int32_t GetFreeCount() const;
    XStreamBuffer *GetBuffer(int32_t index) const { return buffers_.at(index).get(); }

protected:
    void ReadBytes(void *buffer, int32_t count) override;
    bool CheckAvailable(uint32_t count) override;

private:
    friend class XStreamBuffer;

    struct PendingRead;

    // Marks the buffer filling and takes the next chunk's range; under the lock.
    int32_t TakeRange(XStreamBuffer *buffer, int32_t room, int32_t &offset);
    void OnBufferFilled(XStreamBuffer *buffer, int32_t bytesRead, bool complete);
    // ReadRangeAsync, with a read that fails to start completed at once with nothing.
    void StartRead(char *destination, int32_t offset, int32_t count,
                   XReadRangeCompletion completion, void *user);
    void ReturnToFreeList(XStreamBuffer *buffer);
    void EndRead();
    static void FillCompleted(char *reached, int32_t count, void *user);
    static void PrimeCompleted(char *reached, int32_t count, void *user);
    static void ReadCompleted(char *reached, int32_t count, void *user);

    XResource resource_;
    std::vector<std::unique_ptr<XStreamBuffer>> buffers_;
    std::deque<XStreamBuffer *> free_;
    XStreamBuffer *primed_ = nullptr;
    XBufferFilledFunctor *functor_;
    int32_t position_ = 0;
    int32_t rewindPosition_ = 0;
    int32_t total_;
    std::atomic<bool> running_{false};
    std::atomic<bool> looping_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int32_t readsInFlight_ = 0;
};
