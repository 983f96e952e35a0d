#pragma once
// XMemorySoundRef: the reference of a sound that exists only in memory (above all a recorded
// voice): raw mono PCM samples behind a 44-byte RIFF WAVE header, so that it plays through the
// memory reader like a resource sound. Ids count down from -1, one per reference made.
//
// It starts with one use, which the XMemorySound that makes it takes over; it is never purged
// (nothing could load it again) and deletes itself at its last Release.
//
// Stream form (after the streamable base's fields): version 1, header size, sample count,
// rate, bits, data size, then the data (the whole image, header included). Every size read is
// bounded by the data it describes: the bytes are read as they arrive, the header must lie
// inside the data and the sample count is cut to the samples present. A rate of 0, a width
// other than 8 or 16 bits, or a later version are refused with XDomainException, and the
// reference keeps what it held.

#include "framework/sound/XHeldSoundRef.h"

#include <cstdint>

class XInStream;
class XOutStream;

class XMemorySoundRef : public XHeldSoundRef {
public:
    static constexpr int32_t kStreamVersion = 1;

    // No data yet (header size 0), 8-bit samples.
    XMemorySoundRef();
    // Over the handle's data (shared), `headerSize` bytes of which come before the samples.
    XMemorySoundRef(const XMemHandle &data, int32_t headerSize, int32_t sampleCount, int32_t bits);
    ~XMemorySoundRef() override;

    bool CanPurge(void *) const override { return false; }
    int32_t GetDuration() override { return duration_; }

    // Stores the format, computes the duration and rebuilds the data as a fresh 44-byte mono
    // PCM header and the samples (replacing any header it had). XDomainException for a rate of
    // 0 or a width other than 8 or 16 bits.
    void SetFormat(int32_t rate, int32_t bits);
    void Read(XInStream &stream);
    void Write(XOutStream &stream) const;

    const XMemHandle &GetData() const { return data_; }
    int32_t GetHeaderSize() const { return headerSize_; }
    int32_t GetSampleCount() const { return sampleCount_; }
    int32_t GetSampleBits() const { return sampleBits_; }
    int32_t GetRate() const { return rate_; }
    int32_t GetBits() const { return bits_; }

    // The id the next reference will take (tests).
    static int32_t PeekNextId();

private:
    int32_t headerSize_ = 0;
    int32_t sampleCount_ = 0;
    int32_t sampleBits_ = 8;
    int32_t rate_ = 0;
    int32_t bits_ = 0;
    int32_t duration_ = 0;
};
