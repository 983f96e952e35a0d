#pragma once
// XMemorySound: the handle of a sound held only in memory (XMemorySoundRef), streamed under the
// class code 'RcSd' as the streamable base's fields followed by the reference's own form.

#include "framework/core/XMemHandle.h"
#include "framework/sound/XSound.h"

#include <cstdint>

class XMemorySoundRef;

class XMemorySound : public XSound {
public:
    static constexpr uint32_t kClassCode = MakeFourCharCode("RcSd");

    // All of the handle's data (shared) as samples of `bits` bits at `rate`.
    // XDomainException for a rate of 0 or a width other than 8 or 16 bits.
    XMemorySound(const XMemHandle &data, int32_t rate, int32_t bits);
    // Data that already starts with a header of `headerSize` bytes.
    XMemorySound(const XMemHandle &data, int32_t headerSize, int32_t sampleCount, int32_t rate,
                 int32_t bits);
    // The object registry's constructor: an empty sound, then the record when given a stream.
    explicit XMemorySound(XInStream *stream);

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override { return kClassCode; }

    XMemorySoundRef *GetMemoryRef() const;
};

// Registers 'RcSd' with the object registry (once).
void RegisterMemorySoundClass();
