/*
 * Drives a row of sprite tracks and two sounds from a queue of sequences. PlaySequence fills the
 * queue; Step hands the clock to UpdateFrame, which advances the front sequence, sends its cues to
 * Notify, passes changed cells through ApplyChangedCells to ApplyCell and sets the next due time.
 * nextTime_ carries the schedule between steps, and restart_ makes Step move it to the present
 * first. While soundEnd_ is armed nextTime_ is kNotScheduled, and the end of a sound puts
 * soundEndTime_ back.
 */
#include "framework/display/XSequenceAnimation.h"

#include "framework/display/XAnimationLayer.h"

#include <algorithm>
#include <array>

ZTrackAnimation::~ZTrackAnimation() = default;

XSequenceAnimation::XSequenceAnimation(XAnimationLayer *layer, int32_t trackCount)
    : XAnimation(layer), soundEnd_([this] {
          // Not before the last frame has lasted its time.
          SetNextTime(soundEndTime_);
      }) {
    nextTime_ = kNotScheduled;
    SetTrackCount(trackCount);
}

XSequenceAnimation::~XSequenceAnimation() {
    // Disarming comes first because the callback captures this, and stopping a sound below must
    // not reach it with the tracks and queue gone.
    soundEnd_.Disarm();
    tracks_.clear();
    queue_.clear();
    sound1_.Stop();
    sound2_.Stop();
}

ZTrackAnimation *XSequenceAnimation::GetTrack(int32_t index) const {
    return index >= 0 && index < GetTrackCount() ? tracks_[index].get() : nullptr;
}

XSequence *XSequenceAnimation::CurrentSequence() const {
    return queue_.empty() ? nullptr : queue_.front().get();
}

void XSequenceAnimation::ClearQueueIfIdle() {
    if (!IsRunning()) {
        queue_.clear();
    }
}

void XSequenceAnimation::Step() {
    if (!queue_.empty()) {
        // UpdateFrame times frames from nextTime_, so a stale value would make it rush: with
        // nextTime_ at 1000 and the clock at 5000, four seconds of frames would play at once.
        if (restart_ != 0) {
            SetNextTime(GetAnimationClock());
            restart_ = 0;
        }
        UpdateFrame(GetAnimationClock());
    } else {
        SetNextTime(kNotScheduled);
        Notify(kAnimFinished);
    }
}

void XSequenceAnimation::Start() {
    if (IsActive()) {
        soundEnd_.Disarm();
        XAnimation::Start();
        restart_ = 1;
    }
}

void XSequenceAnimation::Stop() {
    // Disarmed before the sounds stop, so that their end does not make the animation due again.
    soundEnd_.Disarm();
    sound1_.Stop();
    sound2_.Stop();
    XAnimation::Stop();
}

void XSequenceAnimation::SetActive(bool active) {
    if (active && !IsActive()) {
        XAnimation::SetActive(true);
        if (!queue_.empty()) {
            Start();
        }
    } else if (!active && IsActive()) {
        EndSequence();
        XAnimation::SetActive(false);
    }
}

void XSequenceAnimation::EndSequence() {
    if (!queue_.empty()) {
        UpdateFrame(kNotScheduled);
    }
    // UpdateFrame leaves nextTime_ alone when given kNotScheduled, so the animation is taken off
    // the schedule here.
    SetNextTime(kNotScheduled);
    Notify(kAnimEnded);
}

void XSequenceAnimation::GetTracksBounds(XRect &bounds) const {
    bounds = kEmptyRect;
    for (const auto &track : tracks_) {
        bounds = bounds.Union(track->GetBoundsRect());
    }
}

int32_t XSequenceAnimation::TrackAt(const XPoint &point) {
    for (int32_t i = 0; i < GetTrackCount(); ++i) {
        if (tracks_[i]->HitTest(point)) {
            return i;
        }
    }
    return -1;
}

void XSequenceAnimation::PlaySequence(uint32_t type, int32_t id, bool preload) {
    PlaySequence(new XSequence(type, id, 0), preload);
}

void XSequenceAnimation::PlaySequence(XSequence *sequence, bool preload) {
    queue_.emplace_back(sequence);
    if (sequence->GetTrackCount() > GetTrackCount()) {
        AddTracks(std::min(sequence->GetTrackCount(), kMaxTracks));
    }
    if (preload) {
        sequence->Preload();
    }
    // The first sequence in an empty queue would inherit an old nextTime_ if a step is still due,
    // so it starts afresh. Behind another sequence it follows on that one's time.
    if (queue_.size() == 1 && nextTime_ != kNotScheduled) {
        restart_ = 1;
    }
}

void XSequenceAnimation::SetTrackCount(int32_t count) {
    if (!queue_.empty()) {
        return;
    }
    count = std::clamp(count, 1, kMaxTracks);
    if (count > GetTrackCount()) {
        AddTracks(count);
    } else if (count < GetTrackCount()) {
        RemoveTracks(count);
    }
    tracks_.shrink_to_fit();
}

void XSequenceAnimation::AddTracks(int32_t count) {
    if (count <= GetTrackCount()) {
        return;
    }
    tracks_.reserve(static_cast<size_t>(count));
    while (GetTrackCount() < count) {
        auto track = std::make_unique<ZTrackAnimation>(layer_);
        track->SetAttached(false);
        track->SetOrder(order_);
        track->SetScale(xScale_, yScale_);
        tracks_.push_back(std::move(track));
    }
    if (layer_ != nullptr) {
        layer_->SendBehind(this, tracks_.front().get());
    }
    OrderChanged(nullptr);
}

void XSequenceAnimation::RemoveTracks(int32_t count) {
    while (GetTrackCount() > count) {
        // Taken out of the row before it is destroyed, so whatever its destructor sets off finds
        // the row without it.
        std::unique_ptr<ZTrackAnimation> track = std::move(tracks_.back());
        tracks_.pop_back();
        track.reset();
    }
}

// Cells and sounds are gathered over the whole loop and acted on after it: when a late step covers
// three frames that set one track, the track is changed once, to the third. Cues go out inside the
// loop, so their hooks still see the tracks as they were before this step.
void XSequenceAnimation::UpdateFrame(int32_t now) {
    soundEnd_.Disarm();
    if (tracks_.empty()) {
        return;
    }
    const int32_t n = std::min(GetTrackCount(), kMaxTracks);
    std::array<XSequenceCell, kMaxTracks> cells{};
    std::array<int32_t, kMaxCues> cues{};
    int32_t s1 = 0;
    int32_t s2 = 0;
    int32_t next = nextTime_;
    // Dropped sequences live on here until the cells are applied, which keeps their resource sets
    // locked while the last sprites are fetched.
    std::vector<std::unique_ptr<XSequence>> finished;
    bool waitForSound = false;

    if (queue_.empty()) {
        next = GetAnimationClock();
    } else {
        XSequence *seq = queue_.front().get();
        // When now is kNotScheduled this holds even if next is kNotScheduled too, as it is during
        // a wait for a sound, so ending still runs the queue out.
        while (seq != nullptr && now >= next) {
            int32_t cueCount = 0;
            seq->Advance(&next, now, n, cells.data(), &s1, &s2, &cueCount, cues.data(), kMaxCues);
            for (int32_t i = 0; i < cueCount; ++i) {
                Notify(cues[i]);
            }
            // Either the next frame lies ahead, which ends the loop, or the cues filled up: of 40
            // due frames with one cue each, the first round takes 32 and the second 8.
            if (!seq->AtEnd()) {
                continue;
            }
            if (s1 != 0 || s2 != 0 || sound1_.IsPlaying() != 0 || sound2_.IsPlaying() != 0) {
                if (now != kNotScheduled) {
                    waitForSound = true;
                    break;
                }
                sound1_.Stop();
                sound2_.Stop();
                s1 = 0;
                s2 = 0;
            }
            // A looping sequence without frames would start over forever within this call.
            if (now != kNotScheduled && seq->IsLooping() && seq->GetFrameCount() > 0) {
                // next already holds the end of the last frame, so the new round follows without a
                // gap. Ending skips this branch, or the queue would not run out.
                Notify(kAnimSequenceRestarted);
                seq->SetCurrentFrame(0);
                continue;
            }
            Notify(kAnimSequenceDropped);
            // The hook may have changed the queue; the ended sequence is taken out wherever it is.
            auto it = std::find_if(queue_.begin(), queue_.end(),
                                   [seq](const auto &queued) { return queued.get() == seq; });
            if (it != queue_.end()) {
                finished.push_back(std::move(*it));
                queue_.erase(it);
            }
            seq = queue_.empty() ? nullptr : queue_.front().get();
            if (seq != nullptr) {
                seq->SetCurrentFrame(0);
            }
        }
    }

    ApplyChangedCells(cells.data(), n);

    if (now != kNotScheduled && (s1 > 0 || s2 > 0)) {
        // The time spent starting sounds is added to the next due time, so the frame is not cut
        // short: 30 ms spent here turn 1000 into 1030.
        const int32_t before = GetAnimationClock();
        if (s1 > 0) {
            sound1_.Stop();
            sound1_.Play(s1, 0);
        }
        if (s2 > 0) {
            sound2_.Stop();
            sound2_.Play(s2, 0);
        }
        if (next != kNotScheduled) {
            next += GetAnimationClock() - before;
        }
    }

    finished.clear();
    // One more step is left due, in which Step finds the queue empty and sends kAnimFinished.
    if (queue_.empty()) {
        next = GetAnimationClock();
        waitForSound = false;
    }
    if (now != kNotScheduled) {
        // Waiting for a sound needs no step until the sound's end tells us (the sounds are
        // looked at after this step started its own, which may have ended at once).
        if (waitForSound && (sound1_.IsPlaying() != 0 || sound2_.IsPlaying() != 0)) {
            soundEndTime_ = next;
            next = kNotScheduled;
            soundEnd_.Arm();
        }
        SetNextTime(next);
    }
}

// Moves the sequence's read position but not nextTime_, so a running animation plays on from this
// frame at the time already due.
void XSequenceAnimation::GoToFrame(int32_t frame) {
    XSequence *seq = CurrentSequence();
    if (seq == nullptr) {
        return;
    }
    const int32_t n = std::min(GetTrackCount(), kMaxTracks);
    std::array<XSequenceCell, kMaxTracks> cells{};
    seq->GetTrackStates(frame, n, cells.data());
    ApplyChangedCells(cells.data(), n);
}

void XSequenceAnimation::ApplyChangedCells(const XSequenceCell *cells, int32_t count) {
    // A cue's hook may have taken tracks away since the cells were read.
    for (int32_t t = 0; t < count && t < GetTrackCount(); ++t) {
        if (cells[t].changed != 0) {
            ApplyCell(t, cells[t]);
        }
    }
}

XPoint XSequenceAnimation::ScaledOffset(const XPoint &offset, const XFixed &xScale,
                                        const XFixed &yScale) {
    return XPoint(static_cast<int16_t>((xScale * static_cast<int16_t>(offset.x)).ToLong()),
                  static_cast<int16_t>((yScale * static_cast<int16_t>(offset.y)).ToLong()));
}

void XSequenceAnimation::ApplyCell(int32_t index, const XSequenceCell &cell) {
    ZTrackAnimation *track = GetTrack(index);
    if (track == nullptr) {
        return;
    }
    const XPoint stored(cell.x, cell.y);
    XPoint offset = stored;
    if (xScale_ != kFixedOne || yScale_ != kFixedOne) {
        offset = ScaledOffset(stored, xScale_, yScale_);
    }
    track->SetSpriteIDAndMoveTo(cell.spriteID, position_ + offset);
    track->SetOffset(stored);
    if (cell.spriteID == 0) {
        return;
    }
    // A height change of 1 counts as no change, and the track takes the animation's own scale.
    if (cell.widthChange == 0 && (cell.heightChange == 0 || cell.heightChange == 1)) {
        track->SetScale(xScale_, yScale_);
        return;
    }
    // Measured after the new sprite was set above, since the changes are relative to its size. A
    // size below 1 cannot serve as a divisor.
    const XSize size = track->GetSprite().GetSize();
    if (size.width < 1 || size.height < 1) {
        return;
    }
    // A sprite 40 wide with a width change of 20, under a scale of 2, gets 60 / 40 x 2 = 3.
    const XFixed xScale = XFixed(size.width + cell.widthChange, size.width) * xScale_;
    const XFixed yScale = XFixed(size.height + cell.heightChange, size.height) * yScale_;
    track->SetScale(xScale, yScale);
}

void XSequenceAnimation::Invalidate(bool redraw) {
    for (const auto &track : tracks_) {
        track->Invalidate(redraw);
    }
}

void XSequenceAnimation::SetVisible(bool visible) {
    if (visible == IsVisible()) {
        return;
    }
    for (const auto &track : tracks_) {
        track->SetVisible(visible);
    }
    XAnimation::SetVisible(visible);
}

void XSequenceAnimation::OffsetBy(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) {
        return;
    }
    for (const auto &track : tracks_) {
        track->OffsetBy(dx, dy);
    }
    // position_ moves along with the tracks because ApplyCell places later cells from it.
    position_ += XPoint(dx, dy);
}

void XSequenceAnimation::SetOrder(int32_t order) {
    if (order == order_) {
        return;
    }
    const int32_t old = order_;
    for (const auto &track : tracks_) {
        // A track that was given an order of its own keeps it.
        if (track->GetOrder() == old) {
            track->SetOrder(order);
        }
    }
    XAnimation::SetOrder(order);
    OrderChanged(nullptr);
}

bool XSequenceAnimation::HitTest(const XPoint &point) {
    return TrackAt(point) != -1;
}

void XSequenceAnimation::SetLayer(XAnimationLayer *layer, bool attached) {
    if (layer == layer_) {
        return;
    }
    XAnimation::SetLayer(layer, attached);
    for (const auto &track : tracks_) {
        track->SetLayer(layer, false);
    }
}

void XSequenceAnimation::SetScale(const XFixed &xScale, const XFixed &yScale) {
    if (xScale == xScale_ && yScale == yScale_) {
        return;
    }
    for (const auto &track : tracks_) {
        track->SetScale(xScale, yScale);
        // Worked out from the stored unscaled offset, not the track's present place, so rounding
        // does not add up: an offset of 5 becomes 2 at half scale and 5 again at full scale.
        track->MoveTo(position_ + ScaledOffset(track->GetOffset(), xScale, yScale));
    }
    XAnimation::SetScale(xScale, yScale);
}

// Rebuilds the stacking from the front down: with three tracks, 2 goes behind this, 1 behind 2, 0
// behind 1, and finally this behind 0. A call naming the first track is ignored, as that is the
// neighbour this animation places itself behind.
void XSequenceAnimation::OrderChanged(XAnimation *neighbour) {
    if (tracks_.empty() || neighbour == tracks_.front().get() || layer_ == nullptr) {
        return;
    }
    XAnimation *inFront = this;
    for (auto it = tracks_.rbegin(); it != tracks_.rend(); ++it) {
        layer_->SendBehind(it->get(), inFront);
        inFront = it->get();
    }
    layer_->SendBehind(this, tracks_.front().get());
}
