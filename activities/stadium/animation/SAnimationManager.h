#pragma once
// SAnimationManager: the bookkeeper of a batch of Stadium animations started together (the
// scripted actors of the changed cells and the fades of cell pictures).
//
// The pane adds the batch's animations (AddClassic, AddFader), then says the batch is complete
// (AllAdded). Each animation's notification marks it ended (SManagedAnimation); once all have
// ended and the batch is complete the manager posts itself 11111113, and when that runs it
// empties the batch and calls its owner: OnAnimationsCancelled first when an animation was cut
// short, then OnAnimationsDone. The end is never reported inside AllAdded or a notification,
// always on a later turn of the posted-callback queue. Command 11111114 cuts every animation of
// the batch short, in position order.
//
// Each batch ends once: the posted end carries the batch's serial number and is dropped when
// that batch has already ended, so a notification that arrives after the end was posted never
// calls the owner a second time.
//
// The manager holds plain pointers: an animation destroyed in a batch leaves it as ended, and a
// manager destroyed before its animations takes them out of its batch first.

#include "activities/stadium/animation/MAnimationBatch.h"
#include "framework/core/MSafePtrTarget.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XHandleArray.h"
#include "framework/core/XPtrArray.h"

#include <cstdint>

class MStadiumAnimationPane;
class SManagedAnimation;
class SManagedClassicAnimation;
class SManagedPixcelAnimation;
class XAnimationLayer;

class SAnimationManager : public XCmdTarget, public MSafePtrTarget, public MAnimationBatch {
public:
    static constexpr int32_t kBatchEnded = 11111113;
    static constexpr int32_t kCancelBatch = 11111114;
    static constexpr int32_t kFadeMs = 1000;
    // AddFader's directions; any other starts no fade.
    static constexpr int32_t kFadeIn = 0;
    static constexpr int32_t kFadeOut = 1;

    SAnimationManager(XAnimationLayer *layer, MStadiumAnimationPane *owner);
    ~SAnimationManager() override;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    // Enrols the fade and starts it: direction 0 dissolves the picture in from the plain fill,
    // 1 dissolves it out, both over a second; any other direction starts nothing, so the fade
    // holds the batch until it is cancelled.
    virtual void AddFader(SManagedPixcelAnimation *fader, int32_t direction);
    // Enrols the actor and makes it active, which starts its program. An actor without a
    // program would never end: it counts as ended at once.
    virtual void AddClassic(SManagedClassicAnimation *actor);
    virtual void AllAdded();
    void AnimationDone(int32_t index) override;
    void MarkCancelled() override;
    void Withdraw(int32_t index) override;

    int32_t GetCount() const { return count_; }
    bool IsAllAdded() const { return allAdded_ != 0; }
    bool IsAllDone() const { return allDone_ != 0; }
    bool IsCancelled() const { return cancelled_ != 0; }
    uint32_t GetSerial() const { return serial_; }
    XAnimationLayer *GetLayer() const { return layer_; }

private:
    void Enrol(SManagedAnimation *animation);
    void PostBatchEnded();
    void EndBatch();
    void CancelAll();

    XAnimationLayer *layer_;
    MStadiumAnimationPane *owner_;
    int32_t count_ = 0;
    XPtrArray<SManagedAnimation> animations_;
    XHandleArray<int32_t> done_;
    int32_t allAdded_ = 0;
    int32_t allDone_ = 0;
    int32_t cancelled_ = 0;
    // Counts the batches that have ended; the current batch is the one of this number.
    uint32_t serial_ = 0;
};
