/*
 * Keeps sound objects findable by id between uses. The constructor and destructor enter and remove
 * each object in the id map, the use count decides whether a purge may take it, and the creator
 * table makes new ones. CreateSoundRef does not look in the id map, so a caller that wants the
 * cached object must ask FindSoundRef first.
 */
#include "framework/sound/XSoundRef.h"

#include "framework/core/XIdRegistry.h"
#include "framework/core/XLockable.h"
#include "framework/core/XMemHandle.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XResourceFetcher.h"
#include "framework/sound/CSoundChannel.h"
#include "framework/sound/CSoundMemReader.h"
#include "framework/sound/XSound.h"
#include "platform/Exceptions.h"

#include <string>
#include <utility>
#include <vector>

namespace {

XIdRegistry<int32_t, XSoundRef> &IdMap() {
    return XIdRegistry<int32_t, XSoundRef>::Shared();
}

// The list is built on the first call, so it exists whichever source file registers a creator
// first.
std::vector<std::pair<uint32_t, SoundCreatorFn>> &Creators() {
    static std::vector<std::pair<uint32_t, SoundCreatorFn>> creators;
    return creators;
}

} // namespace

XSoundRef::XSoundRef(int32_t id) : XPurgeable(true), id_(id) {
    IdMap().Enter(id, this);
    SetPurgeLevel(kSoundPurgeLevel);
}

XSoundRef::~XSoundRef() {
    IdMap().Leave(id_, this);
}

bool XSoundRef::CanPurge(void *) const {
    return !IsLocked() && useCount_ == 0;
}

int64_t XSoundRef::Purge() {
    return kSoundRefPurgeBytes;
}

// The base class runs first because the object is gone after the delete. That delete requires the
// reference to have been made with new, and a caller must not touch it afterwards.
void XSoundRef::MarkPurged() {
    if (useCount_ == 0) {
        XPurgeable::MarkPurged();
        delete this;
    }
}

void XSoundRef::EndStream(XSound *, uint32_t) {}

void XSoundRef::AddRef() {
    // Only the step from 0 to 1 changes the purge state, matching the step from 1 to 0 in Release:
    // three AddRef and three Release calls make one ForbidPurge and one PermitPurge.
    if (useCount_++ == 0) {
        ForbidPurge();
    }
    Touch();
}

void XSoundRef::Release() {
    if (--useCount_ == 0) {
        PermitPurge();
    }
}

int32_t XSoundRef::PlayImageOn(XMemHandle &image, CSoundChannel *channel, XSound *sound,
                               int32_t owned, uint32_t flags) {
    CSoundMemReader *reader = nullptr;
    try {
        if (channel == nullptr) {
            throw CResourceException("A sound was played on no channel.");
        }
        const uint8_t *bytes = nullptr;
        int32_t size = 0;
        {
            XLocker lock(image);
            bytes = reinterpret_cast<const uint8_t *>(image.GetPtr());
            // The whole image: the device finds the samples through its 'data' chunk.
            size = image.GetSize();
        }
        reader = new CSoundMemReader(bytes, size, false, sound);
    } catch (const CException &) {
        MarkLoaded();
        // The sound may hold the last use of this reference: nothing here after it goes.
        if (owned != 0) {
            delete sound;
        }
        return 1;
    }
    // Any non-zero flags value means loop: owned 1 with flags 4 gives bits 0 and 1, so 3.
    const uint32_t word = (owned != 0 ? kPlayOwned : 0u) | (flags != 0 ? kPlayLoop : 0u);
    MarkLoaded();
    // From here the reader is the device's; a play that fails releases the sound, perhaps
    // with this reference: return at once.
    return channel->PlayReader(reader, word);
}

XSoundRef *FindSoundRef(int32_t id) {
    return IdMap().Find(id);
}

int32_t IsSoundLoaded(int32_t id) {
    return FindSoundRef(id) != nullptr ? 1 : 0;
}

void PurgeUnusedSounds() {
    IdMap().Sweep([](const XSoundRef &ref) { return ref.GetUseCount() == 0; },
                  [](XSoundRef *ref) { delete ref; });
}

int32_t GetSoundRefCount() {
    return IdMap().GetCount();
}

void RegisterSoundCreator(uint32_t type, SoundCreatorFn creator) {
    if (creator != nullptr) {
        // A type registered twice stays in the list twice, and CreateSoundRef meets the earlier
        // entry first.
        Creators().emplace_back(type, creator);
    }
}

int32_t HasSoundCreator(uint32_t type) {
    for (const auto &[registered, creator] : Creators()) {
        if (registered == type) {
            return 1;
        }
    }
    return 0;
}

void ClearSoundCreators() {
    Creators().clear();
}

XSoundRef *CreateSoundRef(int32_t id) {
    XSoundRef *made = nullptr;
    // Kept apart from made, so that a creator answering null still ends both loops and leads to
    // the exception, instead of letting a later fetcher try.
    bool found = false;
    const int32_t fetcherCount = GetResourceFetcherCount();
    for (int32_t i = 0; i < fetcherCount && !found; ++i) {
        XResourceFetcher *fetcher = GetResourceFetcherAt(i);
        if (fetcher == nullptr) {
            continue;
        }
        for (const auto &[type, creator] : Creators()) {
            if (fetcher->HasResource(type, id)) {
                made = creator(type, id);
                found = true;
                break;
            }
        }
    }
    if (made == nullptr) {
        throw CResourceException("No sound with id " + std::to_string(id) +
                                 " could be found or loaded.");
    }
    return made;
}
