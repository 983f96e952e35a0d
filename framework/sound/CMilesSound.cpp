#include "framework/sound/CMilesSound.h"

#include "framework/sound/CSoundBufferFilled.h"
#include "framework/sound/CSoundMemReader.h"
#include "framework/sound/SoundVolume.h"
#include "framework/sound/WaveConversion.h"
#include "framework/sound/XRiffWalker.h"
#include "framework/sound/XSoundEndNotice.h"

#include <algorithm>
#include <cstring>

namespace {

CSoundDevice *MakeMilesSound() {
    return new CMilesSound();
}

// The format of a RIFF WAVE image, or false when it has none the mixer can play.
bool ReadImageFormat(const uint8_t *image, int32_t size, SWaveFormatEx *format) {
    std::array<uint8_t, SWaveFormatEx::kImageSize> bytes{};
    if (image == nullptr || size < 12 || std::memcmp(image, "RIFF", 4) != 0 ||
        std::memcmp(image + 8, "WAVE", 4) != 0 ||
        ReadWaveFormatFromMemory(bytes.data(), bytes.size(), image, static_cast<size_t>(size)) !=
            0) {
        return false;
    }
    *format = SWaveFormatEx::FromBytes(bytes.data());
    return format->formatTag == SWaveFormatEx::kFormatPCM;
}

bool IsPlayableFormat(const SWaveFormatEx &format) {
    return format.samplesPerSec > 0 && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16);
}

// One sample of the source as a 16-bit value.
template <int32_t Bits> inline int32_t SampleAt(const uint8_t *data, int64_t index) {
    if constexpr (Bits == 8) {
        return (static_cast<int32_t>(data[index]) - 128) * 256;
    } else {
        const uint8_t *p = data + index * 2;
        return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    }
}

// Adds `count` frames of one sound, stepped from `position` (32.32 frames), into the
// accumulator with the slot's gains (1/16384). The caller made sure every frame read is inside
// the data, so the loop has no branch but the compiler's own.
template <int32_t Bits, int32_t InChannels, int32_t OutChannels, bool FullGain>
void MixRun(const uint8_t *data, uint64_t &position, uint64_t step, int32_t *acc, int32_t count,
            int32_t leftGain, int32_t rightGain) {
    uint64_t at = position;
    for (int32_t f = 0; f < count; ++f) {
        const auto frame = static_cast<int64_t>(at >> 32);
        const int32_t left = SampleAt<Bits>(data, frame * InChannels);
        const int32_t right = InChannels == 2 ? SampleAt<Bits>(data, frame * 2 + 1) : left;
        if constexpr (FullGain) {
            // x * 16384 >> 14 is x.
            if constexpr (OutChannels == 1) {
                acc[f] += InChannels == 2 ? (left + right) / 2 : left;
            } else {
                acc[f * 2] += left;
                acc[f * 2 + 1] += right;
            }
        } else if constexpr (OutChannels == 1) {
            const int32_t mono = InChannels == 2 ? (left + right) / 2 : left;
            acc[f] += static_cast<int32_t>((static_cast<int64_t>(mono) * leftGain) >> 14);
        } else {
            acc[f * 2] += static_cast<int32_t>((static_cast<int64_t>(left) * leftGain) >> 14);
            acc[f * 2 + 1] += static_cast<int32_t>((static_cast<int64_t>(right) * rightGain) >> 14);
        }
        at += step;
    }
    position = at;
}

using MixRunFn = void (*)(const uint8_t *, uint64_t &, uint64_t, int32_t *, int32_t, int32_t,
                          int32_t);

template <int32_t OutChannels, bool FullGain> MixRunFn PickRun(int32_t bits, int32_t channels) {
    if (bits == 8) {
        return channels == 2 ? &MixRun<8, 2, OutChannels, FullGain>
                             : &MixRun<8, 1, OutChannels, FullGain>;
    }
    return channels == 2 ? &MixRun<16, 2, OutChannels, FullGain>
                         : &MixRun<16, 1, OutChannels, FullGain>;
}

// The loop for a sound of `bits` and `channels` into `outChannels`; a sound at full volume and
// centred adds its samples as they are.
MixRunFn PickRun(int32_t bits, int32_t channels, int32_t outChannels, bool fullGain) {
    if (outChannels == 1) {
        return fullGain ? PickRun<1, true>(bits, channels) : PickRun<1, false>(bits, channels);
    }
    return fullGain ? PickRun<2, true>(bits, channels) : PickRun<2, false>(bits, channels);
}

// The output frames, from `position` on, whose source frame is still before `frames`.
int64_t FramesBeforeEnd(uint64_t position, uint64_t step, int32_t frames) {
    const uint64_t end = static_cast<uint64_t>(std::max(frames, 0)) << 32;
    if (position >= end) {
        return 0;
    }
    return static_cast<int64_t>((end - position + step - 1) / step);
}

// Clamps the accumulated samples into the output's 8 or 16 bits through the program's own
// volume (stereo samples alternate left and right), with one loop for each case.
template <int32_t Bits>
void WriteOut(const int32_t *acc, uint8_t *out, int32_t samples, int64_t gainLeft,
              int64_t gainRight, bool stereo) {
    const auto put = [out](int32_t s, int64_t value) {
        value = std::clamp<int64_t>(value, -32768, 32767);
        if constexpr (Bits == 8) {
            out[s] = static_cast<uint8_t>((value >> 8) + 128);
        } else {
            const int16_t v = static_cast<int16_t>(value);
            std::memcpy(out + s * 2, &v, 2);
        }
    };
    if (gainLeft == 0xFFFF && gainRight == 0xFFFF) {
        for (int32_t s = 0; s < samples; ++s) {
            put(s, acc[s]);
        }
        return;
    }
    const auto scaled = [](int64_t value, int64_t gain) {
        return gain == 0xFFFF ? value : value * gain / 0xFFFF;
    };
    if (!stereo) {
        for (int32_t s = 0; s < samples; ++s) {
            put(s, scaled(acc[s], gainLeft));
        }
        return;
    }
    for (int32_t s = 0; s + 1 < samples; s += 2) {
        put(s, scaled(acc[s], gainLeft));
        put(s + 1, scaled(acc[s + 1], gainRight));
    }
}

} // namespace

const CSoundDeviceClass CMilesSound::kClass = {"CMilesSound", &MakeMilesSound};

CMilesSound::CMilesSound() : output_(platform::MakeAudioOutput()) {
    events_.reserve(64);
}

CMilesSound::~CMilesSound() {
    CloseOutput();
    // Events still queued belong to plays nobody will hear about now; their readers go.
    for (Event &event : events_) {
        delete event.reader;
    }
    for (Slot &slot : slots_) {
        if (slot.reader != nullptr &&
            std::none_of(events_.begin(), events_.end(),
                         [&](const Event &e) { return e.reader == slot.reader; })) {
            delete slot.reader;
        }
    }
}

int32_t CMilesSound::SnapOutputRate(uint32_t rate) {
    if (rate < 11026) {
        return 11025;
    }
    return rate < 22051 ? 22050 : 44100;
}

bool CMilesSound::IsOutputOpen() const {
    return output_ != nullptr && output_->IsOpen();
}

int32_t CMilesSound::GetPendingEventCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int32_t>(events_.size());
}

bool CMilesSound::OpenOutput() {
    std::lock_guard<std::mutex> output(outputMutex_);
    if (output_ == nullptr) {
        return false;
    }
    if (output_->IsOpen()) {
        return true;
    }
    if (!output_->Open(format_, &CMilesSound::PullThunk, this)) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quietBlocks_ = 0;
    }
    // Started, so that sounds kept in their slots while the output was given up go on; with
    // none it runs quiet and goes to sleep at the next services.
    awake_.store(output_->SetPaused(false));
    return true;
}

void CMilesSound::CloseOutput() {
    std::lock_guard<std::mutex> output(outputMutex_);
    if (output_ != nullptr) {
        output_->Close();
    }
    awake_.store(false);
}

void CMilesSound::WakeOutput() {
    std::lock_guard<std::mutex> output(outputMutex_);
    if (awake_.load() || output_ == nullptr || !output_->IsOpen()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quietBlocks_ = 0;
    }
    awake_.store(output_->SetPaused(false));
}

bool CMilesSound::AnySlotSounding() const {
    return std::any_of(slots_.begin(), slots_.begin() + slotCount_,
                       [](const Slot &slot) { return slot.sounding || slot.stream != nullptr; });
}

void CMilesSound::SleepWhenQuiet() {
    std::lock_guard<std::mutex> output(outputMutex_);
    if (!awake_.load() || output_ == nullptr || !output_->IsOpen()) {
        return;
    }
    {
        // A play that comes after this look wakes the output again once the pause is done: it
        // waits for outputMutex_.
        std::lock_guard<std::mutex> lock(mutex_);
        if (quietBlocks_ < kQuietBlocksBeforeSleep || AnySlotSounding()) {
            return;
        }
    }
    output_->SetPaused(true);
    awake_.store(false);
}

void CMilesSound::DropWhenStartDropped() {
    {
        std::lock_guard<std::mutex> output(outputMutex_);
        if (output_ == nullptr || !output_->IsOpen() || !output_->TakeDroppedStart()) {
            return;
        }
        awake_.store(false);
    }
    EndEverySound();
}

void CMilesSound::EndEverySound() {
    // Their ends are delivered by Idle, as a stop's are.
    for (int32_t i = 0; i < slotCount_; ++i) {
        StopSlot(i);
    }
}

int32_t CMilesSound::IsWindingDown() {
    return awake_.load() ? 1 : 0;
}

int32_t CMilesSound::Open() {
    if (driverOpen_ && !IsSoundActive()) {
        return kSoundFailed;
    }
    SWaveFormatEx output;
    GetSoundOutputFormat(this, &output);
    format_.rate = SnapOutputRate(output.samplesPerSec);
    format_.bits = output.bitsPerSample <= 8 ? 8 : 16;
    format_.channels = output.channels == 1 ? 1 : 2;
    // Opened once: without a sound card each attempt costs the audio library's whole search.
    if (!OpenOutput()) {
        // No sound card or no audio server: the program runs silent, without a message.
        Close();
        return kSoundFailed;
    }
    driverOpen_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slotCount_ = kAudibleSlotCount;
        for (Slot &slot : slots_) {
            slot = Slot{};
        }
        accumulator_.assign(static_cast<size_t>(format_.blockFrames) * 2, 0);
    }
    deviceChannels_ = kAudibleMaxChannels;
    return kSoundOk;
}

int32_t CMilesSound::Close() {
    Stop(kAllChannels);
    CloseOutput();
    driverOpen_ = false;
    return kSoundOk;
}

int32_t CMilesSound::GetCaps() {
    return CSoundDevice::GetCaps() | kSoundCapsAudible;
}

int32_t CMilesSound::GetMaxChannels(int32_t *count) {
    *count = kAudibleMaxChannels;
    return kSoundOk;
}

int32_t CMilesSound::SetDeviceChannels(int32_t count) {
    deviceChannels_ = std::clamp(count, 0, kAudibleSlotCount);
    return kSoundOk;
}

int32_t CMilesSound::PickChannel() {
    std::lock_guard<std::mutex> lock(mutex_);
    const int32_t count = std::min(deviceChannels_, slotCount_);
    for (int32_t i = count - 1; i >= 0; --i) {
        if (!slots_[i].playing && slots_[i].reader == nullptr && slots_[i].stream == nullptr) {
            return i;
        }
    }
    return CSoundDevice::PickChannel();
}

int32_t CMilesSound::Activate(int32_t flag) {
    return flag != 0 ? ReacquireDevice() : ReleaseDevice();
}

// Giving the output up silences every slot in place; their sounds resume when it is retaken.
int32_t CMilesSound::ReleaseDevice() {
    released_ = true;
    if (IsOutputOpen()) {
        CloseOutput();
        reacquirePending_ = true;
    }
    return kSoundOk;
}

int32_t CMilesSound::ReacquireDevice() {
    reacquirePending_ = driverOpen_ && !OpenOutput();
    released_ = false;
    return kSoundOk;
}

void CMilesSound::PullThunk(void *user, uint8_t *out, int32_t bytes) {
    static_cast<CMilesSound *>(user)->Mix(out, bytes);
}

void CMilesSound::QueueEvent(EventKind kind, int32_t channel, CSoundReader *reader,
                             CSoundBufferFilled *stream) {
    events_.push_back(Event{kind, channel, reader, stream});
}

bool CMilesSound::MixSlot(int32_t index, Slot &slot, int32_t *acc, int32_t frames) {
    const int32_t outChannels = format_.channels;
    // Gains in 1/16384: volume 0..127, pan 0 left .. 127 right with 64 in the middle, where
    // both sides have the full volume.
    const int32_t volume = slot.volume * 16384 / 127;
    const int32_t leftGain = outChannels == 2 && slot.pan > kMiddlePan
                                 ? volume * (127 - slot.pan) / (127 - kMiddlePan)
                                 : volume;
    const int32_t rightGain =
        outChannels == 2 && slot.pan < kMiddlePan ? volume * slot.pan / kMiddlePan : volume;
    const bool fullGain = leftGain == 16384 && rightGain == 16384;
    const uint64_t step = std::max<uint64_t>(slot.step, 1);
    int32_t f = 0;
    while (f < frames) {
        // The end of the data, a chunk's or a loop's, is met between runs.
        while (static_cast<int64_t>(slot.position >> 32) >= slot.frames) {
            if (slot.stream != nullptr) {
                // The chunk is played: the next one takes over, and the functor hears of it.
                if (slot.chunkCount == 0) {
                    return true; // starved: silence until the next chunk comes
                }
                slot.position -= static_cast<uint64_t>(slot.frames) << 32;
                QueueEvent(kEndOfBuffer, index, nullptr, slot.stream);
                slot.chunks[0] = slot.chunks[1];
                slot.chunks[1] = StreamChunk{};
                --slot.chunkCount;
                if (slot.chunkCount == 0) {
                    slot.data = nullptr;
                    slot.frames = 0;
                    slot.position = 0;
                    return true;
                }
                slot.data = slot.chunks[0].data;
                slot.frames = slot.chunks[0].size / (slot.channels * slot.bits / 8);
            } else if (slot.loop && slot.frames > 0) {
                slot.position -= static_cast<uint64_t>(slot.frames) << 32;
            } else {
                return false;
            }
        }
        const auto run = static_cast<int32_t>(
            std::min<int64_t>(frames - f, FramesBeforeEnd(slot.position, step, slot.frames)));
        const MixRunFn mix = PickRun(slot.bits, slot.channels, outChannels, fullGain);
        mix(slot.data, slot.position, step, acc + static_cast<ptrdiff_t>(f) * outChannels, run,
            leftGain, rightGain);
        f += run;
    }
    return true;
}

void CMilesSound::Mix(uint8_t *out, int32_t bytes) {
    const int32_t frameBytes = format_.FrameBytes();
    const int32_t frames = frameBytes > 0 ? bytes / frameBytes : 0;
    const int32_t samples = frames * format_.channels;
    // Held to the end: the accumulator is written out under the lock too, since Open sizes it
    // afresh while the output may already pull.
    std::lock_guard<std::mutex> lock(mutex_);
    if (static_cast<int32_t>(accumulator_.size()) < samples) {
        accumulator_.resize(static_cast<size_t>(samples));
    }
    std::fill_n(accumulator_.begin(), samples, 0);
    // A block that holds the end of a sound is not a quiet one: it counts from the next.
    if (AnySlotSounding()) {
        quietBlocks_ = 0;
    } else if (quietBlocks_ < kQuietBlocksBeforeSleep) {
        ++quietBlocks_;
    }
    for (int32_t i = 0; i < slotCount_; ++i) {
        Slot &slot = slots_[i];
        if (!slot.sounding || (slot.stream == nullptr && slot.data == nullptr)) {
            continue;
        }
        if (slot.stream != nullptr && slot.data == nullptr) {
            continue;
        }
        if (!MixSlot(i, slot, accumulator_.data(), frames)) {
            slot.sounding = false;
            QueueEvent(kEndOfSample, i, slot.reader, nullptr);
        }
    }
    // The program's own volume: left in the low word, right in the high word.
    const uint32_t word = GetOutputVolumeWord();
    const int64_t gainLeft = word & 0xFFFF;
    const int64_t gainRight = word >> 16;
    const bool stereo = format_.channels == 2;
    if (format_.bits == 8) {
        WriteOut<8>(accumulator_.data(), out, samples, gainLeft, gainRight, stereo);
    } else {
        WriteOut<16>(accumulator_.data(), out, samples, gainLeft, gainRight, stereo);
    }
    // Whatever does not fill a whole frame stays silent.
    std::memset(out + samples * (format_.bits / 8), format_.bits == 8 ? 128 : 0,
                static_cast<size_t>(bytes - samples * (format_.bits / 8)));
}

namespace {
int32_t gOwnSampleFormat = 0;
} // namespace

void SetOwnSampleFormat(int32_t on) {
    gOwnSampleFormat = on != 0 ? 1 : 0;
}

int32_t GetOwnSampleFormat() {
    return gOwnSampleFormat;
}

int32_t CMilesSound::PlayMemory(CSoundReader *reader, int32_t channel, uint32_t flags) {
    reader->AddUse();
    // The device's Play tells "done" and deletes the reader of every failed play.
    if (!IsSoundActive()) {
        reader->EndUse();
        return kSoundNotActive;
    }
    if (channel < 0 || channel >= slotCount_ || channel >= kAudibleSlotCount) {
        reader->EndUse();
        return kSoundBadArgument;
    }
    auto *memory = dynamic_cast<CSoundMemReader *>(reader);
    const uint8_t *image = memory != nullptr ? memory->GetData() : nullptr;
    const int32_t imageSize = memory != nullptr ? memory->GetSize() : 0;
    SWaveFormatEx format;
    if (GetOwnSampleFormat() == 0 || !ReadImageFormat(image, imageSize, &format)) {
        GetSoundOutputFormat(this, &format);
    }
    const uint8_t *data = image;
    size_t dataSize = imageSize > 0 ? static_cast<size_t>(imageSize) : 0;
    if (image != nullptr && FindWaveData(image, dataSize, &data, &dataSize) != 0) {
        data = image;
        dataSize = static_cast<size_t>(std::max(imageSize, 0));
    }
    if (!IsPlayableFormat(format)) {
        reader->EndUse();
        return kSoundFailed;
    }
    Stop(channel);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Slot &slot = slots_[channel];
        // Every play starts from a fresh slot: full volume, centred.
        slot = Slot{};
        slot.reader = reader;
        slot.data = data;
        slot.channels = format.channels;
        slot.bits = format.bitsPerSample;
        slot.rate = format.samplesPerSec;
        slot.frames = static_cast<int32_t>(dataSize / (slot.channels * (slot.bits / 8)));
        slot.step = (static_cast<uint64_t>(slot.rate) << 32) / static_cast<uint64_t>(format_.rate);
        slot.loop = (flags & kPlayLoop) != 0;
        slot.playing = true;
        slot.sounding = true;
    }
    WakeOutput();
    Notify(reader, channel, kSoundStarted);
    reader->EndUse();
    return kSoundOk;
}

void CMilesSound::ClearSlot(Slot &slot) {
    const int32_t volume = slot.volume;
    const int32_t pan = slot.pan;
    slot = Slot{};
    slot.volume = volume;
    slot.pan = pan;
}

// Ends the slot's sound now: a plain sound's end is queued like any other end, for Idle to
// deliver; a stream's functor is told to finish.
void CMilesSound::StopSlot(int32_t channel) {
    CSoundBufferFilled *stream = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Slot &slot = slots_[channel];
        slot.playing = false;
        if (slot.stream != nullptr) {
            stream = slot.stream;
            slot.sounding = false;
        } else if (slot.reader != nullptr && slot.sounding) {
            slot.sounding = false;
            slot.loop = false;
            QueueEvent(kEndOfSample, channel, slot.reader, nullptr);
        }
    }
    if (stream != nullptr) {
        // Finish first: once it returns no chunk of this stream can arrive any more.
        stream->Finish();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (slots_[channel].stream == stream) {
                ClearSlot(slots_[channel]);
            }
            if (streamChannel_ == channel) {
                streamChannel_ = -1;
            }
        }
        XSoundEndNotice::SoundEnded();
    }
}

int32_t CMilesSound::Stop(int32_t channel) {
    if (channel == kAllChannels) {
        for (int32_t i = 0; i < std::min(deviceChannels_, slotCount_); ++i) {
            StopSlot(i);
        }
    } else if (channel >= 0 && channel < std::min(deviceChannels_, slotCount_)) {
        StopSlot(channel);
    }
    return CSoundDevice::Stop(channel);
}

int32_t CMilesSound::StopStreams(int32_t channel) {
    if (!IsSoundActive()) {
        return kSoundFailed;
    }
    for (int32_t i = 0; i < std::min(deviceChannels_, slotCount_); ++i) {
        bool isStream = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            isStream = slots_[i].stream != nullptr;
        }
        if ((channel == kAllChannels || channel == i) && isStream) {
            Stop(i);
        }
    }
    return kSoundFailed;
}

int32_t CMilesSound::HasStreams() {
    if (!IsSoundActive()) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (int32_t i = 0; i < std::min(deviceChannels_, slotCount_); ++i) {
        if (slots_[i].stream != nullptr) {
            return 1;
        }
    }
    return 0;
}

int32_t CMilesSound::GetChannelStatus(int32_t channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (channel < 0 || channel >= slotCount_) {
        return 0;
    }
    return slots_[channel].playing ? 1 : 0;
}

int32_t CMilesSound::PlayStream(XBufferFilledFunctor *functor, XStreamBuffer *buffer,
                                int32_t channel, const SWaveFormatEx &format) {
    if (!IsSoundActive()) {
        return kSoundNotActive;
    }
    auto *stream = dynamic_cast<CSoundBufferFilled *>(functor);
    if (stream == nullptr || buffer == nullptr || channel < 0 || channel >= slotCount_ ||
        !IsPlayableFormat(format)) {
        return kSoundBadArgument;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Slot &slot = slots_[channel];
        if (slot.stream != stream) {
            // The first chunk sets the slot up afresh with the stream's format, centred, at the
            // streams' volume.
            slot = Slot{};
            slot.stream = stream;
            slot.channels = format.channels;
            slot.bits = format.bitsPerSample;
            slot.rate = format.samplesPerSec;
            slot.step =
                (static_cast<uint64_t>(slot.rate) << 32) / static_cast<uint64_t>(format_.rate);
            slot.volume = kStreamVolume;
            streamChannel_ = channel;
        }
        const StreamChunk chunk{buffer, reinterpret_cast<const uint8_t *>(buffer->GetBytes()),
                                buffer->GetFilled()};
        if (slot.chunkCount == 2) {
            // Both buffers still full: the main thread stops the channel.
            QueueEvent(kStreamOverrun, channel, nullptr, stream);
        } else {
            slot.chunks[slot.chunkCount++] = chunk;
            if (slot.chunkCount == 1) {
                slot.data = chunk.data;
                slot.frames = chunk.size / (slot.channels * slot.bits / 8);
                slot.position = 0;
            }
        }
        slot.sounding = true;
        slot.playing = true;
    }
    WakeOutput();
    return kSoundOk;
}

int32_t CMilesSound::SetPan(int32_t channel, int32_t pan) {
    if (channel < 0 || channel >= kAudibleSlotCount) {
        return kSoundBadArgument;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[channel].pan = ToDeviceScale(pan);
    return kSoundOk;
}

int32_t CMilesSound::SetVolume(int32_t channel, int32_t volume) {
    if (channel < 0 || channel >= kAudibleSlotCount) {
        return kSoundBadArgument;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[channel].volume = ToDeviceScale(volume);
    return kSoundOk;
}

int32_t CMilesSound::Idle() {
    if (!released_ && reacquirePending_) {
        // Costs a look at the output's state until its back-off allows a new question.
        ReacquireDevice();
        if (reacquirePending_) {
            // No output to play them on: they end, as on the silent device, rather than wait in
            // their slots for a card that may come minutes later and then be heard late.
            EndEverySound();
        }
    }
    DropWhenStartDropped();
    // One event at a time, taken under the lock and acted on outside it: the callbacks may
    // play or stop sounds, and the audio thread may queue more meanwhile.
    for (;;) {
        Event event{};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (events_.empty()) {
                break;
            }
            event = events_.front();
            events_.erase(events_.begin());
        }
        if (event.kind == kEndOfSample) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                Slot &slot = slots_[event.channel];
                if (slot.reader == event.reader) {
                    ClearSlot(slot);
                }
            }
            if (event.reader != nullptr) {
                Notify(event.reader, event.channel, kSoundEnded);
                Notify(event.reader, event.channel, kSoundDone);
                delete event.reader;
            }
        } else {
            bool current = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                current =
                    slots_[event.channel].stream == event.stream && slots_[event.channel].playing;
            }
            if (current && (event.kind == kStreamOverrun || event.stream->OnBufferPlayed() != 0)) {
                if (event.kind == kStreamOverrun) {
                    StopSlot(event.channel);
                } else {
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        ClearSlot(slots_[event.channel]);
                        if (streamChannel_ == event.channel) {
                            streamChannel_ = -1;
                        }
                    }
                    XSoundEndNotice::SoundEnded();
                }
            }
        }
    }
    // A sound whose start failed (the card was away) is started again; with none, the output
    // goes to rest once it has run quiet.
    bool sounding = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sounding = AnySlotSounding();
    }
    if (sounding) {
        WakeOutput();
    } else {
        SleepWhenQuiet();
    }
    return kSoundOk;
}
