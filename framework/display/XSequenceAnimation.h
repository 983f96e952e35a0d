#pragma once
// XSequenceAnimation: plays sequences (XSequence) on an animation layer.
//
// It owns a row of track animations (ZTrackAnimation, one sprite each) that stand in its layer
// just in front of it, higher tracks in front of lower ones, and a queue of sequences played one
// after another. Each step plays the frames the clock has reached: the changed cells are applied
// to their tracks, the frames' cues go to Notify in frame order, and the frames' sound ids start
// on two channel sounds of its own. A sequence at its end waits while a sound it started still
// plays (still running, but asking for no step: the end of a sound makes it due again); then it
// is dropped (-10, sent while it is still the current sequence) or, when it loops, started over
// (-11). A step that finds the queue empty sends -1 and idles.
//
// EndSequence (and deactivation) plays every queued sequence to its end at once: loops are
// ignored, sounds stopped, and no cue is lost.
//
// The tracks are detached from the layer: the layer neither owns them nor finds them in its hit
// test; the sequence animation answers for them and forwards its position, order, visibility,
// scale and layer to them. At most 48 tracks are driven, and the row never grows beyond that:
// the tracks of a sequence beyond the 48th are ignored.

#include "framework/display/XSequence.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSoundEndNotice.h"

#include <deque>
#include <memory>
#include <vector>

// One track of a sequence animation: a sprite and the offset of its last cell, unscaled.
class ZTrackAnimation : public XSpriteAnimation {
public:
    explicit ZTrackAnimation(XAnimationLayer *layer = nullptr) : XSpriteAnimation(layer) {}
    ~ZTrackAnimation() override;

    const XPoint &GetOffset() const { return offset_; }
    void SetOffset(const XPoint &offset) { offset_ = offset; }

private:
    XPoint offset_;
};

class XSequenceAnimation : public XAnimation {
public:
    static constexpr int32_t kMaxTracks = 48;
    static constexpr int32_t kMaxCues = 32;

    XSequenceAnimation(XAnimationLayer *layer, int32_t trackCount);
    ~XSequenceAnimation() override;

    void Step() override;
    // When active: scheduled now (-2), and the next step starts the clock afresh.
    void Start() override;
    // Stops both sounds; the queue stays.
    void Stop() override;
    // Becoming active starts a queued sequence; becoming inactive ends every sequence first.
    void SetActive(bool active) override;
    void Invalidate(bool redraw) override;
    void SetVisible(bool visible) override;
    void SetScale(const XFixed &xScale, const XFixed &yScale) override;
    void OffsetBy(int32_t dx, int32_t dy) override;
    void SetOrder(int32_t order) override;
    bool HitTest(const XPoint &point) override;
    void SetLayer(XAnimationLayer *layer, bool attached) override;
    void OrderChanged(XAnimation *neighbour) override;

    // Plays every queued sequence to its end and drops it; then idle (-4).
    virtual void EndSequence();
    virtual bool IsRunning() const { return nextTime_ != kNotScheduled || IsWaitingForSound(); }
    // At the end of a sequence, waiting unscheduled for its sounds to end.
    bool IsWaitingForSound() const { return soundEnd_.IsArmed(); }
    virtual bool IsFinished() const { return nextTime_ == kNotScheduled && queue_.empty(); }
    virtual void GetTracksBounds(XRect &bounds) const;
    // The first track hit at the point, or -1.
    virtual int32_t TrackAt(const XPoint &point);
    // Queues the sequence (the animation owns it from now on), preloading it when asked. It
    // does not start the animation.
    virtual void PlaySequence(XSequence *sequence, bool preload);
    // Queues the resource's sequence; a missing resource fails and nothing is queued.
    void PlaySequence(uint32_t type, int32_t id, bool preload);
    virtual XSequence *CurrentSequence() const;
    // Drops every queued sequence unless the animation is running.
    virtual void ClearQueueIfIdle();
    // 1..48 tracks; ignored while a sequence is queued.
    virtual void SetTrackCount(int32_t count);
    // Plays what is due by `now` (kNotScheduled: everything, to the end of the queue).
    virtual void UpdateFrame(int32_t now);
    // Shows a frame of the current sequence at once, without cues or sounds.
    virtual void GoToFrame(int32_t frame);
    virtual void ApplyCell(int32_t track, const XSequenceCell &cell);

    int32_t GetTrackCount() const { return static_cast<int32_t>(tracks_.size()); }
    ZTrackAnimation *GetTrack(int32_t index) const;
    int32_t GetQueueLength() const { return static_cast<int32_t>(queue_.size()); }
    XChannelSound &GetSound1() { return sound1_; }
    XChannelSound &GetSound2() { return sound2_; }

private:
    void AddTracks(int32_t count);
    void RemoveTracks(int32_t count);
    // Applies the first `count` cells that are marked changed to their tracks.
    void ApplyChangedCells(const XSequenceCell *cells, int32_t count);
    // A track's offset under the scales: the integer part of each product, as 16-bit values.
    static XPoint ScaledOffset(const XPoint &offset, const XFixed &xScale, const XFixed &yScale);

    std::vector<std::unique_ptr<ZTrackAnimation>> tracks_;
    std::deque<std::unique_ptr<XSequence>> queue_;
    XChannelSound sound1_;
    XChannelSound sound2_;
    int32_t restart_ = 1;
    // Armed while the sequence waits at its end; a sound's end makes it due to look again.
    XSoundEndNotice soundEnd_;
    // When the step that began the wait would have looked again.
    int32_t soundEndTime_ = kNotScheduled;
};
