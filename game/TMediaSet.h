#pragma once
// TMediaSet: the alternatives of one slot of a media group. Each time the set is prepared it
// chooses one of its players (at random, by weight, or through a repeat tracker so the same
// player does not come back too soon) and prepares it; the group starts that player with the
// group (start mode 0), a delay after another set of the group finishes (1), or when a player
// of the group raises the set's marker (2).

#include "framework/core/FourCharCode.h"
#include "framework/core/XTimer.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMediaGroup;
class TMediaHost;
class TMediaPlayer;
class TMediaSet;
class XInStream;

inline constexpr uint32_t kMediaSetNone = MakeFourCharCode("Set_");
inline constexpr uint32_t kFirstMediaSetId = MakeFourCharCode("setA");
inline constexpr uint32_t kMediaSetNotAdded = MakeFourCharCode("set-");

// Starts a set's chosen player once the set's delay has passed. The set owns it and deletes it
// when it fires, stops or is replaced.
class ZMediaSetTimer : public XTimer {
public:
    explicit ZMediaSetTimer(TMediaSet *set);
    void Fire() override;

private:
    TMediaSet *set_;
};

// What GetSettings copies out, in this order.
struct TMediaSetSettings {
    int32_t weighted = 0;
    int16_t startMode = 0;
    uint32_t setId = 0;
    uint32_t triggerId = 0;
    int32_t delay = 0;
    int32_t armedMarker = 0;
};

class TMediaSet {
public:
    enum StartMode : int16_t { kWithGroup = 0, kAfterSet = 1, kOnMarker = 2 };

    struct Entry {
        std::unique_ptr<TMediaPlayer> player;
        uint32_t weight;
    };

    explicit TMediaSet(bool weighted);
    virtual ~TMediaSet();
    TMediaSet(const TMediaSet &) = delete;
    TMediaSet &operator=(const TMediaSet &) = delete;

    // Reads the set's record and its players from an 'MSR ' resource. A record that cannot be
    // read as written (no player, an unknown player type or start mode) is refused with
    // CResourceException before anything after it is read.
    virtual void Read(XInStream &stream, TMediaHost *host);

    // Takes the player, makes the set its owner and gives it the next player serial.
    void AddPlayer(TMediaPlayer *player, uint32_t weight);

    // Chooses and prepares a player (the previous choice is stopped first when still
    // prepared); re-arms the marker.
    void Prepare();
    // Starts the chosen player, when there is one.
    void StartPlayer();
    // Deletes a pending delay timer, stops the chosen player and becomes unprepared.
    void Stop();

    // From the set's players.
    void PlayerDone(TMediaPlayer *player);
    void PlayerEvent(TMediaPlayer *player, int32_t marker);
    // From the group: another set has finished, or a player of the group raised a marker.
    void SetFinished(uint32_t finishedSetId);
    void MarkerRaised(uint32_t fromSetId, int32_t marker);

    void GetSettings(TMediaSetSettings &settings) const;

    uint32_t GetId() const { return setId_; }
    void SetId(uint32_t id) { setId_ = id; }
    TMediaGroup *GetGroup() const { return group_; }
    void SetGroup(TMediaGroup *group) { group_ = group; }
    int16_t GetStartMode() const { return startMode_; }
    void SetStartMode(int16_t mode) { startMode_ = mode; }
    uint32_t GetTriggerId() const { return triggerId_; }
    void SetTriggerId(uint32_t id) { triggerId_ = id; }
    int32_t GetDelay() const { return delay_; }
    void SetDelay(int32_t delay) { delay_ = delay; }
    // Sets both the marker and the armed marker.
    void SetMarker(int32_t marker) { marker_ = armedMarker_ = marker; }
    int32_t GetArmedMarker() const { return armedMarker_; }
    bool IsPrepared() const { return prepared_ != 0; }
    TMediaPlayer *GetChosenPlayer() const { return chosen_; }
    ZMediaSetTimer *GetDelayTimer() const { return timer_.get(); }
    int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }
    TMediaPlayer *GetPlayer(int32_t index) const { return entries_.at(index).player.get(); }
    uint32_t GetWeight(int32_t index) const { return entries_.at(index).weight; }

private:
    friend class ZMediaSetTimer;
    // The delay timer fired: it is deleted, then the chosen player starts.
    void DelayOver();
    // The index of the entry the next preparation takes; -1 without entries.
    int32_t ChooseEntry();

    std::vector<Entry> entries_;
    int32_t weighted_;
    int32_t prepared_ = 0;
    int16_t startMode_ = kWithGroup;
    uint32_t setId_ = kMediaSetNone;
    uint32_t triggerId_ = kMediaSetNone;
    int32_t delay_ = 0;
    int32_t armedMarker_ = 0;
    int32_t marker_ = 0;
    TMediaPlayer *chosen_ = nullptr;
    TMediaGroup *group_ = nullptr;
    std::unique_ptr<ZMediaSetTimer> timer_;
};
