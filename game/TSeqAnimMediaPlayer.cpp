/*
 * Loads the listed sequences in DoPrepare, hands them to the animation's queue in DoStart and
 * turns the animation's notices into Done and Event calls. A sequence in prepared_ belongs to the
 * player until it is released to PlaySequence. animation_ may be null, after a failed cast or
 * AnimationGone, so it is checked before it is dereferenced. halted_ is set before sequences are
 * made to end, which keeps their markers from being relayed.
 */
#include "game/TSeqAnimMediaPlayer.h"

#include "framework/core/XInStream.h"
#include "framework/display/XSequence.h"
#include "game/SAnimPlayerRecord.h"
#include "game/TMediaHost.h"
#include "game/TSequenceAnimation.h"
#include "game/TXSequence.h"
#include "platform/Exceptions.h"

TSeqAnimMediaPlayer::TSeqAnimMediaPlayer(XAnimationLayer *layer, int32_t trackCount,
                                         bool showFirstFrame, int32_t tag)
    : ownedAnimation_(std::make_unique<TSequenceAnimation>(layer, trackCount, tag, nullptr)),
      animation_(ownedAnimation_.get()), showFirstFrame_(showFirstFrame ? 1 : 0) {
    Register();
}

TSeqAnimMediaPlayer::TSeqAnimMediaPlayer(XAnimation *animation, bool ownsAnimation,
                                         bool showFirstFrame)
    : animation_(dynamic_cast<XSequenceAnimation *>(animation)),
      showFirstFrame_(showFirstFrame ? 1 : 0) {
    if (ownsAnimation) {
        // given deletes the animation when the cast above failed. Otherwise ownership moves to
        // ownedAnimation_ and given must let go, or the animation would be deleted twice.
        std::unique_ptr<XAnimation> given(animation);
        if (animation_ != nullptr) {
            ownedAnimation_.reset(animation_);
            (void)given.release();
        }
        // Otherwise it is not a sequence animation: nothing here could play it, and it goes.
    }
    Register();
}

TSeqAnimMediaPlayer::~TSeqAnimMediaPlayer() {
    prepared_.clear();
    auto *own = dynamic_cast<TSequenceAnimation *>(animation_);
    // Another player may have registered on a shared animation since, and its link must stay. This
    // player's own link is cut before the reset so that a dying animation cannot call back into
    // it.
    if (own != nullptr && own->GetPlayer() == this) {
        own->SetPlayer(nullptr);
    }
    ownedAnimation_.reset();
    animation_ = nullptr;
}

void TSeqAnimMediaPlayer::Register() {
    // The latest player to register gets the notices, which is why DoStart and DoUnprepare
    // register again.
    if (auto *own = dynamic_cast<TSequenceAnimation *>(animation_)) {
        own->SetPlayer(this);
    }
}

bool TSeqAnimMediaPlayer::IsPlaying() {
    return animation_ != nullptr && animation_->IsRunning();
}

uint32_t TSeqAnimMediaPlayer::Read(XInStream &stream, TMediaHost *host) {
    SAnimPlayerRecord::ReadFlags(stream, hideWhenDone_, showFirstFrame_);
    int32_t trackCount = stream.ReadShort();
    SAnimPlayerRecord record;
    record.ReadPlacement(stream);
    const int16_t count = stream.ReadShort();
    if (count < 0) {
        throw CResourceException("an animation player lists a negative count of sequences");
    }
    for (int16_t i = 0; i < count; ++i) {
        AddSequenceId(stream.ReadLong());
    }
    // All stream reads come first, then the host's values replace what was read; the track count
    // is replaced only when the host's is below kNoTrackCount.
    if (host != nullptr) {
        SAnimPlayerRecord::TakeHostFlags(*host, hideWhenDone_, showFirstFrame_);
        if (host->trackCount < TMediaHost::kNoTrackCount) {
            trackCount = host->trackCount;
        }
        // A sequence player keeps an order its record gives.
        record.TakeHostPlacement(*host, true);
    }
    if (animation_ != nullptr) {
        animation_->SetTrackCount(trackCount);
    }
    record.Place(animation_);
    return record.weight;
}

void TSeqAnimMediaPlayer::AddSequenceId(int32_t id) {
    ids_.push_back(id);
}

void TSeqAnimMediaPlayer::AddSequenceIds(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
        AddSequenceId(id);
    }
}

int32_t TSeqAnimMediaPlayer::DoPrepare() {
    prepared_.clear();
    for (int32_t id : ids_) {
        auto sequence = std::make_unique<TXSequence>(kSequenceType, id, id);
        sequence->Preload();
        prepared_.push_back(std::move(sequence));
    }
    if (showFirstFrame_ != 0 && !prepared_.empty() && animation_ != nullptr) {
        // The first sequence goes to the animation early and its entry is erased, since release
        // leaves a null pointer that DoStart would queue. Of ids 10, 11, 12, only 11 and 12 stay
        // in prepared_.
        animation_->PlaySequence(prepared_.front().release(), false);
        prepared_.erase(prepared_.begin());
        animation_->GoToFrame(0);
    }
    halted_ = 0;
    return 1;
}

int32_t TSeqAnimMediaPlayer::DoStart() {
    halted_ = 0;
    if (animation_ == nullptr) {
        return 0;
    }
    for (auto &sequence : prepared_) {
        animation_->PlaySequence(sequence.release(), false);
    }
    prepared_.clear();
    Register();
    // With nothing queued the animation would only report its end at a later tick; the
    // player finishes at once instead, and only once.
    if (animation_->GetQueueLength() == 0) {
        return 0;
    }
    animation_->Start();
    return animation_->IsRunning() ? 1 : 0;
}

int32_t TSeqAnimMediaPlayer::DoStop() {
    halted_ = 1;
    if (animation_ != nullptr) {
        animation_->EndSequence();
    }
    prepared_.clear();
    return 1;
}

void TSeqAnimMediaPlayer::DoUnprepare() {
    if (!prepared_.empty() && animation_ != nullptr) {
        // Only the last sequence still held is queued; the clear below discards the rest. It is
        // then started and told to end at once, with halted_ already set so its markers stay
        // silent.
        animation_->PlaySequence(prepared_.back().release(), false);
    }
    prepared_.clear();
    halted_ = 1;
    if (animation_ != nullptr) {
        Register();
        animation_->Start();
        animation_->EndSequence();
    }
}

void TSeqAnimMediaPlayer::OnAnimFinished() {
    // Only a play this player started ends in its completion.
    if (playing_ != 0) {
        Done();
    }
    SAnimPlayerRecord::HideWhenDone(hideWhenDone_, animation_);
}

void TSeqAnimMediaPlayer::OnAnimHalted() {
    SAnimPlayerRecord::HideWhenDone(hideWhenDone_, animation_);
}

void TSeqAnimMediaPlayer::OnAnimMarker(int32_t code) {
    // The markers passed while a stopped player's sequences run to their end are not news.
    if (halted_ == 0) {
        Event(code);
    }
}

void TSeqAnimMediaPlayer::AnimationGone(XAnimation *animation) {
    // A notice about any other animation is ignored, so it cannot detach the one in use.
    if (animation != nullptr && animation == animation_) {
        animation_ = nullptr;
        // Its destruction is under way: only the claim on it is let go.
        (void)ownedAnimation_.release();
    }
}

void TSeqAnimMediaPlayer::SetOrder(int32_t order) {
    if (animation_ != nullptr) {
        animation_->SetOrder(order);
    }
}
