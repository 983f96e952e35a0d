/*
 * Keeps a sound's id and optional recorded data, plays whichever applies, and moves both to and
 * from a record. Start makes a fresh channel for each run and Stop drops it, so the channel's
 * presence marks a started sound. ReadPart fills the caller's variables only; nothing changes here
 * until they are passed to Set.
 */
#include "activities/rebus/media/MediaSound.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XMemorySound.h"
#include "framework/sound/XSoundChannel.h"

#include <utility>

MediaSound::MediaSound() = default;

MediaSound::~MediaSound() = default;

void MediaSound::Set(int32_t id, Recorded recorded) {
    id_ = id;
    recorded_ = std::move(recorded);
}

void MediaSound::Start() {
    // Dropped before the id is tested, so starting without a sound still lets the last channel go.
    channel_.reset();
    if (id_ == 0) {
        return;
    }
    channel_ = std::make_unique<XSoundChannel>();
    if (recorded_) {
        channel_->PlaySound(new XSound(*recorded_), 0);
    } else {
        channel_->PlaySoundId(id_, 0);
    }
}

void MediaSound::Stop() {
    if (channel_) {
        channel_->StopChannel();
        channel_.reset();
    }
}

bool MediaSound::IsPlaying() const {
    return channel_ && channel_->IsChannelPlaying();
}

void MediaSound::WriteTo(XOutStream &stream) const {
    stream.WriteLong(id_);
    stream.WriteBool(static_cast<bool>(recorded_));
    if (recorded_) {
        recorded_->WriteTo(stream);
    }
}

void MediaSound::ReadPart(XInStream &stream, int32_t &id, Recorded &recorded) {
    id = stream.ReadLong();
    recorded.reset();
    if (stream.ReadBool()) {
        recorded = std::make_shared<XMemorySound>(&stream);
    } else if (id == kRecordedId) {
        id = 0;
    }
    // Recorded data exempts an id from the resource lookup.
    if (id != 0 && !recorded && !HasResource(id)) {
        id = 0;
    }
}

bool MediaSound::HasResource(int32_t id) {
    return FindResourceInChain(kImaSoundType, id) != 0;
}
