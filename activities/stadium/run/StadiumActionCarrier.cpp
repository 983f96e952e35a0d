/*
 * Carries out one queue entry at a time and tells the queue whether to go on. CarryOut passes over
 * entries that need a problem when there is none, then picks one of three switches by the range of
 * the code; a code its switch does not list goes to the media lookup. True lets the next entry
 * follow at once, false stops the queue until a continuation comes. Entries hand results to later
 * ones through the model's flags, such as a failed step. SetLayers must come before entries that
 * show a full-screen picture or a flash, since both pointers start as null.
 */
#include "activities/stadium/run/StadiumActionCarrier.h"

#include "activities/stadium/StadiumPaneIds.h"
#include "activities/stadium/animation/SAnimationManager.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/animation/StadiumCellActors.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/model/StadiumModel.h"
#include "activities/stadium/run/MStadiumActionPane.h"
#include "activities/stadium/run/StadiumActionQueue.h"
#include "activities/stadium/run/StadiumRun.h"
#include "activities/stadium/stage/SRectGrid.h"
#include "activities/stadium/stage/StadiumControls.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XWindow.h"
#include "framework/media/ScreenFader.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"
#include "platform/DebugLog.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>

using namespace stadiumids;

namespace {

constexpr int32_t kScreenFadeMs = 250;
constexpr int32_t kFullScreenOrder = 9999;
constexpr int32_t kFreePlayFullScreen = 100001;
constexpr int32_t kProblemFullScreen = 100002;
// The queue's actions in three parts: the run's and the problem's state (0 to 13), what the
// scene shows at once (14 to 25), and what takes time or speaks (26 on).
constexpr int32_t kLastStateAction = 13;
// The two bounds decide which switch sees a code, so a case must stand in the switch of its range.
// A case 20 added to CarryOutShowAction would never be reached, because 20 is not above 25.
constexpr int32_t kLastSceneAction = 25;
// The queue's plain media actions: code and media sequence.
constexpr std::array<std::array<int32_t, 2>, 26> kActionMedia = {{
    {31, 120020}, {32, 103015}, {40, 820011}, {41, 120000}, {42, 120003}, {43, 120004},
    {44, 120033}, {45, 120034}, {46, 120035}, {47, 120036}, {48, 120035}, {49, 120036},
    {50, 120037}, {51, 120041}, {55, 120046}, {56, 120047}, {58, 120042}, {61, 120049},
    {63, 120090}, {64, 821001}, {65, 821002}, {66, 821003}, {67, 821004}, {68, 821005},
    {69, 120800}, {70, 120801},
}};

} // namespace

StadiumActionCarrier::StadiumActionCarrier(MStadiumActionPane &owner, FarwindPane &scene,
                                           const Parts &parts)
    : owner_(owner), scene_(scene), model_(parts.model), queue_(parts.queue),
      controls_(parts.controls), actors_(parts.actors), run_(parts.run), cellGrid_(parts.cellGrid) {
}

// Defined here, where XSpriteAnimation and XBusyCursor are complete types; the header only
// forward-declares them, and the unique_ptr members need the full types to delete what they own.
StadiumActionCarrier::~StadiumActionCarrier() = default;

void StadiumActionCarrier::SetLayers(XAnimationLayer *animation,
                                     SAnimationManager *animationManager) {
    animationLayer_ = animation;
    animationManager_ = animationManager;
}

bool StadiumActionCarrier::NeedsProblem(int32_t code) {
    // If there is no problem after action 1, the list ShowStep queues for a solved problem still
    // runs on: 2, 19 and 52 are passed over, while 3, 71, 6, 9 and 16 are carried out, so the busy
    // cursor still goes away.
    return code == 2 || code == 19 || code == 52 || code == 57 || code == 62;
}

bool StadiumActionCarrier::CarryOut(const SPaneAction &action) {
    if (!model_.Problem().HasProblem() && NeedsProblem(action.code)) {
        // No problem came from the manager: there is nothing to show or say.
        return true;
    }
    if (action.code <= kLastStateAction) {
        return CarryOutStateAction(action);
    }
    if (action.code <= kLastSceneAction) {
        return CarryOutSceneAction(action);
    }
    return CarryOutShowAction(action);
}

bool StadiumActionCarrier::CarryOutStateAction(const SPaneAction &action) {
    switch (action.code) {
    case 0:
        // The flag must surround the call: the pane takes a command although the queue is busy
        // only while it is set, and later presses must not find it still set.
        queue_.SetCommandFromQueue(1);
        scene_.HandleCommand(action.command, &scene_);
        queue_.SetCommandFromQueue(0);
        return true;
    case 1:
        owner_.FetchNextProblem();
        return true;
    case 2:
        owner_.RestoreProblemStart();
        return true;
    case 3:
        owner_.RefreshAll();
        return true;
    case 4:
        owner_.RefreshCells();
        return true;
    case 5:
    case 6:
        model_.Flags().SetSolved(action.code == 5 ? 1 : 0);
        owner_.UpdateControls();
        return true;
    case 7:
        model_.SetFirstProblemEntry(0);
        owner_.UpdateControls();
        return true;
    case 8:
        busyCursor_ = std::make_unique<XBusyCursor>(fw::kWaitCursor);
        return true;
    case 9:
        busyCursor_.reset();
        return true;
    case 10:
        model_.SetEditingEnabled(1);
        return true;
    case 11:
        model_.SaveHistory();
        return true;
    case 12:
        // Steps the current grid in place. A failure is kept in the flag for the show action
        // queued next, which clears it and skips the animation and the count.
        model_.Flags().SetStepFailed(SafeStep(*model_.GetCurrent()) ? 0 : 1);
        return true;
    case 13:
        // Works out the following generation ahead of time in the second grid, so that action 14
        // can bring it in with a swap alone. The stale flag is cleared only after the step
        // succeeded.
        model_.GetNext()->CopyFrom(*model_.GetCurrent());
        if (SafeStep(*model_.GetNext())) {
            model_.Flags().SetNextStale(0);
        }
        return true;
    default:
        return CarryOutMedia(action.code);
    }
}

bool StadiumActionCarrier::CarryOutSceneAction(const SPaneAction &action) {
    switch (action.code) {
    case 14:
        model_.SwapCurrentAndNext();
        return true;
    case 15:
        scene_.PauseAmbient();
        return true;
    case 16:
        scene_.ResumeAmbient();
        return true;
    case 17:
        owner_.DrawCellMarks();
        return true;
    case 18:
        actors_.Show(action.first, model_.GetCurrent());
        return true;
    case 19:
        // Brings back the problem button and the statement that FadeAll hid, which is why 19 is
        // queued after the fade-in 71.
        owner_.RefreshCells();
        if (FWButton *button = controls_.GetControl(kProblemControl)) {
            button->SetVisible(true);
        }
        owner_.ShowProblemText(true);
        owner_.UpdatePalette();
        return true;
    case 20:
        scene_.Invalidate(0);
        return true;
    case 21:
    case 22:
        scene_.ShowSequenceAnimation(action.code == 21);
        return true;
    case 23:
        if (FFarwindApp *app = GetFarwindApp()) {
            app->AllowAdultSwitch(1);
        }
        return true;
    case 24:
    case 25:
        model_.Flags().SetStepping(action.code == 24 ? 1 : 0);
        owner_.UpdateControls();
        return true;
    default:
        return CarryOutMedia(action.code);
    }
}

bool StadiumActionCarrier::CarryOutShowAction(const SPaneAction &action) {
    switch (action.code) {
    case 26:
        ShowFullScreenPicture(model_.InProblemMode() ? kProblemFullScreen : kFreePlayFullScreen,
                              true);
        // No media or animation was started that could report an end, so the posted run command is
        // what continues the queue after the false below.
        owner_.RunQueueLater();
        return false;
    case 27:
    case 33:
        HideFullScreenPicture(action.code == 33);
        owner_.RunQueueLater();
        return false;
    case 28:
        owner_.ResumeRunTimer();
        return true;
    case 30:
        // Set before the call, so that a done command arriving during it already finds the queue
        // waiting for media.
        queue_.SetWaitingForMedia(1);
        scene_.MaybeAwardClue(kQueueMediaDone, 0);
        return false;
    case 35:
        ShowFullScreenPicture(kProblemFullScreen, false);
        owner_.RunQueueLater();
        return false;
    case kShowStepAction:
        if (model_.Flags().IsStepFailed() != 0) {
            // Nothing changed: nothing to show or count.
            model_.Flags().SetStepFailed(0);
            return true;
        }
        run_.ShowStep();
        return false;
    case 37: {
        // The arguments are the cell and the machine: the cell's actor flashes the machine's
        // initial state at that cell's anchor. The queue does not wait for the flash, so several
        // hints queued in a row start together.
        SManagedClassicAnimation *actor = actors_.Get(action.first);
        if (actor != nullptr) {
            actor->SetVisible(true);
            actor->Flash(StateMediaId(InitialStateOf(action.second)),
                         cellGrid_.Anchor(action.first));
            animationManager_->AddClassic(actor);
        }
        return true;
    }
    case 38:
        run_.ShowFinalPattern();
        return false;
    case 39:
        owner_.WaitForAnimations();
        return false;
    case 71:
    case 72:
        run_.FadeAll(action.code == 71 ? SAnimationManager::kFadeIn : SAnimationManager::kFadeOut);
        return false;
    default:
        return CarryOutMedia(action.code);
    }
}

bool StadiumActionCarrier::CarryOutMedia(int32_t code) {
    int32_t media = 0;
    switch (code) {
    case 53:
        // Something placed: the introduction would not fit; the child may go on at once.
        if (model_.GetPlacedCount() != 0) {
            return true;
        }
        return CarryOutMedia(52);
    case 59:
        // No done command is asked for, so the following entries run while this message plays.
        owner_.PlayMedia(120040, kNoDoneCommand);
        return true;
    case 60:
        owner_.PlayMedia(120048, kNoDoneCommand);
        return true;
    case 52:
        media = model_.Problem().GetData().introMedia;
        break;
    case 54:
        media = model_.InProblemMode() ? 120045 : 124045;
        break;
    case 57:
        media = model_.Problem().GetData().hintMedia;
        break;
    case 62:
        media = model_.Problem().GetData().solvedMedia;
        break;
    default: {
        // Looks the code up in the table, so 44 gives 120033. Two codes may share one media
        // sequence, as 46 and 48 do with 120035.
        const auto found = std::find_if(kActionMedia.begin(), kActionMedia.end(),
                                        [code](const auto &row) { return row[0] == code; });
        if (found == kActionMedia.end()) {
            // 29, 34 and unknown codes: the queue waits for the next continuation.
            return false;
        }
        media = (*found)[1];
    }
    }
    owner_.PlayMedia(media, kQueueMediaDone);
    return false;
}

bool StadiumActionCarrier::SafeStep(StadiumAutomata &grid) {
    try {
        grid.Step();
        return true;
    } catch (const std::exception &error) {
        platform::DebugLog(std::string("Stadium: a step failed, the run stops: ") + error.what() +
                           "\n");
        // The timer is stopped and stepping cleared before the controls are updated, so that they
        // are updated from the halted state. An exception not derived from std::exception is not
        // caught here.
        owner_.StopRun();
        model_.Flags().SetStepping(0);
        owner_.UpdateControls();
        return false;
    }
}

void StadiumActionCarrier::ShowFullScreenPicture(int32_t picture, bool fade) {
    if (fade) {
        // The fader lives only to the end of this block, so its destructor has run before the new
        // picture is made.
        ScreenFader fader(scene_.GetWindow(), kScreenFadeMs);
    }
    scene_.Invalidate(0);
    fullScreenPicture_ = std::make_unique<XSpriteAnimation>(animationLayer_);
    fullScreenPicture_->SetSpriteIDAndMoveTo(picture, XPoint(0, 0));
    fullScreenPicture_->SetOrder(kFullScreenOrder);
    scene_.Invalidate(0);
}

void StadiumActionCarrier::HideFullScreenPicture(bool fade) {
    if (fade) {
        ScreenFader fader(scene_.GetWindow(), kScreenFadeMs);
        scene_.Invalidate(0);
    }
    fullScreenPicture_.reset();
    scene_.Invalidate(0);
}
