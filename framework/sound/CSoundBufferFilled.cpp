/*
 * Feeds a streamed sound to the current device chunk by chunk. Each chunk handed to BufferFilled
 * is queued with a use held on it, and OnBufferPlayed drops the oldest and asks the stream for
 * more, until Finish tears the play down. playMutex_ guards what is being played and queueMutex_
 * the queue; where both are held, playMutex_ is taken first.
 */
#include "framework/sound/CSoundBufferFilled.h"

#include "framework/sound/CSoundChannel.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/XSound.h"

#include <algorithm>

CSoundBufferFilled::~CSoundBufferFilled() {
    Finish();
}

void CSoundBufferFilled::Begin(CSoundChannel *channel, XSound *sound, const SWaveFormatEx &format) {
    std::lock_guard<std::mutex> lock(playMutex_);
    channel_ = channel;
    sound_ = sound;
    format_ = format;
    finished_ = false;
    if (sound_ != nullptr) {
        sound_->SetStreamFiller(this);
    }
}

int32_t CSoundBufferFilled::BufferFilled(XStreamBuffer *buffer) {
    std::lock_guard<std::mutex> lock(playMutex_);
    CSoundDevice *device = GetCurrentSoundDevice();
    if (finished_ || buffer == nullptr || device == nullptr || channel_ == nullptr) {
        return kSoundFailed;
    }
    buffer->AddUse();
    {
        // Queued before the device gets the chunk, so that a completion reported from another
        // thread during PlayStream finds it.
        std::lock_guard<std::mutex> queueLock(queueMutex_);
        played_.push_back(buffer);
    }
    if (stream_ == nullptr) {
        stream_ = buffer->GetStream();
    }
    const int32_t result = device->PlayStream(this, buffer, channel_->GetIndex(), format_);
    if (result != kSoundOk) {
        // The device never took the chunk: it must not stay queued and used for ever.
        {
            std::lock_guard<std::mutex> queueLock(queueMutex_);
            auto found = std::find(played_.begin(), played_.end(), buffer);
            if (found != played_.end()) {
                played_.erase(found);
            }
        }
        buffer->ReleaseUse();
    }
    return result;
}

// Chunks are taken to complete in the order they were queued. Answers 1 when play is over, else 0:
// with A and then a final, unlooped B queued, the first call releases A, asks for more and answers
// 0, and the second releases B, finishes and answers 1.
int32_t CSoundBufferFilled::OnBufferPlayed() {
    XStreamBuffer *oldest = nullptr;
    bool drained = false;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (!played_.empty()) {
            oldest = played_.front();
            played_.pop_front();
        }
        drained = played_.empty();
    }
    // A completion with nothing queued also ends the play.
    if (oldest == nullptr) {
        Finish();
        return 1;
    }
    // The reading thread sets the stream with the first chunk it hands over.
    XResourceStream *const stream = CurrentStream();
    // The last chunk of a stream that does not loop: nothing more will come.
    const bool last = oldest->IsLast() && stream != nullptr && !stream->IsLooping();
    // IsLast was asked above, while this use still held the buffer.
    oldest->ReleaseUse();
    if (last && drained) {
        Finish();
        return 1;
    }
    if (stream != nullptr) {
        stream->FillBuffer();
    }
    return 0;
}

XResourceStream *CSoundBufferFilled::CurrentStream() {
    std::lock_guard<std::mutex> lock(playMutex_);
    return stream_;
}

int32_t CSoundBufferFilled::FinishIfIdle() {
    if (GetQueuedCount() == 0) {
        Finish();
        return 1;
    }
    return 0;
}

// Only the first call after Begin does the work, since finished_ is tested and set under the lock.
// From then on BufferFilled refuses chunks, so the queue emptied below cannot grow again.
void CSoundBufferFilled::Finish() {
    XSound *sound = nullptr;
    XResourceStream *stream = nullptr;
    {
        std::lock_guard<std::mutex> lock(playMutex_);
        if (finished_) {
            return;
        }
        finished_ = true;
        sound = sound_;
        sound_ = nullptr;
        channel_ = nullptr;
        stream = stream_;
    }
    // Called with playMutex_ free, so a thread waiting in BufferFilled can get in and be refused.
    if (stream != nullptr) {
        stream->Stop();
    }
    for (;;) {
        XStreamBuffer *buffer = nullptr;
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            if (played_.empty()) {
                break;
            }
            buffer = played_.front();
            played_.pop_front();
        }
        buffer->ReleaseUse();
    }
    // The sound was taken out of sound_ under the lock, so it is deleted once. It lets go of this
    // filler before it is unlocked and deleted.
    if (sound != nullptr) {
        sound->SetStreamFiller(nullptr);
        sound->Unlock();
        delete sound;
    }
}

bool CSoundBufferFilled::IsPlaying() const {
    return !finished_;
}

int32_t CSoundBufferFilled::GetQueuedCount() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return static_cast<int32_t>(played_.size());
}
