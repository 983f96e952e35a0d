#include "activities/rebus/SoundRecordCallback.h"

#include "activities/rebus/SoundRecordDialog.h"
#include "platform/Exceptions.h"

SoundRecordCallback::SoundRecordCallback(SoundRecordDialog *dialog) : dialog_(dialog) {}

SoundRecordCallback::~SoundRecordCallback() = default;

void SoundRecordCallback::Execute() {
    SoundRecordDialog *dialog = dialog_.Get();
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
