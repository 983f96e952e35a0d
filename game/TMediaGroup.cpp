/*
 * Runs a collection of sets, each started with the group, after another set or on a marker. Start
 * launches the first kind; the rest are reached when SetDone and MarkerRaised pass each event to
 * the sets. A count of unfinished sets, including those not yet started, decides when the group
 * ends and its sequence is told. Sets are tied to one another by the ids AddSet gives out.
 */
#include "game/TMediaGroup.h"

#include "framework/core/XInStream.h"
#include "game/TMediaPlayer.h"
#include "game/TMediaSequence.h"
#include "game/TMediaSet.h"
#include "platform/Exceptions.h"

#include <string>

TMediaGroup::TMediaGroup() = default;

TMediaGroup::~TMediaGroup() {
    while (!sets_.empty()) {
        sets_.pop_back();
    }
}

void TMediaGroup::Read(XInStream &stream, TMediaHost *host) {
    const int16_t setCount = stream.ReadShort();
    if (setCount < 1) {
        throw CResourceException("a group has no set");
    }
    for (int16_t i = 0; i < setCount; ++i) {
        // Held by the unique_ptr while reading, so a throw from Read frees the set; AddSet takes
        // it over afterwards.
        auto set = std::make_unique<TMediaSet>(true);
        set->Read(stream, host);
        AddSet(set.release());
    }
    // Checked only once all sets are read, because a set may wait for one that comes later in the
    // stream.
    for (const auto &set : sets_) {
        const uint32_t trigger = set->GetTriggerId();
        // One unsigned comparison tests both ends of the range, given consecutive ids from
        // kFirstMediaSetId. With 3 sets, an offset of 2 passes and 3 fails, while an id just below
        // the first wraps to 4294967295 and fails too.
        const bool inGroup = trigger - kFirstMediaSetId < static_cast<uint32_t>(setCount);
        if (set->GetStartMode() == TMediaSet::kAfterSet && (!inGroup || trigger == set->GetId())) {
            throw CResourceException("a set waits for a set that is not another set of its "
                                     "group");
        }
        // kMediaSetNone is allowed here because it stands for a marker from any set.
        if (set->GetStartMode() == TMediaSet::kOnMarker && trigger != kMediaSetNone && !inGroup) {
            throw CResourceException("a set waits for a marker of a set its group lacks");
        }
    }
}

bool TMediaGroup::Contains(const TMediaSet *set) const {
    for (const auto &own : sets_) {
        if (own.get() == set) {
            return true;
        }
    }
    return false;
}

// Ownership passes to the group, and any id the set had is replaced by the next in the group's own
// series.
uint32_t TMediaGroup::AddSet(TMediaSet *set) {
    sets_.emplace_back(set);
    set->SetGroup(this);
    set->SetId(nextSetId_++);
    return set->GetId();
}

uint32_t TMediaGroup::AddSetWithGroup(TMediaSet *set) {
    set->SetStartMode(TMediaSet::kWithGroup);
    return AddSet(set);
}

uint32_t TMediaGroup::AddSetAfter(TMediaSet *set, uint32_t setId, int32_t delay) {
    set->SetStartMode(TMediaSet::kAfterSet);
    set->SetTriggerId(setId);
    set->SetDelay(delay);
    return AddSet(set);
}

uint32_t TMediaGroup::AddSetAfterSet(TMediaSet *set, TMediaSet *other, int32_t delay) {
    if (!Contains(other)) {
        // The set has not been taken at this point and stays with the caller.
        return kMediaSetNotAdded;
    }
    return AddSetAfter(set, other->GetId(), delay);
}

uint32_t TMediaGroup::AddSetOnMarker(TMediaSet *set, int32_t marker, uint32_t setId) {
    set->SetStartMode(TMediaSet::kOnMarker);
    set->SetMarker(marker);
    set->SetTriggerId(setId);
    return AddSet(set);
}

uint32_t TMediaGroup::AddSetOnMarkerFromAny(TMediaSet *set, int32_t marker) {
    return AddSetOnMarker(set, marker, kMediaSetNone);
}

uint32_t TMediaGroup::AddSetOnMarkerFromSet(TMediaSet *set, int32_t marker, TMediaSet *other) {
    return AddSetOnMarker(set, marker, other->GetId());
}

// Chains sets one after another: the first starts with the group, each later one after the set
// added last before it, with no delay.
uint32_t TMediaGroup::AppendSet(TMediaSet *set) {
    if (!sets_.empty()) {
        return AddSetAfterSet(set, sets_.back().get(), 0);
    }
    return AddSetWithGroup(set);
}

namespace {

TMediaSet *SetOf(TMediaPlayer *player) {
    auto *set = new TMediaSet(false);
    set->AddPlayer(player, 1);
    return set;
}

} // namespace

uint32_t TMediaGroup::AddPlayerWithGroup(TMediaPlayer *player) {
    return AddSetWithGroup(SetOf(player));
}

uint32_t TMediaGroup::AddPlayerAfter(TMediaPlayer *player, uint32_t setId, int32_t delay) {
    return AddSetAfter(SetOf(player), setId, delay);
}

uint32_t TMediaGroup::AddPlayerAfterSet(TMediaPlayer *player, TMediaSet *other, int32_t delay) {
    // Kept in a unique_ptr because AddSetAfterSet can refuse it; the new set is then deleted here,
    // and released only once the group holds it.
    std::unique_ptr<TMediaSet> set(SetOf(player));
    const uint32_t id = AddSetAfterSet(set.get(), other, delay);
    if (id != kMediaSetNotAdded) {
        set.release();
    }
    return id;
}

uint32_t TMediaGroup::AddPlayerOnMarker(TMediaPlayer *player, int32_t marker, uint32_t setId) {
    return AddSetOnMarker(SetOf(player), marker, setId);
}

uint32_t TMediaGroup::AddPlayerOnMarkerFromAny(TMediaPlayer *player, int32_t marker) {
    return AddSetOnMarkerFromAny(SetOf(player), marker);
}

uint32_t TMediaGroup::AddPlayerOnMarkerFromSet(TMediaPlayer *player, int32_t marker,
                                               TMediaSet *other) {
    return AddSetOnMarkerFromSet(SetOf(player), marker, other);
}

uint32_t TMediaGroup::AppendPlayer(TMediaPlayer *player) {
    return AppendSet(SetOf(player));
}

void TMediaGroup::Prepare() {
    // Keeps choices made by an earlier Prepare when Start calls it again.
    if (prepared_ != 0) {
        return;
    }
    for (const auto &set : sets_) {
        set->Prepare();
    }
    prepared_ = 1;
}

void TMediaGroup::Start() {
    Prepare();
    // Set before any set starts, since a player that finishes at once calls SetDone from inside
    // the loop.
    unfinished_ = static_cast<int16_t>(sets_.size());
    // By index: a player that finishes at once may start later sets from inside this loop.
    for (size_t i = 0; i < sets_.size(); ++i) {
        if (sets_[i]->GetStartMode() == TMediaSet::kWithGroup) {
            sets_[i]->StartPlayer();
        }
    }
}

void TMediaGroup::Stop() {
    for (const auto &set : sets_) {
        set->Stop();
    }
    // Makes the next Start prepare the sets anew.
    prepared_ = 0;
}

// Called once for each set that finishes. With set B waiting for set A, the count starts at 2; A's
// end lowers it to 1 and SetFinished lets B start, and B's end lowers it to 0 and ends the group.
void TMediaGroup::SetDone(TMediaSet *set, TMediaPlayer *player) {
    --unfinished_;
    if (sequence_ != nullptr) {
        sequence_->PostPlayerDone(player);
    }
    if (unfinished_ <= 0) {
        // Cleared before the sequence is told, so a group started again from there prepares
        // afresh.
        prepared_ = 0;
        if (sequence_ != nullptr) {
            sequence_->GroupEnded(this);
        }
        // No member is touched after GroupEnded, as the sequence owns the group and may delete it.
        return;
    }
    const uint32_t finished = set->GetId();
    for (size_t i = 0; i < sets_.size(); ++i) {
        sets_[i]->SetFinished(finished);
    }
}

// The sequence hears of the marker before the sets do. Each set, the raising one included, gets
// the id and marker and decides for itself whether to start.
void TMediaGroup::MarkerRaised(TMediaSet *set, TMediaPlayer *player, int32_t marker) {
    if (sequence_ != nullptr) {
        sequence_->PostPlayerEvent(player, marker);
    }
    const uint32_t from = set->GetId();
    for (size_t i = 0; i < sets_.size(); ++i) {
        sets_[i]->MarkerRaised(from, marker);
    }
}
