/*
 * Runs one main media request at a time, with a queue behind it and side requests beside it.
 * PlayMediaSequence starts a request or queues it; OnAnimFinished deletes a finished one and sends
 * its done command, and the timer starts the next through ServeMediaQueue. currentMedia_ marks the
 * pane as busy throughout, also between StopMedia and the end that follows. BuildIslandAnimations
 * has to run first, as the sequences drive the animation made there. MaybeAwardClue plays its
 * award through the same queue and records the clue in the child's store.
 */
#include "game/FarwindPane.h"

#include "framework/core/Random.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XSequence.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XAnimSet.h"
#include "game/FFarwindApp.h"
#include "game/FWAmbientAnimMgr.h"
#include "game/FWAnim.h"
#include "game/FWClueCounter.h"
#include "game/FWSequenceAnimation.h"
#include "game/FWSharedIds.h"
#include "game/TMediaGroup.h"
#include "game/TMediaHost.h"
#include "game/TMediaSequence.h"
#include "game/TRepeatTrackerMap.h"
#include "game/TSeqAnimMediaPlayer.h"
#include "game/TSoundMediaPlayer.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/Messages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSidePollMs = 200;
constexpr int32_t kSideTrackCount = 2;
// Trackers in this mode repeat no item until every item was chosen.
constexpr int32_t kNoRepeatMode = 1;
constexpr int32_t kAwardChance = 300; // in 1000
constexpr int32_t kMaxInARow = 2;

// Shared by all panes, so the runs carry over from one activity to the next.
int32_t gAwardsInARow = 0;
int32_t gSkipsInARow = 0;

// The first eight characters of a stored clue status; a short one reads its missing characters
// as 'U' (neither open nor found).
std::string ClueStatus(const XString &stored) {
    // For example, "FN" becomes "FNUUUUUU", so callers can index all eight places.
    std::string status(stored.CStr(), std::min<size_t>(stored.GetLength(), 8));
    status.resize(FarwindPane::kClueCount, 'U');
    return status;
}

// The current child's store; none without a signed-in child (the game then reads the defaults
// and writes nothing).
XPrefs *CurrentUserPrefs() {
    XKidTracker *tracker = GetKidTracker();
    return tracker != nullptr && tracker->HasCurrentUser() != 0 ? &GetUserPrefs() : nullptr;
}

} // namespace

// ---- Callbacks ------------------------------------------------------------------------------

void FWAnimTimer::Fire() {
    pane_->ServeMediaQueue();
}

uint32_t FWAnimTimer::GetMsUntilDue(uint32_t now) {
    if (pane_->GetQueuedCount() == 0 || pane_->GetCurrentMedia() != nullptr) {
        return UINT32_MAX;
    }
    return XTimer::GetMsUntilDue(now);
}

FWOnAnimClickCallback::FWOnAnimClickCallback(FarwindPane *pane) : pane_(pane) {}

void FWOnAnimClickCallback::Execute() {
    if (FarwindPane *pane = pane_.Get()) {
        pane->OnSequenceAnimClick();
    }
}

FWOnAnimCompleteCallback::FWOnAnimCompleteCallback(FarwindPane *pane, int32_t doneCommand)
    : pane_(pane), doneCommand_(doneCommand) {}

void FWOnAnimCompleteCallback::Execute() {
    if (FarwindPane *pane = pane_.Get()) {
        pane->OnMediaDone(doneCommand_);
    }
}

// ---- The pane -------------------------------------------------------------------------------

FarwindPane::FarwindPane(XPane *parent, const XRect &bounds)
    : CTextLayerPane(parent, bounds, fw::kDefaultFont),
      queueTimer_(std::make_unique<FWAnimTimer>(this)) {}

// The requests go before the animations their players drive, so no player outlives its
// animation. No done command is sent.
FarwindPane::~FarwindPane() {
    // By default members are destroyed in reverse order of declaration, which would delete
    // sequenceAnimation_ before currentMedia_ and sideMedia_.
    currentMedia_.reset();
    sideMedia_.clear();
    requestQueue_.clear();
    queueTimer_.reset();
    ambientManager_.reset();
    sequenceAnimation_.reset();
    clueCounter_.reset();
    repeatTrackers_.reset();
    clueFlash_.reset();
}

void FarwindPane::BuildPane(const XModuleLayers &) {}

void FarwindPane::OnMediaDone(int32_t) {}
void FarwindPane::OnMediaMarker(int32_t) {}
void FarwindPane::OnSequenceAnimClick() {}

// Calls OnMediaDone directly, so the handler runs inside the caller and may start new media;
// callers therefore do this last.
void FarwindPane::SendDone(int32_t doneCommand) {
    if (doneCommand != kNoDoneCommand) {
        OnMediaDone(doneCommand);
    }
}

void FarwindPane::BuildIslandAnimations(XAnimationLayer *layer) {
    animationLayer_ = layer;
    sequenceAnimation_ = std::make_unique<FWSequenceAnimation>(layer, this);
    clueFlash_ = std::make_unique<ClueCounterAnim>(layer);
    clueFlash_->SetOrder(kFlashOrder);
    repeatTrackers_ = std::make_unique<TRepeatTrackerMap>();
    repeatTrackers_->SetMode(kNoRepeatMode);
    if (clueCounterLook_ != nullptr) {
        // Without a signed-in child the counter starts with none found of eight.
        XPrefs *prefs = CurrentUserPrefs();
        const int32_t total =
            prefs != nullptr
                ? prefs->GetShortPref(kMysterySection, kTotalCluesKey, kClueCount, 0, kClueCount)
                : kClueCount;
        const std::string status = ClueStatus(
            prefs != nullptr ? prefs->GetStringPref(kMysterySection, kClueStatusKey, kNoClueStatus)
                             : XString(kNoClueStatus));
        // A status of "FFNUUUUU" gives 2 found.
        const auto found = static_cast<int32_t>(std::count(status.begin(), status.end(), 'F'));
        clueCounter_ = std::make_unique<FWClueCounter>(layer, *clueCounterLook_, found, total);
    }
    ambientManager_ = std::make_unique<FWAmbientAnimMgr>(this);
    if (platform::Host *host = platform::GetHost()) {
        host->ReleaseCapture();
    }
}

// ---- Media ----------------------------------------------------------------------------------

std::unique_ptr<XAnimSet> FarwindPane::PreloadSpriteSet(int32_t id) {
    // Looked up first, so that a missing set costs no exception; one that fails to read with a
    // CException gives null as well.
    if (FindResourceInChain(kSpriteSetType, id) == 0) {
        return nullptr;
    }
    try {
        auto set = std::make_unique<XAnimSet>(kSpriteSetType, id);
        set->Lock(1);
        set->Unlock();
        set->FreeSetData();
        return set;
    } catch (const CException &) {
        return nullptr;
    }
}

void FarwindPane::PlayMediaSequence(int32_t sequenceId, int32_t doneCommand, int32_t quiet,
                                    XAnimation *animation, int32_t order) {
    // The entry keeps the caller's animation as a bare pointer, so that animation must stay alive
    // until the request has ended or been dropped.
    if (currentMedia_) {
        requestQueue_.push_back({sequenceId, doneCommand, quiet, animation, order});
        return;
    }
    // A missing sequence counts as ended: its command is sent before this call returns, so a
    // caller must be ready for OnMediaDone to run within it.
    if (FindResourceInChain(kMediaSequenceType, sequenceId) == 0) {
        SendDone(doneCommand);
        return;
    }
    try {
        auto anim = std::make_unique<FWAnim>(this, sequenceId, doneCommand, quiet);
        TMediaHost host;
        // The pane's animation goes in first and so is host animation 0; the caller's, if given,
        // is 1. Each is paired with a flag of 0, as neither is handed over to the host.
        host.AddAnimation(sequenceAnimation_.get());
        host.AddOwnedFlag(0);
        if (animation != nullptr) {
            host.AddAnimation(animation);
            host.AddOwnedFlag(0);
        }
        host.trackerMap = repeatTrackers_.get();
        host.useTrackers = 1;
        host.order = order;
        std::unique_ptr<TMediaSequence> sequence = ReadMediaSequence(sequenceId, 0, &host);
        // Set before Play, so that a request made while Play runs is queued. A CException from
        // reading or from Play clears it again and ends the request with its command.
        currentMedia_ = std::move(anim);
        currentMedia_->Play(std::move(sequence));
    } catch (const CException &) {
        currentMedia_.reset();
        SendDone(doneCommand);
    }
}

void FarwindPane::ServeMediaQueue() {
    if (currentMedia_ || requestQueue_.empty()) {
        return;
    }
    // Copied, since pop_front destroys the entry. It leaves the queue before it plays, so a
    // request that cannot start is not tried again; the one behind it waits for a later timer
    // tick.
    const FWMediaRequest request = requestQueue_.front();
    requestQueue_.pop_front();
    PlayMediaSequence(request.sequenceId, request.doneCommand, request.quiet, request.animation,
                      request.order);
}

void FarwindPane::PlaySideAnimation(int32_t animId, int32_t doneCommand, int32_t quiet,
                                    int32_t order) {
    if (FindResourceInChain(kSequenceType, animId) == 0 || animationLayer_ == nullptr) {
        // A missing animation still ends: a flow waiting for its done command goes on, after
        // the caller has finished its own steps.
        if (doneCommand != kNoDoneCommand) {
            (new FWOnAnimCompleteCallback(this, doneCommand))->Post();
        }
        return;
    }
    try {
        auto player =
            std::make_unique<TSeqAnimMediaPlayer>(animationLayer_, kSideTrackCount, false, 0);
        player->AddSequenceId(animId);
        player->SetOrder(order);
        PlaySide(std::move(player), doneCommand, quiet);
    } catch (const CException &) {
        SendDone(doneCommand);
    }
}

void FarwindPane::PlaySideSound(int32_t soundId, int32_t doneCommand, int32_t quiet) {
    if (FindResourceInChain(kImaSoundType, soundId) == 0) {
        return;
    }
    try {
        PlaySide(std::make_unique<TSoundMediaPlayer>(soundId, kSidePollMs), doneCommand, quiet);
    } catch (const CException &) {
        SendDone(doneCommand);
    }
}

void FarwindPane::PlaySide(std::unique_ptr<TMediaPlayer> player, int32_t doneCommand,
                           int32_t quiet) {
    auto group = std::make_unique<TMediaGroup>();
    // release() passes the player to the group, and below the group to the sequence, so the FWAnim
    // ends up with the whole chain.
    group->AppendPlayer(player.release());
    auto sequence = std::make_unique<TMediaSequence>(0);
    sequence->AddGroup(group.release());
    // Listed only once it plays: a side request that failed to start is no request.
    auto anim = std::make_unique<FWAnim>(this, -1, doneCommand, quiet);
    // A CException here leaves for PlaySideAnimation or PlaySideSound, whose handler sends the
    // done command.
    anim->Play(std::move(sequence));
    sideMedia_.push_back(std::move(anim));
}

void FarwindPane::OnAnimFinished(int32_t doneCommand, FWAnim *anim, int32_t aborted) {
    // Worked out first, since anim is deleted below. Only a stopped and quiet request keeps its
    // command back: aborted 1 with quiet 1 sends nothing, while aborted 0 with quiet 1 sends it.
    const bool suppress = aborted != 0 && anim != nullptr && anim->IsQuiet() == 1;
    if (anim != nullptr && anim == currentMedia_.get()) {
        if (sequenceAnimation_) {
            sequenceAnimation_->SetStopPending(false);
        }
        currentMedia_.reset();
    } else {
        // Side requests are matched by address. With a null anim nothing is removed, yet the
        // command is still sent.
        const auto it = std::find_if(sideMedia_.begin(), sideMedia_.end(),
                                     [anim](const auto &side) { return side.get() == anim; });
        if (it != sideMedia_.end()) {
            sideMedia_.erase(it);
        }
    }
    // After the main request currentMedia_ is already null here, so a sequence that OnMediaDone
    // asks for starts at once instead of queueing.
    if (!suppress) {
        SendDone(doneCommand);
    }
}

void FarwindPane::StopMedia(int32_t flag) {
    if (clueFlash_) {
        clueFlash_->RunToEnd();
    }
    // The ambient clock starts over only when ambient play is not paused; ending a pause is left
    // to ResumeAmbient.
    if (ambientPaused_ == 0 && ambientManager_) {
        ambientManager_->RestartClock();
    }
    if (currentMedia_) {
        // currentMedia_ stays set until OnAnimFinished, so new requests queue meanwhile. That call
        // also clears the stop-pending flag set here, during which the sequence animation does not
        // take presses.
        currentMedia_->Stop();
        if (sequenceAnimation_) {
            sequenceAnimation_->SetStopPending(true);
        }
    }
    // The queue is emptied first and the commands are posted, so their handlers run after
    // StopMedia and what they request is not dropped with the old entries. Quiet requests go
    // without a command.
    std::deque<FWMediaRequest> dropped;
    dropped.swap(requestQueue_);
    for (const FWMediaRequest &request : dropped) {
        if (request.doneCommand != kNoDoneCommand && request.quiet == 0) {
            (new FWOnAnimCompleteCallback(this, request.doneCommand))->Post();
        }
    }
    if (flag == 1) {
        // The loop relies on Stop not ending a request on the spot, since OnAnimFinished erases
        // from sideMedia_.
        for (const auto &side : sideMedia_) {
            side->Stop();
        }
    }
}

bool FarwindPane::IsPlayingMedia(int32_t flag) const {
    // Waiting requests do not count: between the end of one and the next timer tick this can be
    // false with a queue still to serve.
    return currentMedia_ != nullptr || (flag == 1 && !sideMedia_.empty());
}

void FarwindPane::ShowSequenceAnimation(bool show) {
    if (sequenceAnimation_) {
        sequenceAnimation_->SetVisible(show);
    }
}

// Every track back to the current sequence's first frame.
void FarwindPane::RewindSequenceAnimation() {
    if (sequenceAnimation_) {
        sequenceAnimation_->GoToFrame(0);
    }
}

// ---- Ambient animations ---------------------------------------------------------------------

void FarwindPane::PauseAmbient() {
    // This flag keeps StopMedia from restarting the ambient clock during the pause.
    ambientPaused_ = 1;
    if (ambientManager_) {
        ambientManager_->Suspend();
    }
    for (const auto &side : sideMedia_) {
        side->Stop();
    }
}

void FarwindPane::ResumeAmbient() {
    ambientPaused_ = 0;
    if (ambientManager_) {
        ambientManager_->Resume();
    }
}

void FarwindPane::StartAmbientAnims(std::span<const int32_t> animIds) {
    for (int32_t id : animIds) {
        AddAmbientAnim(id, fw::kAmbientAnimKind, fw::kAmbientOrder);
    }
}

void FarwindPane::AddAmbientAnim(int32_t id, int32_t kind, int32_t order) {
    // Before BuildIslandAnimations there is no manager and the entry is lost, so lists are
    // registered after it.
    if (ambientManager_) {
        ambientManager_->AddEntry(id, kind, order);
    }
}

void FarwindPane::SetAmbientInterval(int32_t shortestMs, int32_t longestMs) {
    if (ambientManager_) {
        ambientManager_->SetInterval(shortestMs, longestMs);
    }
}

// ---- Clues ----------------------------------------------------------------------------------

void FarwindPane::ResetAwardCounters() {
    gAwardsInARow = 0;
    gSkipsInARow = 0;
}

int32_t FarwindPane::GetAwardsInARow() {
    return gAwardsInARow;
}

int32_t FarwindPane::GetSkipsInARow() {
    return gSkipsInARow;
}

void FarwindPane::MaybeAwardClue(int32_t doneCommand, int32_t quiet) {
    const int32_t draw = Random(1000);
    // With two awards in a row the draw cannot win; after two skips in a row the award is tried
    // whatever the draw. A draw of 100 after two awards therefore skips, and a draw of 900 after
    // two skips tries. Each branch zeroes the other's count, so both limits never hold together.
    const bool tryAward =
        (draw < kAwardChance && gAwardsInARow < kMaxInARow) || gSkipsInARow >= kMaxInARow;
    if (!tryAward) {
        gAwardsInARow = 0;
        ++gSkipsInARow;
        SendDone(doneCommand);
        return;
    }
    // Cleared even if no clue turns out to be open, so an attempt that finds nothing still ends
    // the run of skips.
    gSkipsInARow = 0;
    XPrefs *prefs = CurrentUserPrefs();
    std::string status = ClueStatus(
        prefs != nullptr ? prefs->GetStringPref(kMysterySection, kClueStatusKey, kNoClueStatus)
                         : XString(kNoClueStatus));
    std::vector<int32_t> open;
    int32_t found = 0;
    for (int32_t i = 0; i < kClueCount; ++i) {
        if (status[static_cast<size_t>(i)] == 'N') {
            open.push_back(i);
        } else if (status[static_cast<size_t>(i)] == 'F') {
            ++found;
        }
    }
    if (open.empty()) {
        gAwardsInARow = 0;
        SendDone(doneCommand);
        return;
    }
    // The lowest open place is taken: "FNNUUUUU" becomes "FFNUUUUU". prefs is not null here,
    // because without a store the status is all 'U', open is empty and the method has returned
    // above.
    status[static_cast<size_t>(open.front())] = 'F';
    prefs->SetStringPref(kMysterySection, kClueStatusKey, XString(status.c_str()));
    if (clueCounter_) {
        clueCounter_->AddClue();
    }
    ++gAwardsInARow;

    const int32_t base = clueCounterLook_ != nullptr ? clueCounterLook_->awardSequences : 0;
    // Both counts are from before this award: found 0 means the first clue (14), one open place
    // the last (33), anything else 15. If both hold, the first wins. For "FNNUUUUU" found is 1 and
    // open holds 2, giving 15.
    const int32_t offset = found == 0 ? 14 : (open.size() == 1 ? 33 : 15);
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AddNewClue();
    }
    // The command goes with the second sequence only, so it is not sent between the two. The
    // second queues behind the first; if the first is missing and nothing else plays, it starts
    // right away.
    PlayMediaSequence(base + offset, kNoDoneCommand, 0, nullptr, kUsualOrder);
    PlayMediaSequence(kClueAwardSequence, doneCommand, quiet, nullptr, kUsualOrder);
    if (clueFlash_ && clueCounterLook_ != nullptr) {
        clueFlash_->Flash(*clueCounterLook_);
    }
}

void FarwindPane::SetClueCounts(int32_t total, int32_t found) {
    if (clueCounter_) {
        clueCounter_->SetCounts(total, found);
    }
}

// ---- Input ----------------------------------------------------------------------------------

void FarwindPane::FlushInput(int32_t flag) {
    if (flag == 0) {
        return;
    }
    if (platform::Host *host = platform::GetHost()) {
        // The first range covers moves and the left, right and middle buttons, the second key
        // presses, releases and characters.
        host->RemoveMessages(platform::WM_MOUSEMOVE, platform::WM_MBUTTONDBLCLK);
        host->RemoveMessages(platform::WM_KEYDOWN, platform::WM_KEYLAST);
        host->IgnoreEarlyClicks();
    }
}
