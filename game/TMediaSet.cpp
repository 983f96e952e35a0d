/*
 * Holds alternative players, chooses one on Prepare and starts it when its start condition is met.
 * The chosen player reports back through PlayerDone and PlayerEvent, which pass the news to the
 * group. Starts tied to another set or to a marker come in through SetFinished and MarkerRaised,
 * the former possibly by way of a delay timer. chosen_ links these steps: it is filled by Prepare
 * and emptied when the player is done. Read builds the players from a resource, in the order of
 * its records.
 */
#include "game/TMediaSet.h"

#include "framework/core/Random.h"
#include "framework/core/XHandleArray.h"
#include "framework/core/XInStream.h"
#include "game/TClAnimMediaPlayer.h"
#include "game/TClAnimScript.h"
#include "game/TDoNothingMediaPlayer.h"
#include "game/TMediaGroup.h"
#include "game/TMediaHost.h"
#include "game/TMediaSequence.h"
#include "game/TRandomRepeatTracker.h"
#include "game/TRepeatTrackerMap.h"
#include "game/TSeqAnimMediaPlayer.h"
#include "game/TSoundMediaPlayer.h"
#include "platform/Exceptions.h"

#include <string>

namespace {

// Every player added to any set takes the next serial; it has no other use.
int32_t gNextPlayerSerial = 0;

[[noreturn]] void Refuse(const std::string &reason) {
    throw CResourceException(reason);
}

} // namespace

// The delay is taken from the set once, when the timer is made. The set owns the timer, so the
// plain pointer back to it stays valid.
ZMediaSetTimer::ZMediaSetTimer(TMediaSet *set) : XTimer(set->GetDelay(), 0), set_(set) {}

void ZMediaSetTimer::Fire() {
    // The set deletes this timer before it starts the player: nothing may follow here.
    set_->DelayOver();
}

TMediaSet::TMediaSet(bool weighted) : weighted_(weighted ? 1 : 0) {}

TMediaSet::~TMediaSet() {
    // The timer goes first, so it cannot fire into a set whose players are already deleted.
    timer_.reset();
    while (!entries_.empty()) {
        entries_.pop_back();
    }
}

void TMediaSet::Read(XInStream &stream, TMediaHost *host) {
    const int16_t playerCount = stream.ReadShort();
    if (playerCount < 1) {
        Refuse("a set has no player");
    }
    weighted_ = stream.ReadShort() > 0 ? 1 : 0;
    startMode_ = stream.ReadShort();
    // The mode is checked here because SetFinished and MarkerRaised simply ignore modes they don't
    // handle, so a bad one would otherwise go unnoticed.
    if (startMode_ < kWithGroup || startMode_ > kOnMarker) {
        Refuse("a set has the unknown start mode " + std::to_string(startMode_));
    }
    const int16_t trigger = stream.ReadShort();
    if (trigger < 0) {
        Refuse("a set names the trigger set " + std::to_string(trigger));
    }
    // The resource counts trigger sets from 1: a stored 1 becomes kFirstMediaSetId and a stored 3
    // becomes kFirstMediaSetId + 2. A stored 0 means that no set is named.
    triggerId_ =
        trigger != 0 ? kFirstMediaSetId - 1 + static_cast<uint32_t>(trigger) : kMediaSetNone;
    delay_ = stream.ReadLong();
    SetMarker(stream.ReadLong());

    XAnimationLayer *layer = TMediaHost::LayerFor(host);
    for (int16_t i = 0; i < playerCount; ++i) {
        const int16_t type = stream.ReadShort();
        std::unique_ptr<TMediaPlayer> player;
        switch (type) {
        case 0: {
            const int16_t index = stream.ReadShort();
            // An index within the host's list selects an animation the host supplies. A negative
            // index, one past the end or a missing host leads to a player that works on the layer
            // instead.
            if (index >= 0 && host != nullptr && index < host->GetSequenceAnimationCount()) {
                player = std::make_unique<TSeqAnimMediaPlayer>(
                    host->GetSequenceAnimation(index), host->TakeOwnedFlag(index) != 0, false);
            } else {
                player = std::make_unique<TSeqAnimMediaPlayer>(layer, 2, false, 0);
            }
            break;
        }
        case 1: {
            const int16_t index = stream.ReadShort();
            if (index >= 0 && host != nullptr && index < host->GetClassicAnimationCount()) {
                // The script is taken from the same index as the animation. If an earlier player
                // already took it, this one gets null.
                player = std::make_unique<TClAnimMediaPlayer>(host->GetClassicAnimation(index),
                                                              host->TakeOwnedFlag(index) != 0,
                                                              host->TakeScript(index));
            } else {
                // The host's first script goes to the first such player only: a script has
                // one owner, and a player without one completes at once.
                std::unique_ptr<TClAnimScript> script =
                    host != nullptr ? host->TakeScript(0) : nullptr;
                player =
                    std::make_unique<TClAnimMediaPlayer>(layer, std::move(script), 0, 0, 0, 0);
            }
            break;
        }
        case 2:
            player = std::make_unique<TSoundMediaPlayer>(0, 200);
            break;
        case 3:
            player = std::make_unique<TDoNothingMediaPlayer>(0);
            break;
        default:
            // What follows cannot be told apart from the next player's fields.
            Refuse("a player has the unknown type " + std::to_string(type));
        }
        // Each player reads exactly its own fields, which leaves the stream at the next player's
        // type. The player has no set until AddPlayer, so it cannot report anything to this set
        // while reading.
        const uint32_t weight = player->Read(stream, host);
        AddPlayer(player.release(), weight);
    }
}

void TMediaSet::AddPlayer(TMediaPlayer *player, uint32_t weight) {
    // The set owns the player from here on. Players live on the heap, so chosen_ stays valid when
    // entries_ grows.
    entries_.push_back(Entry{std::unique_ptr<TMediaPlayer>(player), weight});
    player->SetSet(this);
    player->SetSerial(gNextPlayerSerial++);
}

int32_t TMediaSet::ChooseEntry() {
    const int32_t count = GetEntryCount();
    // An empty set gives -1 and a single player gives 0, without a random draw or a tracker.
    if (count <= 1) {
        return count - 1;
    }
    XHandleArray<uint32_t> weights;
    for (const Entry &entry : entries_) {
        weights.Add(entry.weight);
    }
    TMediaSequence *sequence = group_ != nullptr ? group_->GetSequence() : nullptr;
    if (sequence != nullptr && sequence->UsesRepeatTrackers() &&
        sequence->GetTrackerMap() != nullptr) {
        // The key combines the tag with the last digits of the group and set ids: tag 500, a group
        // id ending in 9 and a set id ending in 3 give 50000 + 90 + 3 = 50093. A sequence read
        // again with the same tag thus finds the same tracker in the map, and its choices carry on
        // from there.
        const uint32_t key = static_cast<uint32_t>(sequence->GetTag()) * 100u +
                             (group_->GetId() % 10u) * 10u + setId_ % 10u;
        TRepeatTrackerMap *map = sequence->GetTrackerMap();
        TRandomRepeatTracker *tracker = map->Find(key);
        if (tracker == nullptr) {
            tracker = map->Create(key, count);
        }
        const int32_t index =
            weighted_ != 0 ? tracker->Choose(weights) : tracker->ChooseUnweighted();
        // The tracker may have been created for a set with more players, so its answer is capped:
        // an index of 4 for three players becomes 2.
        return index < count ? index : count - 1;
    }
    if (weighted_ != 0) {
        return WeightedChoice(weights);
    }
    return Random(count);
}

void TMediaSet::Prepare() {
    // MarkerRaised clears the armed marker when it fires, so each Prepare arms it again from the
    // configured one.
    armedMarker_ = marker_;
    // An earlier choice that never finished is stopped before it is replaced. Stop does not report
    // completion, so the group does not take this for the end of the set.
    if (prepared_ != 0 && chosen_ != nullptr) {
        chosen_->Stop();
    }
    const int32_t index = ChooseEntry();
    chosen_ = index >= 0 ? entries_[static_cast<size_t>(index)].player.get() : nullptr;
    if (chosen_ != nullptr) {
        chosen_->Prepare();
    }
    prepared_ = 1;
}

void TMediaSet::StartPlayer() {
    if (chosen_ != nullptr) {
        chosen_->Start();
    }
}

void TMediaSet::DelayOver() {
    // Dropped before the player starts: if the player finished at once and that led to a new
    // delay, a later reset would delete the new timer.
    timer_.reset();
    StartPlayer();
}

void TMediaSet::Stop() {
    // A pending delay is cancelled first, so the player cannot be started after the stop.
    if (timer_ != nullptr) {
        timer_->Suspend();
        timer_.reset();
    }
    if (chosen_ != nullptr) {
        chosen_->Stop();
    }
    prepared_ = 0;
}

void TMediaSet::PlayerDone(TMediaPlayer *player) {
    // The choice is forgotten before the group is told, so a new Prepare made in response is not
    // overwritten here. The group gets the player as an argument because the set no longer points
    // to it.
    chosen_ = nullptr;
    prepared_ = 0;
    if (group_ != nullptr) {
        group_->SetDone(this, player);
    }
}

void TMediaSet::PlayerEvent(TMediaPlayer *player, int32_t marker) {
    if (group_ != nullptr) {
        group_->MarkerRaised(this, player, marker);
    }
}

void TMediaSet::SetFinished(uint32_t finishedSetId) {
    if (startMode_ != kAfterSet || triggerId_ != finishedSetId) {
        return;
    }
    if (delay_ == 0) {
        StartPlayer();
        return;
    }
    // Any delay still running is dropped, so only one timer at a time can start the player.
    timer_.reset();
    timer_ = std::make_unique<ZMediaSetTimer>(this);
}

void TMediaSet::MarkerRaised(uint32_t fromSetId, int32_t marker) {
    if (startMode_ != kOnMarker || armedMarker_ != marker) {
        return;
    }
    // Without a trigger set the marker counts from any set; otherwise it must come from the named
    // one.
    if (triggerId_ != kMediaSetNone && triggerId_ != fromSetId) {
        return;
    }
    // Disarmed before the start, so the same nonzero marker raised again, even by the player now
    // starting, does not start it a second time until the next Prepare.
    armedMarker_ = 0;
    StartPlayer();
}

void TMediaSet::GetSettings(TMediaSetSettings &settings) const {
    settings.weighted = weighted_;
    settings.startMode = startMode_;
    settings.setId = setId_;
    settings.triggerId = triggerId_;
    settings.delay = delay_;
    // This is the live value, not the configured marker: once the marker has fired it reads 0
    // until the next Prepare.
    settings.armedMarker = armedMarker_;
}
