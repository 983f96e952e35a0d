#pragma once
// AnimSync: moves a group of animations together in timed steps, each by its own factor of the
// step, and tells its listeners 'DONE' when the steps are over. Steps the timer missed are made
// up at the next firing, so a slow poll never shortens the way travelled; Finish moves the rest
// of the way at once.
//
// A sync made with deleteWhenDone set belongs to itself: it is made with new, nobody else owns
// it, and it is deleted as its Finish ends (from its timer or a call), after its listeners have
// heard 'DONE'. A listener that finishes it again meanwhile changes nothing; one that deletes it
// ends the Finish there. Deleting it before it is done is allowed.

#include "framework/core/XTimer.h"
#include "framework/core/ZBaseBroadcaster.h"

#include <cstdint>
#include <memory>
#include <vector>

class XAnimation;

class AnimSync : public XTimer, public XMsgBroadcaster<long> {
public:
    static constexpr long kDoneMessage = 0x444F4E45; // 'DONE'

    // The timer starts suspended. Without `deleteWhenDone` the maker owns it.
    AnimSync(int32_t periodMs, int32_t deleteWhenDone);
    ~AnimSync() override;

    void AddAnimation(XAnimation *animation, int16_t xFactor, int16_t yFactor);
    // Refused (0) unless suspended.
    int32_t Start(int16_t stepX, int16_t stepY, int16_t steps);
    void Resume() override;
    void Fire() override;
    // Suspends, moves the rest of the way, broadcasts 'DONE'; then deletes the sync when it
    // belongs to itself.
    void Finish();
    void Suspend() override { XTimer::Suspend(); }

    int16_t GetRemainingSteps() const { return remaining_; }

private:
    struct Entry {
        XAnimation *animation;
        int16_t xFactor;
        int16_t yFactor;
    };
    void MoveAll(int32_t steps);

    int32_t deleteWhenDone_;
    int16_t stepX_ = 0;
    int16_t stepY_ = 0;
    int16_t remaining_ = 0;
    uint32_t lastStep_ = 0;
    std::vector<Entry> entries_;
    // While a Finish runs: its flag that the sync was deleted under it.
    bool *finishing_ = nullptr;
    // The sync itself while it belongs to itself; set last in the constructor.
    std::unique_ptr<AnimSync> self_;
};
