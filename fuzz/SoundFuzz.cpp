// Feeds arbitrary bytes to the RIFF chunk walker and the IMA ADPCM decoder: whatever a damaged
// or hostile 'IMA ' or 'WAVE' resource holds, walking and decoding it must neither crash, hang,
// read outside the resource nor write outside the image.
//
// Byte 0 steers the output format (bit 0: stereo, bit 1: 8 bits, bits 2-3: the rate), byte 1
// whether the file's own format is used instead. The rest is the resource.

#include "framework/core/XStreamable.h"
#include "framework/sound/CSimpleAdpcm.h"
#include "framework/sound/XRiffWalker.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const uint8_t steer = data[0];
    const bool ownFormat = (data[1] & 1) != 0;
    // A copy of exactly the resource's size, so the sanitizer sees any read past its end.
    const std::vector<uint8_t> resource(data + 2, data + size);

    XWaveChunks chunks;
    if (FindWaveChunks(resource.data(), resource.size(), &chunks) == 0) {
        if (chunks.data.dataOffset + chunks.data.dataSize > resource.size()) {
            __builtin_trap();
        }
        XRiffWalker walker(resource.data(), resource.size());
        XRiffChunk list;
        walker.FindChunk(chunks.riff, MakeFourCharCode("LIST"), &list);
    }

    static constexpr uint32_t kRates[] = {8000, 11025, 22050, 44100};
    const SWaveFormatEx format =
        SWaveFormatEx::Pcm((steer & 1) ? 2 : 1, kRates[(steer >> 2) & 3], (steer & 2) ? 8 : 16);
    CSimpleAdpcm decoder;
    if (decoder.Decode(resource.data(), static_cast<int32_t>(resource.size()),
                       ownFormat ? nullptr : &format) == 0) {
        if (decoder.GetPcmData() + decoder.GetPcmSize() !=
            decoder.GetOutputImage() + decoder.GetOutputSize()) {
            __builtin_trap();
        }
    }
    return 0;
}
