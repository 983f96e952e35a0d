#pragma once
// TMediaGroup: sets that play side by side. The group is finished when every set has finished;
// then its sequence moves on to the next group. Only the sequence deletes groups.

#include "framework/core/FourCharCode.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMediaHost;
class TMediaPlayer;
class TMediaSequence;
class TMediaSet;
class XInStream;

inline constexpr uint32_t kMediaGroupNotAdded = MakeFourCharCode("grp_");
inline constexpr uint32_t kFirstMediaGroupId = MakeFourCharCode("grpA");

class TMediaGroup {
public:
    TMediaGroup();
    virtual ~TMediaGroup();
    TMediaGroup(const TMediaGroup &) = delete;
    TMediaGroup &operator=(const TMediaGroup &) = delete;

    // Reads the set count and the sets. A group without sets, or a set that waits for a set
    // that is not another set of this group, is refused with CResourceException: such a group
    // could never finish.
    virtual void Read(XInStream &stream, TMediaHost *host);

    // Each answers the new set's id; the group takes the set.
    uint32_t AddSet(TMediaSet *set);
    uint32_t AddSetWithGroup(TMediaSet *set);
    uint32_t AddSetAfter(TMediaSet *set, uint32_t setId, int32_t delay);
    // 'set-' and nothing added when the other set is not in this group.
    uint32_t AddSetAfterSet(TMediaSet *set, TMediaSet *other, int32_t delay);
    uint32_t AddSetOnMarker(TMediaSet *set, int32_t marker, uint32_t setId);
    uint32_t AddSetOnMarkerFromAny(TMediaSet *set, int32_t marker);
    uint32_t AddSetOnMarkerFromSet(TMediaSet *set, int32_t marker, TMediaSet *other);
    uint32_t AppendSet(TMediaSet *set);
    // The same, each with a new unweighted set holding the player with weight 1.
    uint32_t AddPlayerWithGroup(TMediaPlayer *player);
    uint32_t AddPlayerAfter(TMediaPlayer *player, uint32_t setId, int32_t delay);
    uint32_t AddPlayerAfterSet(TMediaPlayer *player, TMediaSet *other, int32_t delay);
    uint32_t AddPlayerOnMarker(TMediaPlayer *player, int32_t marker, uint32_t setId);
    uint32_t AddPlayerOnMarkerFromAny(TMediaPlayer *player, int32_t marker);
    uint32_t AddPlayerOnMarkerFromSet(TMediaPlayer *player, int32_t marker, TMediaSet *other);
    uint32_t AppendPlayer(TMediaPlayer *player);

    // Prepares every set (the choices) unless already prepared.
    void Prepare();
    // Prepares when needed, then starts the sets that start with the group.
    void Start();
    void Stop();

    // From the sets.
    void SetDone(TMediaSet *set, TMediaPlayer *player);
    void MarkerRaised(TMediaSet *set, TMediaPlayer *player, int32_t marker);

    uint32_t GetId() const { return groupId_; }
    void SetId(uint32_t id) { groupId_ = id; }
    TMediaSequence *GetSequence() const { return sequence_; }
    void SetSequence(TMediaSequence *sequence) { sequence_ = sequence; }
    bool IsPrepared() const { return prepared_ != 0; }
    int16_t GetUnfinishedCount() const { return unfinished_; }
    int32_t GetSetCount() const { return static_cast<int32_t>(sets_.size()); }
    TMediaSet *GetSet(int32_t index) const { return sets_.at(index).get(); }
    bool Contains(const TMediaSet *set) const;

private:
    std::vector<std::unique_ptr<TMediaSet>> sets_;
    uint32_t nextSetId_ = MakeFourCharCode("setA");
    int16_t unfinished_ = 0;
    uint32_t groupId_ = kMediaGroupNotAdded;
    TMediaSequence *sequence_ = nullptr;
    int32_t prepared_ = 0;
};
