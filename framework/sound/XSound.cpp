/*
 * Keeps each non-empty handle worth exactly one use of its XSoundRef. Attach and copying take the
 * use, and Detach returns it on destruction, reassignment or reading from a stream. Locking,
 * playing and the id are passed to the reference, and an empty handle answers them without one.
 */
#include "framework/sound/XSound.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/core/XReanimator.h"
#include "framework/sound/CWaveStreamingSoundRef.h"
#include "framework/sound/XMemorySound.h"
#include "framework/sound/XSoundRef.h"
#include "platform/Exceptions.h"

#include <memory>

namespace {

// The lock context that asks a reference to wait for its data.
void *const kWaitForData = reinterpret_cast<void *>(1);

} // namespace

XSound::XSound(int32_t id) {
    Attach(id);
}

// No AddRef here: the caller's use becomes the handle's, and the destructor gives it back.
XSound::XSound(XSoundRef *ref) : ref_(ref) {}

XSound::XSound(XInStream *stream) {
    if (stream != nullptr) {
        ReadFrom(*stream);
    }
}

XSound::XSound(const XSound &other) : XStreamable(other), MSoundUserObject(), ref_(other.ref_) {
    if (ref_ != nullptr) {
        ref_->AddRef();
    }
}

// Handles already sharing a reference need no change in its count. Otherwise the new use is taken
// before the old one is returned.
XSound &XSound::operator=(const XSound &other) {
    if (ref_ != other.ref_) {
        if (other.ref_ != nullptr) {
            other.ref_->AddRef();
        }
        Detach();
        ref_ = other.ref_;
    }
    return *this;
}

XSound::~XSound() {
    Detach();
}

// Overwrites ref_ without releasing it, so the handle must be empty on entry. If creation throws,
// it stays empty.
void XSound::Attach(int32_t id) {
    XSoundRef *ref = FindSoundRef(id);
    if (ref == nullptr) {
        ref = CreateSoundRef(id);
    }
    ref->AddRef();
    ref_ = ref;
}

void XSound::Detach() {
    if (ref_ != nullptr) {
        // The member is cleared before the release, so a repeated Detach finds nothing to return.
        XSoundRef *ref = ref_;
        ref_ = nullptr;
        ref->Release();
    }
}

void XSound::Lock() {
    if (ref_ != nullptr) {
        ref_->Lock(kWaitForData);
    }
}

void XSound::Unlock() {
    if (ref_ != nullptr) {
        ref_->Unlock();
    }
}

void XSound::Preload() {
    if (ref_ == nullptr) {
        return;
    }
    try {
        ref_->Lock(nullptr);
    } catch (const CException &) {
        // The lock was not obtained, so Unlock must not run.
        return;
    }
    ref_->Unlock();
}

int32_t XSound::PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned, uint32_t flags) {
    return ref_ != nullptr ? ref_->PlayOn(channel, sound, owned, flags) : 1;
}

int32_t XSound::GetId() const {
    return ref_ != nullptr ? ref_->GetId() : 0;
}

void XSound::ReadFrom(XInStream &stream) {
    XStreamable::ReadFrom(stream);
    Detach();
    Attach(stream.ReadLong());
}

void XSound::WriteTo(XOutStream &stream) const {
    XStreamable::WriteTo(stream);
    stream.WriteLong(GetId());
}

// The constructor throws for an id without a reference, outside Preload's own catch, hence the
// second one here.
void PreloadSound(int32_t id) {
    try {
        XSound sound(id);
        sound.Preload();
    } catch (const CException &) {
    }
}

void RegisterSoundClasses() {
    XReanimator &registry = XReanimator::Get();
    if (!registry.IsRegistered(XSound::kClassCode)) {
        registry.RegisterClass(XSound::kClassCode, std::make_unique<ZCreatorFunctor<XSound>>());
    }
    RegisterMemorySoundClass();
    RegisterStreamingSoundCreator();
}
