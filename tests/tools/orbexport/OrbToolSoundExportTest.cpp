// `orbtool export` of sounds, run as a user runs it, on archives made here.

#include "framework/core/FourCharCode.h"
#include "tests/framework/sound/WaveTestSupport.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class OrbToolSoundExportTest : public testsupport::TempDirTest {
protected:
    // Builds one archive with a good sound of each kind, two damaged ones and a resource that is
    // no sound. A fatal failure here keeps the test body from running.
    void SetUp() override {
        const std::vector<int16_t> pcm = wavetest::TestSignal(6000, 2, 3);
        wave_ = wavetest::PcmWave(pcm, 2, 11025);
        // Has to come before EncodeIma, which is handed the folder and not the samples.
        wavetest::WriteFile(tempDir_.File("pcm.wav"), wave_);
        ima_ = wavetest::EncodeIma(tempDir_.Path().string(), 512, "ima.wav");
        ASSERT_FALSE(ima_.empty());
        std::string damaged = ima_;
        // The tag and the chunk size take 4 bytes each, so the first block starts 8 bytes after
        // the start of "data". Its first two bytes are the predictor and the third is the step
        // index, which may run from 0 to 88.
        damaged[damaged.find("data") + 8 + 2] = 89; // the first block's step index
        orb::OrbArchiveWriter writer;
        writer.Add(MakeFourCharCode("WAVE"), 1, Bytes(wave_));
        writer.Add(MakeFourCharCode("IMA "), 2, Bytes(ima_));
        writer.Add(MakeFourCharCode("IMA "), 3, Bytes(damaged));
        // A RIFF file whose form type is AVI and not WAVE.
        writer.Add(MakeFourCharCode("IMA "), 4, Bytes("RIFF....AVI "));
        writer.Add(MakeFourCharCode("TEXT"), 5, Bytes("hello"));
        writer.Write(tempDir_.File("sounds.orb"), orb::WriteOptions{});
    }

    // Copies by range and not up to a zero byte, so the zeros inside a wave file are kept.
    static std::vector<uint8_t> Bytes(const std::string &text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    testsupport::ProgramOutcome Export(const std::string &type, int32_t id,
                                       const std::string &out) {
        return testsupport::RunProgram(ORBTOOL_PATH,
                                       {"export", "sounds.orb", type, std::to_string(id), out},
                                       tempDir_.Path().string());
    }

    std::string wave_;
    std::string ima_;
};

TEST_F(OrbToolSoundExportTest, WaveIsWrittenAsStoredAndImaDecodedAtItsOwnFormat) {
    const auto wave = Export("WAVE", 1, "wave.wav");
    ASSERT_EQ(wave.status, 0) << wave.err;
    // Byte for byte the stored resource, header included.
    EXPECT_EQ(wavetest::ReadFile(tempDir_.File("wave.wav")), wave_);

    const auto ima = Export("IMA", 2, "decoded.wav");
    ASSERT_EQ(ima.status, 0) << ima.err;
    const std::string decoded = wavetest::ReadFile(tempDir_.File("decoded.wav"));
    // A 16-bit PCM wave at 11025 Hz stereo, holding the samples sox decodes from the file.
    ASSERT_GT(decoded.size(), 46u);
    EXPECT_EQ(decoded.substr(0, 4), "RIFF");
    EXPECT_EQ(static_cast<uint8_t>(decoded[20]), 1); // PCM
    EXPECT_EQ(static_cast<uint8_t>(decoded[22]), 2); // channels
    // Low byte first: 0x11 + 0x2B * 256 = 17 + 11008 = 11025. The casts stop a negative char from
    // spreading its sign bits over the result.
    EXPECT_EQ(static_cast<uint8_t>(decoded[24]) | static_cast<uint8_t>(decoded[25]) << 8, 11025);
    EXPECT_EQ(static_cast<uint8_t>(decoded[34]), 16); // bits
    const std::vector<int16_t> expected =
        wavetest::DecodeWithSox(tempDir_.Path().string(), "ima.wav");
    std::vector<int16_t> ours((decoded.size() - 46) / 2);
    for (size_t i = 0; i < ours.size(); ++i) {
        // The bytes 0xFE 0xFF join to 0xFFFE, which is the sample -2.
        ours[i] = static_cast<int16_t>(static_cast<uint8_t>(decoded[46 + 2 * i]) |
                                       static_cast<uint8_t>(decoded[47 + 2 * i]) << 8);
    }
    // Vector equality covers the length too, so a lost or extra sample at the end fails.
    EXPECT_TRUE(ours == expected);
}

TEST_F(OrbToolSoundExportTest, FailuresLeaveOneLineAndNoFile) {
    struct Case {
        const char *type;
        int32_t id;
        const char *says;
    };
    // In order: an id that is not there, the step index out of range, the wrong RIFF form and a
    // type that is not exported.
    for (const Case &c : {Case{"WAVE", 99, "no resource"}, Case{"IMA", 3, "damaged"},
                          Case{"IMA", 4, "damaged"}, Case{"TEXT", 5, "TEXT"}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id));
        const auto outcome = Export(c.type, c.id, "out.wav");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        // Every case uses the same output name, so a file left by one of them would be noticed at
        // once.
        EXPECT_FALSE(std::filesystem::exists(tempDir_.File("out.wav")));
    }
}

} // namespace
