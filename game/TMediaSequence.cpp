/*
 * Plays groups one after another and tells the clients about it. Start launches the first group;
 * each group reports its end to GroupEnded, which starts the next one or finishes the sequence.
 * position_ carries the place in the list between these calls, and it is moved on before any group
 * is started. ReadMediaSequence builds a sequence from a resource, with each group reading its own
 * part of the stream.
 */
#include "game/TMediaSequence.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XLockable.h"
#include "framework/core/XMemHandle.h"
#include "framework/media/XResource.h"
#include "game/TMediaGroup.h"
#include "game/TMediaHost.h"
#include "game/TMediaSeqCallback.h"
#include "game/TMediaSet.h"
#include "platform/Exceptions.h"

#include <cstring>
#include <string>

TMediaSequence::TMediaSequence(int32_t tag) : nextGroupId_(kFirstMediaGroupId), tag_(tag) {}

TMediaSequence::~TMediaSequence() {
    // The clients go first, so a notice raised while the groups are being deleted has nobody left
    // to reach.
    clients_.clear();
    while (!groups_.empty()) {
        groups_.pop_back();
    }
}

void TMediaSequence::Read(XInStream &stream, TMediaHost *host) {
    const int32_t tag = stream.ReadLong();
    if (tag_ == 0) {
        tag_ = tag;
    }
    const int16_t groupCount = stream.ReadShort();
    // The count is signed, so a negative one is refused along with 0.
    if (groupCount < 1) {
        throw CResourceException("it has no group");
    }
    for (int16_t i = 0; i < groupCount; ++i) {
        auto group = std::make_unique<TMediaGroup>();
        // The group is read before it joins the sequence, so it has no sequence and no id yet. If
        // reading throws, the unique_ptr still owns the group and deletes it.
        group->Read(stream, host);
        AddGroup(group.release());
    }
}

uint32_t TMediaSequence::AddGroup(TMediaGroup *group) {
    groups_.emplace_back(group);
    group->SetSequence(this);
    group->SetId(nextGroupId_++);
    return group->GetId();
}

void TMediaSequence::AddCallback(TMediaSeqCallback *client) {
    // Clients are not owned, and each must stay alive while the sequence can still post to it. One
    // added twice gets every notice twice.
    clients_.push_back(client);
}

void TMediaSequence::Prepare() {
    // A running sequence is left alone, since resetting position_ would make it lose its place.
    if (groups_.empty() || running_ != 0) {
        return;
    }
    position_ = 0;
    groups_.front()->Prepare();
}

void TMediaSequence::Start() {
    TMediaGroup *started = nullptr;
    if (!groups_.empty() && running_ == 0) {
        // running_ and position_ are set before the group starts. A group that ended inside its
        // own Start would come back through GroupEnded, which needs the next position and may
        // clear running_; setting them afterwards would undo that.
        running_ = 1;
        started = groups_.front().get();
        position_ = groups_.size() > 1 ? 1 : -1;
    }
    // The start notices go out on every call, and before the group's players start: a player
    // that finishes at once must not have its done notices queued ahead of them.
    for (TMediaSeqCallback *client : std::vector<TMediaSeqCallback *>(clients_)) {
        client->PostSequenceStart(this);
    }
    if (started != nullptr) {
        // The loop walks a copy of the list, so a client added during a Post... call cannot
        // invalidate the iteration. The other notice loops do the same.
        for (TMediaSeqCallback *client : std::vector<TMediaSeqCallback *>(clients_)) {
            client->PostGroupStart(this, started);
        }
        started->Start();
    }
}

void TMediaSequence::Stop(bool notify) {
    // Every group is stopped, not just the current one, and before the notice is posted. With
    // notify false the stop is silent: clients hear nothing and IsStopped keeps its earlier
    // answer.
    for (const auto &group : groups_) {
        group->Stop();
    }
    if (notify) {
        stopped_ = 1;
        for (TMediaSeqCallback *client : std::vector<TMediaSeqCallback *>(clients_)) {
            client->PostSequenceStopped(this);
        }
    }
    running_ = 0;
}

void TMediaSequence::GroupEnded(TMediaGroup *group) {
    TMediaGroup *next = nullptr;
    // With three groups Start leaves position_ at 1. The first end starts group 1 and moves it to
    // 2, the second starts group 2 and makes it -1, and the third finds no next group and ends the
    // sequence.
    if (position_ >= 0 && position_ < static_cast<int32_t>(groups_.size())) {
        next = groups_[static_cast<size_t>(position_)].get();
        ++position_;
        if (position_ >= static_cast<int32_t>(groups_.size())) {
            position_ = -1;
        }
    }
    for (TMediaSeqCallback *client : std::vector<TMediaSeqCallback *>(clients_)) {
        client->PostGroupDone(this, group);
    }
    if (next != nullptr) {
        for (TMediaSeqCallback *client : std::vector<TMediaSeqCallback *>(clients_)) {
            client->PostGroupStart(this, next);
        }
        // Started after its notice, for the same reason as in Start.
        next->Start();
    } else {
        // Cleared before the done notices, so the sequence already counts as startable when they
        // are posted.
        running_ = 0;
        for (TMediaSeqCallback *client : std::vector<TMediaSeqCallback *>(clients_)) {
            client->PostSequenceDone(this);
        }
    }
}

void TMediaSequence::PostPlayerDone(TMediaPlayer *player) {
    for (TMediaSeqCallback *client : std::vector<TMediaSeqCallback *>(clients_)) {
        client->PostPlayerDone(this, player);
    }
}

void TMediaSequence::PostPlayerEvent(TMediaPlayer *player, int32_t marker) {
    for (TMediaSeqCallback *client : std::vector<TMediaSeqCallback *>(clients_)) {
        client->PostPlayerEvent(this, player, marker);
    }
}

std::unique_ptr<TMediaSequence> ReadMediaSequence(int32_t id, int32_t tag, TMediaHost *host) {
    // Missing: the resource layer shows its message and throws, before any sequence exists.
    XResource resource(kMediaSequenceType, id);
    XMemHandle bytes;
    {
        // The data is copied within this scope, so the resource is unlocked again before parsing
        // begins.
        XLocker lock(resource);
        const int32_t size = resource.GetSize();
        bytes = XMemHandle(size > 0 ? size : 0);
        if (size > 0) {
            XLocker copyLock(bytes);
            std::memcpy(bytes.GetPtr(), resource.GetData(), static_cast<size_t>(size));
        }
    }
    try {
        XInHandleStream stream(bytes);
        stream.ReadLong(); // reserved
        // A nonzero tag set here wins over the one stored in the resource: with tag 0 and id 300
        // the sequence is tagged 300, and Read skips past the stored value.
        auto sequence = std::make_unique<TMediaSequence>(tag != 0 ? tag : id);
        sequence->Read(stream, host);
        // Attaching the trackers after reading is early enough, because the sets look for them
        // only when they choose a player.
        if (host != nullptr && host->UsesTrackers() && host->GetTrackerMap() != nullptr) {
            sequence->SetRepeatTrackers(true, host->GetTrackerMap());
        }
        return sequence;
    } catch (const CException &error) {
        // The short reasons thrown during reading, such as "it has no group", become the tail of a
        // message that names the resource.
        throw CResourceException("The media sequence 'MSR ' " + std::to_string(id) +
                                 " is damaged: " + error.what());
    }
}
