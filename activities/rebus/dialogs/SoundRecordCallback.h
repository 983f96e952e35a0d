#pragma once
// SoundRecordCallback: what the recorder posts when a take of the sound dialog is saved. It
// reads the take back (11025 Hz, 8 bits) and hands it to its dialog (the MTakeReceiver). It holds a
// safe pointer to the dialog, so a take that arrives after the dialog is gone is dropped; a take
// that cannot be read arrives as none.

#include "activities/rebus/dialogs/MTakeReceiver.h"
#include "framework/core/MSafePtrTarget.h"
#include "framework/sound/XSoundRecordingCallback.h"

class SoundRecordCallback : public XSoundRecordingCallback {
public:
    explicit SoundRecordCallback(MTakeReceiver *dialog);
    ~SoundRecordCallback() override;

    void Execute() override;

private:
    XSafePtr<MTakeReceiver> dialog_;
};
