#include "activities/rebus/dialogs/SoundRecordCallback.h"

#include "framework/sound/XMemorySound.h"
#include "platform/Exceptions.h"

SoundRecordCallback::SoundRecordCallback(MTakeReceiver *dialog) : dialog_(dialog) {}

SoundRecordCallback::~SoundRecordCallback() = default;

void SoundRecordCallback::Execute() {
    MTakeReceiver *dialog = dialog_.Get();
    if (dialog == nullptr) {
        return;
    }
    try {
        LoadTake();
    } catch (const CException &) {
        // A take that cannot be read is no take; the pictures keep the sound they had.
    }
    dialog->OnTake(ReleaseTake());
}
