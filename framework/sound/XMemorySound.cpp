/*
 * Builds memory sounds from raw samples or from a stream. Each constructor hands the base a new
 * XMemorySoundRef, which does the work on the data, while this handle adds the streamable base's
 * fields around it.
 */
#include "framework/sound/XMemorySound.h"

#include "framework/core/XReanimator.h"
#include "framework/sound/XMemorySoundRef.h"

#include <memory>

namespace {

// A reference whose format is set, deleted again when the format is refused.
XMemorySoundRef *MakeRef(const XMemHandle &data, int32_t headerSize, int32_t sampleCount,
                         int32_t rate, int32_t bits) {
    auto *ref = new XMemorySoundRef(data, headerSize, sampleCount, bits);
    try {
        ref->SetFormat(rate, bits);
    } catch (...) {
        // The reference was born with one use, so this single Release deletes it before the error
        // goes on to the caller.
        ref->Release();
        throw;
    }
    return ref;
}

int32_t SamplesIn(const XMemHandle &data, int32_t bits) {
    // 1000 bytes at 16 bits are 500 samples. A width below 8 would divide by zero, so it counts 0
    // samples and is left for SetFormat to refuse.
    return bits >= 8 ? data.GetSize() / (bits / 8) : 0;
}

} // namespace

XMemorySound::XMemorySound(const XMemHandle &data, int32_t rate, int32_t bits)
    : XSound(MakeRef(data, 0, SamplesIn(data, bits), rate, bits)) {}

XMemorySound::XMemorySound(const XMemHandle &data, int32_t headerSize, int32_t sampleCount,
                           int32_t rate, int32_t bits)
    : XSound(MakeRef(data, headerSize, sampleCount, rate, bits)) {}

XMemorySound::XMemorySound(XInStream *stream) : XSound(new XMemorySoundRef()) {
    if (stream != nullptr) {
        ReadFrom(*stream);
    }
}

XMemorySoundRef *XMemorySound::GetMemoryRef() const {
    // The cast is unchecked and relies on the reference still being the kind the constructors
    // made.
    return static_cast<XMemorySoundRef *>(GetRef());
}

void XMemorySound::ReadFrom(XInStream &stream) {
    XStreamable::ReadFrom(stream);
    GetMemoryRef()->Read(stream);
}

void XMemorySound::WriteTo(XOutStream &stream) const {
    XStreamable::WriteTo(stream);
    GetMemoryRef()->Write(stream);
}

void RegisterMemorySoundClass() {
    XReanimator &registry = XReanimator::Get();
    if (!registry.IsRegistered(XMemorySound::kClassCode)) {
        registry.RegisterClass(XMemorySound::kClassCode,
                               std::make_unique<ZCreatorFunctor<XMemorySound>>());
    }
}
