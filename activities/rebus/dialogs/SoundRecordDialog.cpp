/*
 * Runs a dialog that records, plays and deletes one sound and reports to its owner when OK or
 * Cancel ends it. sound_ is what the dialog was given and take_ what was recorded in it; at most
 * one of them is set. The buttons' commands start and stop the recorder or the channel, while the
 * animation's Step grows the bar and notices the end of playing. A finished take arrives in OnTake
 * through a posted callback, so code that stops the recorder runs the posted callbacks before it
 * goes on.
 */
#include "activities/rebus/dialogs/SoundRecordDialog.h"

#include "activities/rebus/dialogs/SoundRecordCallback.h"
#include "framework/core/XPostedCallback.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/media/XDrawer.h"
#include "framework/sound/XMemorySound.h"
#include "framework/sound/XRecordSound.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundChannel.h"
#include "framework/sound/XSoundRef.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWLatchButton.h"

#include <utility>

namespace {

const XRGBColor kBarColour(247, 132, 0);

// The constructor turns the switch off and the destructor turns it on again; without an app
// nothing happens.
void AllowAdultSwitch(bool allowed) {
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(allowed ? 1 : 0);
    }
}

// A missing sound and one without a ref both count as length 0, which OnTake treats as no take.
int32_t LengthOf(XSound *sound) {
    return sound != nullptr && sound->GetRef() != nullptr ? sound->GetRef()->GetDuration() : 0;
}

} // namespace

SoundRecordDialog::SoundRecordDialog(XAnimationLayer *layer, MSoundRecordOwner *owner,
                                     int32_t limitMs, std::unique_ptr<XSound> sound)
    : XAnimDialog(kFaceSprite, layer, nullptr, kPosition, true), owner_(owner), limit_(limitMs),
      sound_(std::move(sound)) {
    AllowAdultSwitch(false);
    SetOrder(kOrder);
    // When recording is not allowed, no recorder is acquired and no REC button made, and Stop and
    // PLAY move to 20 and 74. The other methods therefore test both pointers for null.
    const bool canRecord = owner_->IsRecordingAllowed();
    if (canRecord) {
        recorder_ = XRecordSound::Acquire();
        recordButton_ =
            MakeButton<FWLatchButton>(kRecord, {8, 21}, {500252, 500253, 500254, 0, 500253});
    }
    stopButton_ =
        MakeButton<FWButton>(kStop, {canRecord ? 42 : 20, 21}, {500255, 500256, 500257, 0, 0});
    playButton_ = MakeButton<FWLatchButton>(kPlay, {canRecord ? 86 : 74, 21},
                                            {500258, 500259, 500260, 0, 500259});
    if (!sound_) {
        playButton_->SetState(FWButton::kDimmed, false);
    }
    okButton_ = MakeButton<FWButton>(kDialogOK, {8, 52}, {500261, 500262, 500263, 0, 0});
    cancelButton_ = MakeButton<FWButton>(kDialogCancel, {86, 52}, {500264, 500265, 500266, 0, 0});
    deleteButton_ = MakeButton<FWButton>(kDelete, {42, 52}, {500121, 500120, 500122, 0, 0});
    // The trash goes by the owner's answer, whereas PLAY above goes by the sound handed to the
    // dialog.
    if (!owner_->HasSound()) {
        deleteButton_->SetState(FWButton::kDimmed, false);
    }
    ShowLength(sound_.get(), false);
    deleted_ = 0;
    Open();
}

SoundRecordDialog::~SoundRecordDialog() {
    // Must be set before the recorder is stopped: the callbacks run below can reach OnTake, which
    // would otherwise update buttons and swap the recorder in the middle of the teardown.
    closing_ = true;
    if (recorder_ != nullptr) {
        if (recorder_->IsRecording()) {
            recorder_->Stop();
            RunPostedCallbacks();
        }
        XRecordSound::Release(recorder_);
        recorder_ = nullptr;
    }
    if (channel_) {
        channel_->StopChannel();
        channel_.reset();
    }
    recordButton_.reset();
    playButton_.reset();
    stopButton_.reset();
    okButton_.reset();
    cancelButton_.reset();
    deleteButton_.reset();
    take_.reset();
    sound_.reset();
    AllowAdultSwitch(true);
}

// The offset counts from the dialog's corner, so {8, 21} lies 8 right of and 21 below kPosition.
// The button starts with the dialog's present visibility; SetVisible passes on later changes.
template <class Button>
std::unique_ptr<Button> SoundRecordDialog::MakeButton(int32_t command, XPoint offset,
                                                      const FWButtonImages &images) {
    auto button =
        std::make_unique<Button>(command, this, GetLayer(), kPosition + offset, images, nullptr);
    button->SetOrder(kOrder + 1);
    button->SetVisible(IsVisible());
    return button;
}

void SoundRecordDialog::SetVisible(bool visible) {
    XAnimDialog::SetVisible(visible);
    for (FWButton *button :
         {static_cast<FWButton *>(recordButton_.get()), static_cast<FWButton *>(playButton_.get()),
          stopButton_.get(), okButton_.get(), cancelButton_.get(), deleteButton_.get()}) {
        // REC may not exist, and a button in the hidden state is passed over, so showing the
        // dialog does not bring it up.
        if (button != nullptr && button->GetState() != FWButton::kHidden) {
            button->SetVisible(visible);
        }
    }
}

bool SoundRecordDialog::IsRecording() const {
    return recorder_ != nullptr && recorder_->IsRecording();
}

// ---- Commands ----

int SoundRecordDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    switch (command) {
    case kRecord:
        if (recordButton_ != nullptr) {
            // A take that cannot start throws past the trash: nothing new to delete.
            if (recordButton_->IsLatched()) {
                StartRecording();
            } else {
                StopRecording();
            }
            deleteButton_->SetState(FWButton::kNormal, true);
        }
        return 1;
    case kStop:
        if (IsRecording()) {
            StopRecording();
        } else {
            StopPlaying();
        }
        return 1;
    case kPlay:
        if (playButton_->IsLatched()) {
            Play();
        } else {
            StopPlaying();
        }
        return 1;
    case kDelete:
        Delete();
        return 1;
    case kDialogOK:
    case kDialogCancel: {
        // Stopping first brings in a take that is still being recorded, so OK hands it over
        // without a press on Stop. Cancel drops the take only after that.
        StopRecording();
        StopPlaying();
        if (command == kDialogCancel) {
            take_.reset();
        }
        // The owner hears of the end before the base class handles the command. It gets the
        // deletion flag on Cancel too.
        owner_->OnRecordDone(std::move(take_), command == kDialogCancel, deleted_ != 0);
        return XAnimDialog::HandleCommand(command, sender);
    }
    default:
        return XAnimDialog::HandleCommand(command, sender);
    }
}

void SoundRecordDialog::Delete() {
    if (IsRecording()) {
        StopRecording();
    } else {
        StopPlaying();
    }
    // The clearing follows the stopping because StopRecording can deliver a take and both stop
    // methods may turn buttons back on. deleted_ is not cleared by a later take, so the owner can
    // receive a take together with the flag.
    deleted_ = 1;
    take_.reset();
    sound_.reset();
    deleteButton_->SetState(FWButton::kDimmed, true);
    playButton_->SetState(FWButton::kDimmed, true);
    meter_ = XRect();
    Invalidate(false);
}

// ---- Recording ----

void SoundRecordDialog::StartRecording() {
    if (recorder_ == nullptr) {
        return;
    }
    StopPlaying();
    // Noted after StopPlaying, which may change PLAY, and before Start, which empties the bar; the
    // failure path below needs both values.
    const XRect meterWas = meter_;
    const int32_t playWas = playButton_->GetState();
    Start();
    // The recorder keeps the callback once recording starts; until then it is ours to free.
    auto callback = std::make_unique<SoundRecordCallback>(this);
    try {
        recorder_->StartRecording(limit_, callback.get(), kRate, kBits);
    } catch (...) {
        // A take that cannot start (no microphone answers) shows as refused: REC comes back up,
        // so that the next press tries again, and the sound there was stays, with its bar and
        // PLAY as they were. The loop reports the failure.
        Stop();
        meter_ = meterWas;
        Invalidate(false);
        recordButton_->SetState(FWButton::kNormal, true);
        playButton_->SetState(playWas, true);
        throw;
    }
    callback.release();
    // The old sound goes only once recording has really begun, since a failed start must leave it
    // playable.
    sound_.reset();
    take_.reset();
    recordButton_->SetState(FWButton::kLatched, true);
    playButton_->SetState(FWButton::kDimmed, true);
}

void SoundRecordDialog::StopRecording() {
    if (recorder_ == nullptr) {
        return;
    }
    Stop();
    // The calls nest here: the posted callback enters OnTake, which calls StopRecording again and
    // then replaces recorder_. A copy of the pointer taken before this would be stale afterwards.
    if (recorder_->IsRecording()) {
        recorder_->Stop();
        // The take arrives now.
        RunPostedCallbacks();
    }
    ShowLength(take_.get(), true);
    if (recordButton_ != nullptr) {
        recordButton_->SetState(FWButton::kNormal, true);
    }
    // Without a take PLAY is left as it is, and the trash comes on only while the owner's sound
    // has not been deleted here.
    if (take_) {
        playButton_->SetState(FWButton::kNormal, true);
        deleteButton_->SetState(FWButton::kNormal, true);
    } else if (owner_->HasSound() && deleted_ == 0) {
        deleteButton_->SetState(FWButton::kNormal, true);
    }
}

void SoundRecordDialog::OnTake(std::unique_ptr<XMemorySound> take) {
    // A take that comes during the teardown is dropped.
    if (closing_ || recorder_ == nullptr) {
        return;
    }
    ShowElapsed();
    sound_.reset();
    take_.reset();
    // An empty take is no take.
    if (take && LengthOf(take.get()) > 0) {
        take_ = std::move(take);
    }
    // A take can also arrive without a press on Stop; this call then ends the animation, shows the
    // take's length and brings the buttons back. It comes before the release because it still asks
    // the recorder whether it is recording.
    StopRecording();
    XRecordSound::Release(recorder_);
    recorder_ = XRecordSound::Acquire();
}

// ---- Playing ----

void SoundRecordDialog::Play() {
    XSound *source = sound_ ? sound_.get() : take_.get();
    // An existing channel means that something is already playing.
    if (source == nullptr || channel_) {
        return;
    }
    channel_ = std::make_unique<XSoundChannel>();
    // The channel plays a separate XSound made from the source, so the original stays with the
    // dialog for another playing or for the owner.
    channel_->PlaySound(new XSound(*source), 0);
    playButton_->SetState(FWButton::kLatched, true);
    if (recordButton_ != nullptr) {
        recordButton_->SetState(FWButton::kDimmed, true);
    }
    Start();
}

// channel_ doubles as the sign that something is playing, so this may be called at any time and
// changes the buttons only when there was playback to end.
void SoundRecordDialog::StopPlaying() {
    if (!channel_) {
        return;
    }
    Stop();
    channel_->StopChannel();
    channel_.reset();
    playButton_->SetState(FWButton::kNormal, true);
    if (recordButton_ != nullptr) {
        recordButton_->SetState(FWButton::kNormal, true);
    }
}

// ---- The level bar ----

void SoundRecordDialog::Start() {
    // The bar starts empty, and the clock value noted next is the zero point for ShowElapsed.
    meter_ = XRect();
    startTime_ = GetAnimationClock();
    XAnimDialog::Start();
}

void SoundRecordDialog::Step() {
    // A new step is scheduled only while a recording or a playback runs. A channel that has
    // finished is cleaned up through StopPlaying, which also brings PLAY back up.
    if (IsRecording()) {
        ShowElapsed();
        ScheduleIn(kStepMs);
    } else if (channel_) {
        if (channel_->IsChannelPlaying()) {
            ScheduleIn(kStepMs);
        } else {
            StopPlaying();
        }
    } else {
        Stop();
    }
}

void SoundRecordDialog::ShowElapsed() {
    // With a limit of 10000 ms, 2500 ms give 0.25, a quarter of the bar; at the limit or past it
    // the bar stays full.
    const double f = static_cast<double>(GetAnimationClock() - startTime_) / limit_;
    if (f >= 1.0) {
        meter_ = kBar;
    } else {
        const auto w = static_cast<int32_t>(kBar.Width() * f);
        // A width under 2 leaves meter_ as it was, which is empty right after Start.
        if (w >= 2 && w <= kBar.Width()) {
            meter_ = XRect(kBar.left, kBar.top, kBar.left + w, kBar.bottom);
        }
    }
    Invalidate(false);
}

void SoundRecordDialog::ShowLength(XSound *sound, bool redraw) {
    const XRect before = meter_;
    meter_ = XRect();
    if (sound != nullptr) {
        const double f = static_cast<double>(LengthOf(sound)) / limit_;
        // The cast drops the fraction: on a bar 100 wide, 0.259 gives 25. A sound longer than the
        // limit is cut to the full bar, and one under 2 wide shows none.
        const auto w = static_cast<int32_t>(kBar.Width() * f);
        if (w > kBar.Width()) {
            meter_ = kBar;
        } else if (w >= 2) {
            meter_ = XRect(kBar.left, kBar.top, kBar.left + w, kBar.bottom);
        }
    }
    // An unchanged bar costs no redraw, and the constructor passes false because the dialog is not
    // open yet.
    if (redraw && meter_ != before) {
        Invalidate(false);
        Redraw();
    }
}

void SoundRecordDialog::Redraw() {
    XAnimationLayer *layer = GetLayer();
    if (XLayerPane *pane = layer != nullptr ? layer->GetPane() : nullptr) {
        pane->Update();
    }
}

void SoundRecordDialog::Draw(XDrawer &drawer, const XRect &clip) {
    XAnimDialog::Draw(drawer, clip);
    // The bar is filled after the base class has drawn, so it lies over the face, and only the
    // part inside the clip is painted.
    if (!meter_.IsEmpty()) {
        const XRect visible = meter_.Intersect(clip);
        if (!visible.IsEmpty()) {
            drawer.FillRect(visible, kBarColour, 0);
        }
    }
}
