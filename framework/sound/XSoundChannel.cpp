#include "framework/sound/XSoundChannel.h"

#include "framework/media/ResourceTypes.h"
#include "framework/sound/CIMASoundRef.h"
#include "framework/sound/CWaveSoundRef.h"
#include "framework/sound/XSoundRef.h"

XSoundChannel::XSoundChannel() {
    RegisterResourceSoundCreators();
}

XSoundChannel::~XSoundChannel() {
    StopChannel();
}

void XSoundChannel::OnReaderEvent(CSoundReader *reader, int32_t code) {
    if (code != kSoundDone || reader == nullptr) {
        return;
    }
    MSoundUserObject *user = reader->GetUserObject();
    reader->SetUserObject(nullptr);
    delete user;
}

void RegisterResourceSoundCreators() {
    // Checked against the table rather than a flag, so that a table emptied at exit (or by a
    // test) is filled again by the next channel.
    if (HasSoundCreator(kImaSoundType) == 0) {
        RegisterSoundCreator(kImaSoundType, &CreateIMASoundRef);
    }
    if (HasSoundCreator(kWaveSoundType) == 0) {
        RegisterSoundCreator(kWaveSoundType, &CreateWaveSoundRef);
    }
}
