/*
 * Turns the last saved take into an XMemorySound kept in take_. The file is read whole, its format
 * and samples are located, and the samples are either converted into a new block or used where
 * they lie in the image. Each check that throws comes before take_ is assigned, so a failed load
 * leaves the previous sound there.
 */
#include "framework/sound/XSoundRecordingCallback.h"

#include "framework/sound/SWaveFormatBuffer.h"
#include "framework/sound/SWaveFormatEx.h"
#include "framework/sound/WaveConversion.h"
#include "framework/sound/XRecordSound.h"
#include "platform/Exceptions.h"
#include "platform/WholeFile.h"

#include <cstring>
#include <string>

namespace {

// A take holds at most a few minutes of sound; anything larger is not ours.
constexpr size_t kMaxTakeBytes = 64u << 20;

} // namespace

void XSoundRecordingCallback::LoadTake() {
    const std::string fileName = XRecordSound::TakeFileName(XRecordSound::GetTakeNumber());
    std::string bytes;
    if (platform::ReadWholeFile(fileName, kMaxTakeBytes, bytes) != platform::ReadStatus::ok) {
        throw CResourceException("The recorded sound could not be read: " + fileName);
    }
    XMemHandle image(static_cast<int32_t>(bytes.size()));
    std::memcpy(image.GetPtr(), bytes.data(), bytes.size());
    SWaveFormatBuffer format;
    const uint8_t *data = nullptr;
    size_t dataSize = 0;
    if (format.Read(image.GetPtr(), bytes.size()) != 0 ||
        FindWaveData(image.GetPtr(), bytes.size(), &data, &dataSize) != 0) {
        throw CResourceException("The recorded sound is no wave: " + fileName);
    }
    const SWaveFormatEx wave = SWaveFormatEx::FromBytes(format.Format());
    int32_t rate = static_cast<int32_t>(wave.samplesPerSec);
    int32_t bits = wave.bitsPerSample;
    // Admitting only 8 and 16 bits also keeps the divisor below at 1 or 2.
    if (rate <= 0 || (bits != 8 && bits != 16)) {
        throw CResourceException("The recorded sound is in a form that cannot be played: " +
                                 fileName);
    }
    const auto offset =
        static_cast<int32_t>(data - reinterpret_cast<const uint8_t *>(image.GetPtr()));
    // Counted in samples, not bytes: 22050 bytes at 16 bits give 11025.
    const auto count = static_cast<int32_t>(dataSize / static_cast<uint32_t>(bits / 8));
    // A wanted value of 0 accepts what the take has. Wanting 11025 and 8 converts a 22050 Hz,
    // 16-bit take, while 0 and 0 keep it as it is.
    if ((wantRate_ != 0 && wantRate_ != rate) || (wantBits_ != 0 && wantBits_ != bits)) {
        XMemHandle converted = ConvertRecordedSound(data, count, rate, bits, wantRate_, wantBits_);
        take_ = std::make_unique<XMemorySound>(converted, rate, bits);
    } else {
        take_ = std::make_unique<XMemorySound>(image, offset, count, rate, bits);
    }
}
