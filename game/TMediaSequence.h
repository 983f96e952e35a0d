#pragma once
// TMediaSequence: a script of sounds and animations. It is a list of groups played one after
// another; a group holds sets that play side by side; a set holds alternative players, one of
// which is chosen each time the set is prepared (TMediaSet.h).
//
// Clients (TMediaSeqCallback) hear of every start and end through the posted-callback queue,
// in the order the engine raised them: sequence start, group start, then per player its done
// (and its markers), group done, and the next group's start or the sequence done. A sequence
// without groups reports its start and never its end.
//
// Sequences come from 'MSR ' resources (ReadMediaSequence) or are built by code; the resource
// reader refuses a resource that could not play as written, while code keeps every freedom.

#include "framework/core/FourCharCode.h"
#include "framework/core/MSafePtrTarget.h"

#include <cstdint>
#include <memory>
#include <vector>

// The resource type of media sequences.
inline constexpr uint32_t kMediaSequenceType = MakeFourCharCode("MSR ");

class TMediaGroup;
class TMediaHost;
class TMediaPlayer;
class TMediaSeqCallback;
class TRepeatTrackerMap;
class XInStream;

class TMediaSequence : public MSafePtrTarget {
public:
    explicit TMediaSequence(int32_t tag);
    // Does not stop the sequence: it forgets its clients and deletes its groups, last first.
    ~TMediaSequence() override;

    // The tag (kept only when this sequence's is 0), the groups and their sets. A resource
    // without groups, or with anything the groups refuse, fails with CResourceException.
    virtual void Read(XInStream &stream, TMediaHost *host);

    // Takes the group; answers its id ('grpA', 'grpB', ... in the order added).
    uint32_t AddGroup(TMediaGroup *group);
    void AddCallback(TMediaSeqCallback *client);

    void Prepare();
    void Start();
    void Stop(bool notify);

    // From the groups.
    void GroupEnded(TMediaGroup *group);
    void PostPlayerDone(TMediaPlayer *player);
    void PostPlayerEvent(TMediaPlayer *player, int32_t marker);

    int32_t GetTag() const { return tag_; }
    bool IsRunning() const { return running_ != 0; }
    bool IsStopped() const { return stopped_ != 0; }
    bool UsesRepeatTrackers() const { return useTrackers_ != 0; }
    TRepeatTrackerMap *GetTrackerMap() const { return trackers_; }
    void SetRepeatTrackers(bool use, TRepeatTrackerMap *map) {
        useTrackers_ = use ? 1 : 0;
        trackers_ = map;
    }
    int32_t GetGroupCount() const { return static_cast<int32_t>(groups_.size()); }
    TMediaGroup *GetGroup(int32_t index) const { return groups_.at(index).get(); }

private:
    std::vector<std::unique_ptr<TMediaGroup>> groups_;
    std::vector<TMediaSeqCallback *> clients_;
    // The index of the group after the one playing; -1 when the one playing is the last.
    int32_t position_ = -1;
    int32_t running_ = 0;
    uint32_t nextGroupId_;
    int32_t tag_;
    int32_t stopped_ = 0;
    int32_t useTrackers_ = 0;
    TRepeatTrackerMap *trackers_ = nullptr;
};

// Reads the 'MSR ' resource of the id into a new sequence, tagged with `tag` or, when that is 0,
// with the id. A missing resource shows the missing-resource message and throws
// CResourceException; a damaged one throws CResourceException naming it, and no sequence is
// returned. The host must be given.
std::unique_ptr<TMediaSequence> ReadMediaSequence(int32_t id, int32_t tag, TMediaHost *host);
