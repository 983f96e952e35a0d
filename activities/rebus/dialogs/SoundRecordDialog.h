#pragma once
// SoundRecordDialog: the easel's modal sound dialog. The child records a short sound (at most
// the limit, 1000 ms from the easel) through the shared recorder, listens to it, deletes it,
// and keeps (OK) or cancels the result; a level bar over the face grows while recording and
// playing. Closing calls its owner's (the easel's) OnRecordDone with the take, whether the dialog
// was cancelled and whether delete was pressed. The adult switch is off while the dialog lives.
//
// Without permission to record there is no record button and no recorder; stop and play move
// left, and play still plays the sound the dialog was opened with. A capture that cannot start
// throws out of the record command (CNotSupportedException); the dialog stays usable.

#include "activities/rebus/dialogs/MSoundRecordOwner.h"
#include "activities/rebus/dialogs/MTakeReceiver.h"
#include "framework/core/XRect.h"
#include "framework/display/XAnimDialog.h"

#include <cstdint>
#include <memory>

class FWButton;
struct FWButtonImages;
class FWLatchButton;
class XMemorySound;
class XRecordSound;
class XSound;
class XSoundChannel;

class SoundRecordDialog : public XAnimDialog, public MTakeReceiver {
public:
    static constexpr int32_t kFaceSprite = 500251;
    static constexpr XPoint kPosition{299, 237};
    static constexpr int32_t kOrder = 2147473667;
    static constexpr int32_t kRecord = 500252;
    static constexpr int32_t kStop = 500255;
    static constexpr int32_t kPlay = 500258;
    static constexpr int32_t kDelete = 595600;
    static constexpr int32_t kStepMs = 35;
    static constexpr int32_t kRate = 11025;
    static constexpr int32_t kBits = 8;
    // The level bar's full extent, over the face.
    static constexpr XRect kBar{308, 246, 433, 252};

    // Opens at once; takes the sound (may be null).
    SoundRecordDialog(XAnimationLayer *layer, MSoundRecordOwner *owner, int32_t limitMs,
                      std::unique_ptr<XSound> sound);
    ~SoundRecordDialog() override;

    void Step() override;
    void Start() override;
    void Draw(XDrawer &drawer, const XRect &clip) override;
    // The buttons show and hide with the dialog.
    void SetVisible(bool visible) override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    void OnTake(std::unique_ptr<XMemorySound> take) override;

    const XRect &GetMeter() const { return meter_; }
    FWLatchButton *GetRecordButton() const { return recordButton_.get(); }
    FWLatchButton *GetPlayButton() const { return playButton_.get(); }
    FWButton *GetStopButton() const { return stopButton_.get(); }
    FWButton *GetOKButton() const { return okButton_.get(); }
    FWButton *GetCancelButton() const { return cancelButton_.get(); }
    FWButton *GetDeleteButton() const { return deleteButton_.get(); }
    XMemorySound *GetTake() const { return take_.get(); }
    XSound *GetSound() const { return sound_.get(); }
    XSoundChannel *GetChannel() const { return channel_.get(); }
    bool IsRecording() const;

private:
    // A button of the dialog at the offset from its corner, just in front of it.
    template <class Button>
    std::unique_ptr<Button> MakeButton(int32_t command, XPoint offset,
                                       const FWButtonImages &images);
    void StartRecording();
    void StopRecording();
    void Play();
    void StopPlaying();
    void Delete();
    void ShowElapsed();
    void ShowLength(XSound *sound, bool redraw);
    void Redraw();

    // On the layer in front of the face, as the layer finds them; a dialog's own controls
    // would hide them from the button trackers.
    std::unique_ptr<FWLatchButton> recordButton_;
    std::unique_ptr<FWLatchButton> playButton_;
    std::unique_ptr<FWButton> stopButton_;
    std::unique_ptr<FWButton> okButton_;
    std::unique_ptr<FWButton> cancelButton_;
    std::unique_ptr<FWButton> deleteButton_;
    int32_t deleted_ = 0;
    MSoundRecordOwner *owner_;
    XRect meter_;
    int32_t limit_;
    int32_t startTime_ = 0;
    XRecordSound *recorder_ = nullptr;
    std::unique_ptr<XMemorySound> take_;
    std::unique_ptr<XSound> sound_;
    std::unique_ptr<XSoundChannel> channel_;
    bool closing_ = false;
};
