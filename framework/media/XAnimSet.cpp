/*
 * Ties a handle to a shared set and passes its calls on, together with the handle's own pin flags.
 * The constructor looks for a registered set before making one, takes a reference and sizes one
 * flag for each member. The destructor unpins before it releases, as unpinning still needs the
 * set.
 */
#include "framework/media/XAnimSet.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/XString.h"
#include "platform/Exceptions.h"

#include <string>

namespace {

XAnimSetRef *FindOrMake(uint32_t setType, int32_t setId) {
    if (XAnimSetRef *set = XAnimSetRef::Find(setType, setId)) {
        return set;
    }
    switch (setType) {
    case kSpriteSetType:
        return new XSpriteSetRef(setType, setId);
    case kImaSoundSetType:
    case kWaveSoundSetType:
        return new XSoundSetRef(setType, setId);
    default:
        throw CNotSupportedException(std::string("'") + FourCharCodeToText(setType) +
                                     "' is not a kind of animation set.");
    }
}

} // namespace

XAnimSet::XAnimSet(uint32_t setType, int32_t setId) : set_(FindOrMake(setType, setId)) {
    set_->AddRef();
    try {
        flags_.assign(static_cast<size_t>(set_->GetMemberCount()), 0);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the reference taken above is
        // given back here.
        set_->FreeData();
        set_->Release();
        throw;
    }
}

XAnimSet::~XAnimSet() {
    Unlock();
    set_->Release();
}

void XAnimSet::Lock(int keep) {
    set_->LockMembers(flags_, keep);
}

void XAnimSet::Unlock() {
    set_->UnpinFlagged(flags_);
}

void XAnimSet::PinAll() {
    set_->PinAll(flags_);
}

void XAnimSet::FreeSetData() {
    set_->FreeData();
}
