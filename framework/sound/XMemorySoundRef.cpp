/*
 * Keeps a recorded or streamed sound as one playable wave image. Both ways in, the constructor
 * with data and Read, only store bytes and sizes; SetFormat then cuts the sample count to what is
 * there, builds the image and sets rate, width and duration together. Until it has run, the rate
 * is 0 and the data may lack a header.
 */
#include "framework/sound/XMemorySoundRef.h"

#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/core/XLockable.h"
#include "framework/core/XOutStream.h"
#include "framework/sound/SWaveImage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

int32_t gNextMemoryId = -1;

int32_t TakeMemoryId() {
    return gNextMemoryId--;
}

// The parameters are 64 bits wide so that an unsigned rate from a stream, such as 2147483648, is
// seen as too large instead of turning negative.
void CheckFormat(int64_t rate, int64_t bits) {
    if (rate <= 0 || rate > INT32_MAX || (bits != 8 && bits != 16)) {
        throw XDomainException("A memory sound of " + std::to_string(rate) + " Hz and " +
                               std::to_string(bits) + " bits cannot be played.");
    }
}

// The stream's data arrives in pieces, so a size that the stream does not back fails at its
// end instead of asking for all of that memory first.
constexpr int32_t kReadPiece = 64 * 1024;

} // namespace

XMemorySoundRef::XMemorySoundRef() : XHeldSoundRef(TakeMemoryId()) {
    AddRef();
}

// The header size is clamped to the data, so the samples can start at its end at the latest.
XMemorySoundRef::XMemorySoundRef(const XMemHandle &data, int32_t headerSize, int32_t sampleCount,
                                 int32_t bits)
    : XHeldSoundRef(TakeMemoryId(), data), headerSize_(std::clamp(headerSize, 0, data.GetSize())),
      sampleCount_(std::max(sampleCount, 0)), sampleBits_(bits) {
    AddRef();
}

XMemorySoundRef::~XMemorySoundRef() = default;

int32_t XMemorySoundRef::PeekNextId() {
    return gNextMemoryId;
}

void XMemorySoundRef::SetFormat(int32_t rate, int32_t bits) {
    CheckFormat(rate, bits);
    const int32_t width = bits / 8;
    const int32_t held = std::max(data_.GetSize() - headerSize_, 0);
    // Whole samples only: 1001 bytes without a header at 16 bits hold 500 samples, so 1000 bytes
    // are copied and the odd last byte is dropped. The bytes are taken as they are; a new width
    // does not convert them.
    const int32_t count = std::min(sampleCount_, held / width);
    const int32_t sampleBytes = count * width;
    XMemHandle image(kPcmWaveHeaderBytes + sampleBytes);
    {
        XLocker imageLock(image);
        XLocker dataLock(data_);
        auto *dest = reinterpret_cast<uint8_t *>(image.GetPtr());
        SWaveImage::WritePcmHeader(dest, 1, static_cast<uint32_t>(rate),
                                   static_cast<uint16_t>(bits), static_cast<uint32_t>(sampleBytes));
        if (sampleBytes > 0) {
            std::memcpy(dest + kPcmWaveHeaderBytes, data_.GetPtr() + headerSize_,
                        static_cast<size_t>(sampleBytes));
        }
    }
    // The fields change only after the new image is complete, so a refused format or a failed
    // allocation leaves them as they were. The locks above have ended before the old data is
    // replaced.
    rate_ = rate;
    bits_ = bits;
    sampleBits_ = bits;
    sampleCount_ = count;
    // 500 samples at 11025 Hz give 45.35, stored as 45 milliseconds. The product is made in double
    // because count x 1000 can exceed 32 bits.
    duration_ = static_cast<int32_t>(static_cast<double>(count) * 1000.0 / rate);
    data_ = image;
    headerSize_ = kPcmWaveHeaderBytes;
}

void XMemorySoundRef::Read(XInStream &stream) {
    const int32_t version = stream.ReadLong();
    if (version > kStreamVersion) {
        throw XDomainException("A memory sound of version " + std::to_string(version) +
                               " is newer than this program reads.");
    }
    const int32_t headerSize = stream.ReadLong();
    const int32_t sampleCount = stream.ReadLong();
    const uint32_t rate = stream.ReadULong();
    const uint32_t bits = stream.ReadULong();
    const int32_t dataSize = stream.ReadLong();
    CheckFormat(rate, bits);
    if (dataSize < 0 || headerSize < 0 || headerSize > dataSize || sampleCount < 0) {
        throw XDomainException("A memory sound's sizes do not fit its data.");
    }
    XMemHandle data;
    for (int32_t done = 0; done < dataSize;) {
        const int32_t piece = std::min(kReadPiece, dataSize - done);
        // 150000 bytes arrive as 65536, 65536 and 18928. The lock of each round ends with it, so
        // the data is unlocked whenever it grows.
        data.SetSize(done + piece);
        XLocker lock(data);
        stream.Read(data.GetPtr() + done, piece);
        done += piece;
    }
    if (stream.IsSwapping() && bits == 16) {
        XLocker lock(data);
        char *bytes = data.GetPtr();
        // Only 16-bit samples have a byte order to turn. With a header of 44 bytes the first pair
        // swapped is 44 and 45, and the header stays as it is.
        for (int32_t at = headerSize & ~1; at + 1 < dataSize; at += 2) {
            std::swap(bytes[at], bytes[at + 1]);
        }
    }
    // Replaced only now, so that a failed read leaves the sound as it was.
    data_ = data;
    headerSize_ = headerSize;
    sampleCount_ = sampleCount;
    SetFormat(static_cast<int32_t>(rate), static_cast<int32_t>(bits));
}

// The order of the fields must match Read, which takes them one by one without any tags.
void XMemorySoundRef::Write(XOutStream &stream) const {
    stream.WriteLong(kStreamVersion);
    stream.WriteLong(headerSize_);
    stream.WriteLong(sampleCount_);
    stream.WriteULong(static_cast<uint32_t>(rate_));
    stream.WriteULong(static_cast<uint32_t>(bits_));
    stream.WriteLong(data_.GetSize());
    if (data_.GetSize() > 0) {
        stream.Write(data_.GetPtr(), data_.GetSize());
    }
}
