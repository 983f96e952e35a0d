/*
 * Decodes an ADPCM resource into a PCM image while the reference is being constructed, then puts
 * that image in place of the resource's bytes. Everything read later, the duration included, comes
 * from the decoded data.
 */
#include "framework/sound/CIMASoundRef.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/XLockable.h"
#include "framework/sound/CSimpleAdpcm.h"
#include "framework/sound/CSoundDevice.h"
#include "platform/Exceptions.h"

#include <string>

CIMASoundRef::CIMASoundRef(uint32_t type, int32_t id) : CRsrcSoundRef(type, id) {
    SWaveFormatEx output;
    GetSoundOutputFormat(GetCurrentSoundDevice(), &output);
    CSimpleAdpcm decoder(false);
    int32_t error = 0;
    {
        const XMemHandle &adpcm = GetDataHandle();
        error = decoder.Decode(adpcm.GetPtr(), adpcm.GetSize(), &output);
    }
    // Tested before the general error so that running out of memory keeps its own exception type.
    if (error == CSimpleAdpcm::kOutOfMemory) {
        throw CMemoryException("Out of memory while decoding sound " + std::to_string(id) + ".");
    }
    if (error != 0) {
        throw CResourceException("The sound '" + FourCharCodeToText(type) + "' " +
                                 std::to_string(id) + " cannot be decoded (error " +
                                 std::to_string(error) + ").");
    }
    SetDataHandle(decoder.TakeOutputImage());
    // Taken only after the handle is replaced, so it points into the decoded image and not the
    // ADPCM data.
    header_ = reinterpret_cast<const uint8_t *>(GetDataHandle().GetPtr());
}

int32_t CIMASoundRef::GetDuration() {
    const XMemHandle &data = GetDataHandle();
    return WaveDurationMs(data.GetPtr(), static_cast<size_t>(data.GetSize()));
}

XSoundRef *CreateIMASoundRef(uint32_t type, int32_t id) {
    try {
        // When the constructor throws, the language frees the storage from new, so nothing is left
        // to delete here.
        return new CIMASoundRef(type, id);
    } catch (const CException &) {
        return nullptr;
    }
}
