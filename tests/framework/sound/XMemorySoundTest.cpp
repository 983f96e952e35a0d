/*
 * Tests sounds built from samples in memory: the wave header put before the samples, the ids that
 * count down below zero, and the stream form. A sound is written after its class code, rebuilt
 * through the class registry and compared byte for byte. Records with one wrong field must be
 * refused without changing the sound that reads them. Ids and refs are shared state, so SetUp and
 * TearDown both reset it.
 */
#include "framework/sound/XMemorySound.h"
#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/core/XReanimator.h"
#include "framework/sound/SWaveImage.h"
#include "framework/sound/XMemorySoundRef.h"
#include "framework/sound/XSoundRef.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the samples as they lie in memory, two bytes each, which matches wave data on a
// little-endian machine.
XMemHandle Samples16(const std::vector<int16_t> &samples) {
    XMemHandle handle(static_cast<int32_t>(samples.size() * 2));
    std::memcpy(handle.GetPtr(), samples.data(), samples.size() * 2);
    return handle;
}

// The size comes from the handle, so zero bytes in the data do not end the string.
std::string Bytes(const XMemHandle &handle) {
    return std::string(handle.GetPtr(), static_cast<size_t>(handle.GetSize()));
}

class XMemorySoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::ResetSoundState();
        RegisterSoundClasses();
    }
    void TearDown() override { soundtest::ResetSoundState(); }

    // The stream form of a memory sound record (after the streamable fields).
    static XMemHandle Record(int32_t version, int32_t header, int32_t count, uint32_t rate,
                             uint32_t bits, int32_t dataSize, const std::string &data) {
        // dataSize is written apart from the real length of data, so a test can announce more
        // bytes than follow.
        XOutHandleStream out(true);
        out.WriteLong(version);
        out.WriteLong(header);
        out.WriteLong(count);
        out.WriteULong(rate);
        out.WriteULong(bits);
        out.WriteLong(dataSize);
        out.Write(data.data(), static_cast<int32_t>(data.size()));
        return out.GetHandle();
    }
};

TEST_F(XMemorySoundTest, BuildsAHeaderAndCountsIdsDown) {
    // Peeked before anything is built: the first sound takes this id and the next gets one less.
    const int32_t first = XMemorySoundRef::PeekNextId();
    std::vector<int16_t> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(i * 3);
    }
    XMemorySound sound(Samples16(samples), 22050, 16);
    // At one byte a sample, 22050 bytes last 1000 ms, as the 44100 bytes above do.
    XMemorySound eight(XMemHandle(22050, 1), 22050, 8);
    EXPECT_EQ(sound.GetId(), first);
    EXPECT_EQ(eight.GetId(), first - 1);
    EXPECT_LT(first, 0);
    XMemorySoundRef *ref = sound.GetMemoryRef();
    EXPECT_EQ(ref->GetDuration(), 1000);
    EXPECT_EQ(eight.GetMemoryRef()->GetDuration(), 1000);
    EXPECT_EQ(ref->GetHeaderSize(), kPcmWaveHeaderBytes);
    const XMemHandle &image = ref->GetData();
    const SWaveImage wave(image.GetPtr(), static_cast<size_t>(image.GetSize()));
    EXPECT_TRUE(wave.IsMonoPcm());
    EXPECT_EQ(wave.SamplesPerSec(), 22050u);
    EXPECT_EQ(wave.SampleCount(), 22050u);
    EXPECT_EQ(std::memcmp(image.GetPtr() + 44, samples.data(), samples.size() * 2), 0);

    // A second SetFormat replaces the header rather than adding one.
    ref->SetFormat(11025, 16);
    // Still one header before the 44100 data bytes. The same 22050 samples at 11025 Hz now last
    // 2000 ms.
    EXPECT_EQ(ref->GetData().GetSize(), 44 + 44100);
    EXPECT_EQ(ref->GetDuration(), 2000);
    EXPECT_EQ(std::memcmp(ref->GetData().GetPtr() + 44, samples.data(), 100), 0);

    EXPECT_THROW(XMemorySound(XMemHandle(10), 0, 16), XDomainException);
    EXPECT_THROW(XMemorySound(XMemHandle(10), 22050, 12), XDomainException);
}

TEST_F(XMemorySoundTest, RoundTripsThroughItsClassCode) {
    XMemorySound sound(Samples16({100, -200, 300, 32767}), 11025, 16);
    XOutHandleStream out;
    // The code goes first, since the reader must choose a class before it can read the record.
    out.WriteFourCharCode(sound.GetClassCode());
    sound.WriteTo(out);
    const XMemHandle written = out.GetHandle();

    XInHandleStream in(written);
    in.Open();
    // Reading the code moves the stream on, so the new object starts at its own record.
    std::unique_ptr<XStreamable> object =
        XReanimator::Get().CreateObject(in.ReadFourCharCode(), &in);
    auto *copy = dynamic_cast<XMemorySound *>(object.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClassCode(), XMemorySound::kClassCode);
    EXPECT_NE(copy->GetId(), sound.GetId());
    XMemorySoundRef *ref = copy->GetMemoryRef();
    EXPECT_EQ(ref->GetHeaderSize(), 44);
    EXPECT_EQ(ref->GetSampleCount(), 4);
    EXPECT_EQ(ref->GetRate(), 11025);
    EXPECT_EQ(ref->GetBits(), 16);
    EXPECT_EQ(Bytes(ref->GetData()), Bytes(sound.GetMemoryRef()->GetData()));
    EXPECT_EQ(FindSoundRef(copy->GetId()), ref);
    // Kept in a local, because the copy is gone by the time of the lookup.
    const int32_t id = copy->GetId();
    object.reset();
    EXPECT_EQ(FindSoundRef(id), nullptr) << "the last handle deletes a memory sound";
}

TEST_F(XMemorySoundTest, RefusesRecordsTheirDataDoesNotBack) {
    const std::string data(44 + 8, '\x01');
    struct Case {
        const char *what;
        XMemHandle record;
    };
    // A good record is version 1, header 44, 4 samples, 22050 Hz, 16 bits and 52 bytes. Each row
    // changes one of these, so the throw comes from that field.
    const Case cases[] = {
        {"a later version", Record(2, 44, 4, 22050, 16, 52, data)},
        {"a rate of 0", Record(1, 44, 4, 0, 16, 52, data)},
        {"12 bits", Record(1, 44, 4, 22050, 12, 52, data)},
        {"a negative data size", Record(1, 44, 4, 22050, 16, -1, data)},
        {"a header past the data", Record(1, 60, 4, 22050, 16, 52, data)},
        {"more data than the stream holds", Record(1, 44, 4, 22050, 16, 0x7FFFFFF0, data)},
    };
    for (const Case &c : cases) {
        XMemorySound sound(Samples16({7, 8}), 22050, 16);
        // A read that throws must leave the old sound whole, so nothing may be stored until the
        // record has passed its checks.
        const std::string before = Bytes(sound.GetMemoryRef()->GetData());
        XInHandleStream in(c.record, 0, true);
        EXPECT_ANY_THROW(sound.GetMemoryRef()->Read(in)) << c.what;
        EXPECT_EQ(Bytes(sound.GetMemoryRef()->GetData()), before) << c.what;
    }
    // A sample count beyond the data is cut to the samples present.
    XMemorySound sound(Samples16({7}), 22050, 16);
    XInHandleStream in(Record(1, 44, 1000, 22050, 16, 52, data), 0, true);
    sound.GetMemoryRef()->Read(in);
    // (52 - 44) / 2 = 4 samples, not the 1000 announced.
    EXPECT_EQ(sound.GetMemoryRef()->GetSampleCount(), 4);
}

} // namespace
