#pragma once
// XSound: the value handle on a sound id. Every handle of one id shares that id's reference
// (XSoundRef) and counts as one use of it; copying a handle adds a use, destroying one takes it
// back. A channel that plays a handle owns it (it is the reader's user object) and deletes it
// when the play is done.
//
// In object streams the class code is 'Snd ' and the record holds the streamable base's fields
// and then the sound id (32-bit).

#include "framework/core/XStreamable.h"
#include "framework/sound/CSoundReader.h"

#include <cstdint>

class CSoundChannel;
class CSoundBufferFilled;
class XInStream;
class XSoundRef;

class XSound : public XStreamable, public MSoundUserObject {
public:
    static constexpr uint32_t kClassCode = MakeFourCharCode("Snd ");

    // Attaches to the id's reference, found in the id map or made by the creator table;
    // CResourceException when there is none.
    explicit XSound(int32_t id);
    // Takes a reference on which the caller has already called AddRef.
    explicit XSound(XSoundRef *ref);
    // The object registry's constructor: reads the record when given a stream, else empty.
    explicit XSound(XInStream *stream);
    XSound(const XSound &other);
    XSound &operator=(const XSound &other);
    ~XSound() override;

    // The reference's lock, waiting for its data.
    void Lock();
    void Unlock();
    // Locks and unlocks the reference so that its data is loaded and left cached; failures are
    // dropped.
    void Preload();
    // The reference's PlayOn; 1 for an empty handle.
    int32_t PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned, uint32_t flags);
    // The id; 0 for an empty handle.
    int32_t GetId() const;
    XSoundRef *GetRef() const { return ref_; }
    bool IsEmpty() const { return ref_ == nullptr; }

    // While a streamed reference plays this sound, its buffer functor.
    CSoundBufferFilled *GetStreamFiller() const { return streamFiller_; }
    void SetStreamFiller(CSoundBufferFilled *filler) { streamFiller_ = filler; }

    // Reads the base's fields, lets go of the current reference and attaches to the id read.
    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override { return kClassCode; }

private:
    void Attach(int32_t id);
    void Detach();

    XSoundRef *ref_ = nullptr;
    CSoundBufferFilled *streamFiller_ = nullptr;
};

// Loads the sound of the id and leaves it cached; an id that cannot be loaded does nothing.
void PreloadSound(int32_t id);
// What program start-up registers, once: 'Snd ' and 'RcSd' with the object registry, and the
// creator of streamed 'WVS ' sounds ahead of the resource sound creators.
void RegisterSoundClasses();
