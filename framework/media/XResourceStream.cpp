/*
 * Streams one resource through a fixed pool of buffers, filled by asynchronous reads and passed to
 * a functor, and offers blocking reads that share the same position. FillBuffer claims a range
 * under mutex_ and reads it outside the lock; FillCompleted then leads to OnBufferFilled, which
 * either reads on from the rewind position or delivers the buffer and drops the fill's use. A
 * buffer with no uses left goes back to free_. Prime reads a buffer ahead, and Start delivers it
 * before filling others. readsInFlight_ counts claimed ranges, and the destructor waits for it to
 * reach zero.
 */
#include "framework/media/XResourceStream.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <string>

XStreamBuffer::XStreamBuffer(XResourceStream *stream, int32_t size)
    : bytes_(std::max<int32_t>(size, 0)), stream_(stream) {}

void XStreamBuffer::AddUse() {
    std::lock_guard<std::mutex> lock(stream_->mutex_);
    ++uses_;
}

// A release with no uses left does nothing. Buffers share the stream's mutex because uses_ and
// free_ have to change together.
void XStreamBuffer::ReleaseUse() {
    std::lock_guard<std::mutex> lock(stream_->mutex_);
    if (uses_ > 0 && --uses_ == 0) {
        stream_->ReturnToFreeList(this);
    }
}

int32_t XStreamBuffer::GetFilled() const {
    std::lock_guard<std::mutex> lock(stream_->mutex_);
    return filled_;
}

bool XStreamBuffer::IsLast() const {
    std::lock_guard<std::mutex> lock(stream_->mutex_);
    return last_;
}

int32_t XStreamBuffer::GetUseCount() const {
    std::lock_guard<std::mutex> lock(stream_->mutex_);
    return uses_;
}

// A synchronous read waiting for its range.
struct XResourceStream::PendingRead {
    XResourceStream *stream;
    int32_t bytesRead = 0;
    bool done = false;
};

XResourceStream::XResourceStream(const XResource &resource, XBufferFilledFunctor *functor,
                                 int16_t bufferCount, int32_t bufferSize, bool looping)
    : XInStream(true), resource_(resource), functor_(functor), total_(resource.GetSize()),
      looping_(looping) {
    for (int16_t i = 0; i < bufferCount; ++i) {
        // Held by unique_ptr, so the raw pointers in free_ stay valid as buffers_ grows.
        buffers_.push_back(std::make_unique<XStreamBuffer>(this, bufferSize));
        free_.push_back(buffers_.back().get());
    }
}

// Must not run from the functor during a fill: that fill's read stays counted until FillCompleted
// reaches EndRead, so the wait would not end.
XResourceStream::~XResourceStream() {
    Stop();
    // Reader threads still write into the buffers and call back into the stream: wait for
    // them before anything is freed.
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return readsInFlight_ == 0; });
}

bool XResourceStream::AtEnd() {
    std::lock_guard<std::mutex> lock(mutex_);
    return position_ >= total_;
}

int32_t XResourceStream::GetPosition() {
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
}

void XResourceStream::SetPosition(int32_t position) {
    std::lock_guard<std::mutex> lock(mutex_);
    position_ = position;
}

int32_t XResourceStream::GetRewindPosition() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rewindPosition_;
}

void XResourceStream::SetRewindPosition(int32_t position) {
    std::lock_guard<std::mutex> lock(mutex_);
    rewindPosition_ = position;
}

int32_t XResourceStream::GetFreeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int32_t>(free_.size());
}

void XResourceStream::Rewind() {
    std::lock_guard<std::mutex> lock(mutex_);
    position_ = rewindPosition_;
}

void XResourceStream::Stop() {
    running_.store(false, std::memory_order_release);
}

void XResourceStream::ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                                     XReadRangeCompletion completion, void *user) {
    resource_.ReadRangeAsync(destination, offset, count, completion, user);
}

// Call with mutex_ held. Moves position_ before the read starts, so overlapping fills get separate
// ranges. With 1000 bytes in all, position 900 and room 400, it claims 100 bytes at offset 900,
// moves to 1000 and marks the buffer as last.
int32_t XResourceStream::TakeRange(XStreamBuffer *buffer, int32_t room, int32_t &offset) {
    const int32_t count = std::max(std::min(room, total_ - position_), 0);
    offset = position_;
    position_ += count;
    buffer->last_ = position_ >= total_;
    buffer->requested_ = count;
    buffer->state_.store(XStreamBuffer::kFilling, std::memory_order_release);
    ++readsInFlight_;
    return count;
}

void XResourceStream::FillBuffer(XStreamBuffer *buffer) {
    int32_t offset = 0;
    int32_t count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (position_ >= total_) {
            return;
        }
        if (buffer == nullptr) {
            if (free_.empty()) {
                return;
            }
            buffer = free_.front();
            free_.pop_front();
        } else {
            // A buffer handed back for a refill may already be listed as free; it is not
            // free while it fills.
            free_.erase(std::remove(free_.begin(), free_.end(), buffer), free_.end());
        }
        // This use belongs to the fill; OnBufferFilled drops it after delivery.
        ++buffer->uses_;
        buffer->filled_ = 0;
        count = TakeRange(buffer, buffer->GetSize(), offset);
    }
    // Started after the lock is released: a completion may run at once on this thread, and it
    // locks mutex_, which is not recursive.
    StartRead(buffer->GetBytes(), offset, count, &FillCompleted, buffer);
}

void XResourceStream::StartRead(char *destination, int32_t offset, int32_t count,
                                XReadRangeCompletion completion, void *user) {
    try {
        ReadRangeAsync(destination, offset, count, completion, user);
    } catch (const CException &) {
        // A read that could not start ends as a failed one: with nothing read, so the stream's
        // bookkeeping of reads in flight stays whole.
        completion(destination, 0, user);
    }
}

void XResourceStream::Prime() {
    XStreamBuffer *buffer = nullptr;
    int32_t offset = 0;
    int32_t count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (position_ >= total_ || free_.empty()) {
            return;
        }
        buffer = free_.front();
        free_.pop_front();
        // Bytes that a short read leaves unwritten are then zero.
        std::memset(buffer->GetBytes(), 0, static_cast<size_t>(buffer->GetSize()));
        ++buffer->uses_;
        buffer->filled_ = 0;
        primed_ = buffer;
        count = TakeRange(buffer, buffer->GetSize(), offset);
    }
    StartRead(buffer->GetBytes(), offset, count, &PrimeCompleted, buffer);
}

void XResourceStream::Start() {
    // Set first, because OnBufferFilled hands nothing on while the stream is stopped.
    running_.store(true, std::memory_order_release);
    XStreamBuffer *primed = nullptr;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        primed = primed_;
        primed_ = nullptr;
        if (primed != nullptr) {
            changed_.wait(lock, [primed] {
                return primed->state_.load(std::memory_order_acquire) != XStreamBuffer::kFilling;
            });
        }
    }
    if (primed != nullptr) {
        // PrimeCompleted has already put the byte count in filled_, so 0 is added here. Passing
        // the read as complete lets a looping stream top up a primed buffer that reached the end.
        OnBufferFilled(primed, 0, true);
    }
    while (!AtEnd() && GetFreeCount() > 0) {
        FillBuffer(nullptr);
    }
}

void XResourceStream::OnBufferFilled(XStreamBuffer *buffer, int32_t bytesRead, bool complete) {
    int32_t offset = 0;
    int32_t count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        buffer->filled_ += std::max(bytesRead, 0);
        // A looping stream fills the rest of its last buffer from the rewind position. With a
        // 100-byte resource, a 250-byte buffer and a rewind position of 0, reads of 100, 100 and
        // 50 bytes fill it, and the next fill starts at 50.
        if (looping_.load(std::memory_order_acquire) && buffer->last_) {
            position_ = rewindPosition_;
            buffer->last_ = false;
            // A full buffer, a short read or nothing to go round with (an empty resource):
            // hand on what there is.
            const int32_t room = buffer->GetSize() - buffer->filled_;
            // A short read ends the topping up, so a failing read is not repeated without end.
            if (complete && room > 0 && total_ > position_) {
                count = TakeRange(buffer, room, offset);
            }
        }
        if (count == 0) {
            buffer->state_.store(XStreamBuffer::kFilled, std::memory_order_release);
            changed_.notify_all();
        }
    }
    if (count > 0) {
        // Coming from FillCompleted, this read is counted before the finished one is uncounted, so
        // readsInFlight_ does not touch zero between them.
        StartRead(buffer->GetBytes() + buffer->filled_, offset, count, &FillCompleted, buffer);
        return;
    }
    if (!IsRunning()) {
        return;
    }
    if (functor_ != nullptr) {
        // Called without mutex_, since the buffer's accessors lock it. A functor that keeps the
        // buffer beyond the call must take a use of its own, or the release below can return it to
        // the free list.
        functor_->Call(buffer);
    }
    buffer->ReleaseUse();
}

// Call with mutex_ held. The search keeps a buffer from being listed twice.
void XResourceStream::ReturnToFreeList(XStreamBuffer *buffer) {
    buffer->state_.store(XStreamBuffer::kIdle, std::memory_order_release);
    if (std::find(free_.begin(), free_.end(), buffer) == free_.end()) {
        free_.push_back(buffer);
    }
}

void XResourceStream::EndRead() {
    std::lock_guard<std::mutex> lock(mutex_);
    --readsInFlight_;
    // Notified under the lock: a destructor waiting for the last read can't go on before
    // this thread has let go of the stream.
    changed_.notify_all();
}

void XResourceStream::FillCompleted(char * /*reached*/, int32_t count, void *user) {
    auto *buffer = static_cast<XStreamBuffer *>(user);
    XResourceStream *stream = buffer->stream_;
    bool complete = true;
    {
        std::lock_guard<std::mutex> lock(stream->mutex_);
        complete = count >= buffer->requested_;
    }
    stream->OnBufferFilled(buffer, count, complete);
    stream->EndRead();
}

// Delivers nothing: the buffer waits as kFilled until Start hands it on, even when the read
// failed.
void XResourceStream::PrimeCompleted(char * /*reached*/, int32_t count, void *user) {
    auto *buffer = static_cast<XStreamBuffer *>(user);
    XResourceStream *stream = buffer->stream_;
    std::lock_guard<std::mutex> lock(stream->mutex_);
    buffer->filled_ = std::max(count, 0);
    buffer->state_.store(XStreamBuffer::kFilled, std::memory_order_release);
    // Counted down here and not through EndRead, which would lock mutex_ a second time.
    --stream->readsInFlight_;
    stream->changed_.notify_all();
}

void XResourceStream::ReadCompleted(char * /*reached*/, int32_t count, void *user) {
    auto *pending = static_cast<PendingRead *>(user);
    XResourceStream *stream = pending->stream;
    // The pending record lives on the stack of ReadBytes, which may return once it sees done, so
    // the record is touched under the lock alone.
    std::lock_guard<std::mutex> lock(stream->mutex_);
    pending->bytesRead = count;
    pending->done = true;
    --stream->readsInFlight_;
    stream->changed_.notify_all();
}

void XResourceStream::ReadBytes(void *buffer, int32_t count) {
    if (count <= 0) {
        return;
    }
    PendingRead pending{this};
    int32_t offset = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        offset = position_;
        // Moves by the full count even if the read falls short; the throw below does not put it
        // back.
        position_ += count;
        ++readsInFlight_;
    }
    StartRead(static_cast<char *>(buffer), offset, count, &ReadCompleted, &pending);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&pending] { return pending.done; });
    if (pending.bytesRead < count) {
        throw CFileException(CFileException::endOfFile, {},
                             "A read of " + std::to_string(count) + " bytes at " +
                                 std::to_string(offset) + " ran past the end of a " +
                                 std::to_string(total_) + "-byte resource.");
    }
}

bool XResourceStream::CheckAvailable(uint32_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compared in 64 bits, since a count of 3,000,000,000 does not fit an int32_t. With 1000 bytes
    // in all and position 900, a count of 100 passes and 101 throws.
    if (static_cast<int64_t>(count) > int64_t{total_} - position_) {
        throw CFileException(CFileException::endOfFile, {},
                             "A read of " + std::to_string(count) +
                                 " bytes runs past the end of a resource.");
    }
    return true;
}
