#pragma once
// FarwindPane: the base of the island's pane and of every activity pane. Beside the text
// engine's pane it keeps what all these screens share:
//
// - media requests: one 'MSR ' sequence plays at a time (the current request); further requests
//   wait in a queue, served every 50 ms, and each may name a done command that OnMediaDone
//   receives when its request ends ('none': no command);
// - side media: single sounds ('IMA ') and 'ANIM' animations that play beside the current
//   request, the ambient ones among them;
// - ambient animations (FWAmbientAnimMgr): every 45 to 60 s, while nothing plays and the child
//   does not drag, one entry of the pane's list plays, never the same twice in a row; after five
//   minutes without a StopMedia they cease;
// - the pane's sequence animation, which every sequence it plays may drive and which reports
//   clicks (OnSequenceAnimClick);
// - in the problem activities and Clue Central, the clue counter and, after a solved problem,
//   the clue award with its flashing mark;
// - FlushInput, which drops queued presses and keys.
//
// Every end of media reaches the pane through the posted-callback queue, never from inside the
// media engine's own call, and a pane that dies first hears nothing of it: the pane is a safe
// pointer target. Done commands are not sent when the pane is destroyed.

#include "framework/core/FourCharCode.h"
#include "framework/core/MSafePtrTarget.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XTimer.h"
#include "text/CTextLayerPane.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

class ClueCounterAnim;
class FWAmbientAnimMgr;
class FWAnim;
class FWClueCounter;
struct FWClueCounterLook;
class FWSequenceAnimation;
class TMediaPlayer;
struct XModuleLayers;
class TRepeatTrackerMap;
class XAnimSet;
class XAnimation;
class XAnimationLayer;
class FarwindPane;

// The done command that means none.
inline constexpr int32_t kNoDoneCommand = static_cast<int32_t>(MakeFourCharCode("none"));

// A media request that waits for the current one to end.
struct FWMediaRequest {
    int32_t sequenceId = 0;
    int32_t doneCommand = kNoDoneCommand;
    int32_t quiet = 0;
    XAnimation *animation = nullptr; // not owned
    int32_t order = 0;
};

// Serves the pane's request queue every 50 ms.
class FWAnimTimer : public XTimer {
public:
    static constexpr int32_t kPeriodMs = 50;
    explicit FWAnimTimer(FarwindPane *pane) : XTimer(kPeriodMs), pane_(pane) {}
    void Fire() override;
    // An empty queue has nothing to serve, nor has a queue waiting behind the current request
    // (whose end comes from the loop's own work): the loop need not wake for it.
    uint32_t GetMsUntilDue(uint32_t now) override;

private:
    FarwindPane *pane_;
};

// Posted when the pane's sequence animation was clicked; nothing when the pane is gone.
class FWOnAnimClickCallback : public XPostedCallback {
public:
    explicit FWOnAnimClickCallback(FarwindPane *pane);
    void Execute() override;

private:
    XSafePtr<FarwindPane> pane_;
};

// Posts a queued request's done command; nothing when the pane is gone.
class FWOnAnimCompleteCallback : public XPostedCallback {
public:
    FWOnAnimCompleteCallback(FarwindPane *pane, int32_t doneCommand);
    void Execute() override;

private:
    XSafePtr<FarwindPane> pane_;
    int32_t doneCommand_;
};

class FarwindPane : public CTextLayerPane, public MSafePtrTarget {
public:
    static constexpr int32_t kIslandModule = 20000;
    // The clue counter's settings in the current child's store, section "Current Mystery
    // Selection".
    static constexpr uint32_t kMysterySection = 3200;
    static constexpr uint32_t kClueStatusKey = 3203; // "ClueStatus"
    static constexpr uint32_t kTotalCluesKey = 3208; // "Total clue number"
    static constexpr const char *kNoClueStatus = "UUUUUUUU";
    static constexpr int32_t kClueCount = 8;
    // The sequence played after every award, behind the award's own.
    static constexpr int32_t kClueAwardSequence = 821005;
    static constexpr int32_t kUsualOrder = 10000;
    static constexpr int32_t kFlashOrder = 2147483645;

    FarwindPane(XPane *parent, const XRect &bounds);
    ~FarwindPane() override;

    // Builds the pane on its module's layers once they exist; the module calls it from its
    // Initialize. Each pane passes them on to its own building operation; empty here.
    virtual void BuildPane(const XModuleLayers &layers);

    // Hooks of the derived panes, empty here.
    virtual void OnMediaDone(int32_t doneCommand);
    virtual void OnMediaMarker(int32_t marker);
    virtual void OnSequenceAnimClick();
    // Ends a media request: the current one or a side one (deleted here), then its done
    // command unless it is 'none' or the request was stopped and quiet.
    virtual void OnAnimFinished(int32_t doneCommand, FWAnim *anim, int32_t aborted);

    // Once the derived pane's layers exist: the sequence animation, the clue mark, the repeat
    // trackers, the clue counter (only with a look: the island has none), the ambient manager;
    // releases the mouse.
    void BuildIslandAnimations(XAnimationLayer *layer);
    // How the clue counter and its award look here, as the activity's module says; set before
    // BuildIslandAnimations. The look must outlive the pane.
    void SetClueCounterLook(const FWClueCounterLook *look) { clueCounterLook_ = look; }

    // Media. Each request names its done command ('none' for none); `quiet` set keeps a stopped
    // request's command back.
    void PlayMediaSequence(int32_t sequenceId, int32_t doneCommand, int32_t quiet,
                           XAnimation *animation, int32_t order);
    void PlaySideAnimation(int32_t animId, int32_t doneCommand, int32_t quiet, int32_t order);
    void PlaySideSound(int32_t soundId, int32_t doneCommand, int32_t quiet);
    // Stops the current request (its end comes later), posts the waiting requests' done
    // commands and drops them; with flag 1 the side media stop too.
    void StopMedia(int32_t flag);
    bool IsPlayingMedia(int32_t flag) const;
    // From the queue timer: starts the oldest waiting request when none is current.
    void ServeMediaQueue();
    void ShowSequenceAnimation(bool show);
    void RewindSequenceAnimation();

    // Ambient animations. StartAmbientAnims registers a screen's list: each an 'ANIM' drawn
    // above everything else. AddAmbientAnim takes any entry: kind 0 a sound, 1 an 'ANIM' at the
    // drawing order. PauseAmbient stops them (and the side media) until ResumeAmbient.
    void StartAmbientAnims(std::span<const int32_t> animIds);
    void PauseAmbient();
    void ResumeAmbient();
    void AddAmbientAnim(int32_t id, int32_t kind, int32_t order);
    void SetAmbientInterval(int32_t shortestMs, int32_t longestMs);

    // After a solved problem: perhaps a clue, with its media; the done command follows.
    void MaybeAwardClue(int32_t doneCommand, int32_t quiet);
    // Clue Central's counter for its mystery (both names are in use).
    void SetClueCounts(int32_t total, int32_t found);
    void SetClueCounter(int32_t total, int32_t found) { SetClueCounts(total, found); }

    // Non-zero: drops queued mouse and key messages and stamps the click barrier.
    void FlushInput(int32_t flag);

    XAnimationLayer *GetAnimationLayer() const { return animationLayer_; }
    FWAnim *GetCurrentMedia() const { return currentMedia_.get(); }
    int32_t GetQueuedCount() const { return static_cast<int32_t>(requestQueue_.size()); }
    int32_t GetSideMediaCount() const { return static_cast<int32_t>(sideMedia_.size()); }
    FWAnim *GetSideMedia(int32_t index) const { return sideMedia_.at(index).get(); }
    FWSequenceAnimation *GetSequenceAnimation() const { return sequenceAnimation_.get(); }
    FWClueCounter *GetClueCounter() const { return clueCounter_.get(); }
    ClueCounterAnim *GetClueFlash() const { return clueFlash_.get(); }
    FWAmbientAnimMgr *GetAmbientManager() const { return ambientManager_.get(); }

    // The sprite set 'IMG#' `id` read ahead of its use; its sprites stay loaded while the set
    // lives. Null when the chain has none or it is damaged, which only costs the preloading.
    static std::unique_ptr<XAnimSet> PreloadSpriteSet(int32_t id);

    // The two award counters every pane shares, for tests.
    static void ResetAwardCounters();
    static int32_t GetAwardsInARow();
    static int32_t GetSkipsInARow();

private:
    void SendDone(int32_t doneCommand);
    // Plays the player alone as a side request (in a group and sequence of its own).
    void PlaySide(std::unique_ptr<TMediaPlayer> player, int32_t doneCommand, int32_t quiet);

    std::vector<std::unique_ptr<FWAnim>> sideMedia_;
    std::deque<FWMediaRequest> requestQueue_;
    std::unique_ptr<FWAnim> currentMedia_;
    std::unique_ptr<FWSequenceAnimation> sequenceAnimation_;
    std::unique_ptr<FWClueCounter> clueCounter_;
    std::unique_ptr<FWAnimTimer> queueTimer_;
    XAnimationLayer *animationLayer_ = nullptr;
    std::unique_ptr<FWAmbientAnimMgr> ambientManager_;
    std::unique_ptr<TRepeatTrackerMap> repeatTrackers_;
    int32_t ambientPaused_ = 0;
    std::unique_ptr<ClueCounterAnim> clueFlash_;
    const FWClueCounterLook *clueCounterLook_ = nullptr;
};
