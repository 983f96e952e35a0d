/*
 * Fetches a sound from the resource chain and returns it as the bytes of a WAVE file, which the
 * archive export then writes to disk. Both sound types must pass the same RIFF check first; after
 * it a 'WAVE' resource is returned unchanged, while an 'IMA ' one goes through the ADPCM decoder.
 */
#include "tools/orbexport/SoundExport.h"

#include "tools/orbexport/ArchiveInChain.h"

#include "framework/core/XStreamable.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/sound/CSimpleAdpcm.h"
#include "framework/sound/XRiffWalker.h"
#include "platform/Exceptions.h"
#include "platform/WholeFile.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace orbexport {

namespace {

constexpr uint32_t kWave = MakeFourCharCode("WAVE");
constexpr uint32_t kIma = MakeFourCharCode("IMA ");

} // namespace

bool IsSoundType(uint32_t type) {
    return type == kWave || type == kIma;
}

std::string SoundForExport(uint32_t type, int32_t id) {
    const std::string name = ResourceName(type, id);
    if (!IsSoundType(type)) {
        throw std::invalid_argument("'" + FourCharCodeToText(type) + "' is not a sound type");
    }
    const int32_t size = GetResourceSizeInChain(type, id);
    // The buffer must have its full size before the load fills it. A negative size is taken as 0,
    // since the cast to size_t would turn it into a huge one.
    std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
    LoadResourceInChain(type, id, bytes.data());
    // A result of 0 means the needed chunks were found. The check comes before the type is looked
    // at, so a damaged 'WAVE' is refused too, although its bytes would only be copied.
    if (FindWaveChunks(bytes.data(), bytes.size(), nullptr) != 0) {
        throw std::runtime_error(name + " is damaged: not a RIFF WAVE with 'fmt ' and 'data'");
    }
    if (type == kWave) {
        return bytes;
    }
    CSimpleAdpcm decoder;
    const int32_t result = decoder.Decode(bytes.data(), size, nullptr);
    // The decoder reports a bad block header apart from its result, so a result of 0 alone does
    // not prove that the sound was decoded to its end.
    if (result != 0 || decoder.StoppedOnBadBlock()) {
        throw std::runtime_error(name + " is damaged: its IMA ADPCM data cannot be decoded" +
                                 (result != 0 ? " (error " + std::to_string(result) + ")"
                                              : std::string(" (a bad block header)")));
    }
    // The output is copied into the string because the decoder is destroyed on return.
    return std::string(reinterpret_cast<const char *>(decoder.GetOutputImage()),
                       static_cast<size_t>(decoder.GetOutputSize()));
}

void ExportSoundFromArchive(const std::string &archivePath, uint32_t type, int32_t id,
                            const std::string &outPath) {
    const ArchiveInChain archive(archivePath, type, id);
    std::string wave;
    try {
        wave = SoundForExport(type, id);
    } catch (const CException &e) {
        throw std::runtime_error(archivePath + ": " + e.what());
    } catch (const std::exception &e) {
        throw std::runtime_error(archivePath + ": " + e.what());
    }
    // Writing starts only after decoding has succeeded, so a damaged sound leaves an existing
    // output file as it was. Errors from here on name the output path instead of the archive.
    try {
        platform::WriteFileAtomically(outPath, wave);
    } catch (const CException &e) {
        throw std::runtime_error(outPath + ": " + e.what());
    }
}

} // namespace orbexport
