#pragma once
// MediaSound: a player's sound, a resource id or a recorded sound held in memory (shared between
// copies of a player), and the channel it plays on while the player runs.

#include <cstdint>
#include <memory>

class XInStream;
class XMemorySound;
class XOutStream;
class XSoundChannel;

class MediaSound {
public:
    using Recorded = std::shared_ptr<XMemorySound>;

    // The id a recorded sound is written with.
    static constexpr int32_t kRecordedId = 599900;

    MediaSound();
    ~MediaSound();

    int32_t GetId() const { return id_; }
    const Recorded &GetRecorded() const { return recorded_; }
    // Taken as given; the caller settles the id.
    void Set(int32_t id, Recorded recorded);
    void ReleaseRecorded() { recorded_.reset(); }

    // Plays from the start on a new channel; nothing without an id.
    void Start();
    void Stop();
    bool IsPlaying() const;
    XSoundChannel *GetChannel() const { return channel_.get(); }

    // The record's sound part: the id, then a bool with the recorded sound after it when set.
    void WriteTo(XOutStream &stream) const;
    // The sound part of a record, the id settled: a recorded id without its sound, or an id
    // without its resource, reads 0.
    static void ReadPart(XInStream &stream, int32_t &id, Recorded &recorded);
    static bool HasResource(int32_t id);

private:
    int32_t id_ = 0;
    Recorded recorded_;
    std::unique_ptr<XSoundChannel> channel_;
};
