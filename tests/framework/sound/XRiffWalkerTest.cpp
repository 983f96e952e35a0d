/*
 * Builds small RIFF images in memory and checks which chunks the walker finds in them, with what
 * sizes and flags, and what it returns when the bytes run out. Chunk writes an id, a size and the
 * data, Riff wraps a form type and its body in one outer chunk, and the tests hand the resulting
 * bytes to FindWaveChunks or to a walker of their own.
 */
#include "framework/sound/XRiffWalker.h"
#include "framework/core/XStreamable.h"
#include "tests/framework/sound/WaveTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using wavetest::Put32;

namespace {

std::string Chunk(const std::string &id, const std::string &data) {
    std::string out = id;
    Put32(out, static_cast<uint32_t>(data.size()));
    out += data;
    // The size written above leaves the pad out: "samples" is stored with size 7 but takes 8 bytes
    // after its header.
    if (data.size() % 2 != 0) {
        out += '\0'; // the pad byte
    }
    return out;
}

std::string Riff(const std::string &form, const std::string &body) {
    return Chunk("RIFF", form + body);
}

TEST(XRiffWalkerTest, StepsOverPadBytesAndOtherChunks) {
    const std::string file =
        Riff("WAVE", Chunk("LIST", "INFOabc") + Chunk("fmt ", std::string(16, 'f')) +
                         Chunk("fact", "12345") + Chunk("data", "samples"));
    XWaveChunks chunks;
    ASSERT_EQ(FindWaveChunks(file.data(), file.size(), &chunks), 0);
    EXPECT_EQ(chunks.format.dataSize, 16u);
    EXPECT_EQ(file.substr(chunks.data.dataOffset, chunks.data.dataSize), "samples");
    EXPECT_FALSE(chunks.data.truncated);
    EXPECT_EQ(chunks.riff.formType, MakeFourCharCode("WAVE"));
}

TEST(XRiffWalkerTest, FindsTheFormOfTheTypeAskedFor) {
    const std::string file = Riff("AVI ", Chunk("data", "no")) + Riff("WAVE", Chunk("data", "ok"));
    XRiffWalker walker(file.data(), file.size());
    XRiffChunk riff;
    ASSERT_EQ(walker.FindRiff(MakeFourCharCode("WAVE"), &riff), 0);
    XRiffChunk data;
    ASSERT_EQ(walker.FindChunk(riff, MakeFourCharCode("data"), &data), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(walker.GetData(data)), data.dataSize),
              "ok");
    EXPECT_EQ(walker.FindRiff(MakeFourCharCode("RMID"), &riff), XRiffWalker::kChunkNotFound);
}

TEST(XRiffWalkerTest, NeverPointsOutsideTheImage) {
    std::string file = Riff("WAVE", Chunk("fmt ", std::string(16, 'f')) + Chunk("data", "abcdef"));
    // A data chunk that claims more than the file holds is cut to what is there.
    std::string truncated = file.substr(0, file.size() - 2);
    XWaveChunks chunks;
    ASSERT_EQ(FindWaveChunks(truncated.data(), truncated.size(), &chunks), 0);
    EXPECT_EQ(chunks.data.dataSize, 4u);
    EXPECT_TRUE(chunks.data.truncated);
    // A header cut in half, a size that runs past the end, no bytes at all: not found.
    for (size_t keep : {size_t{12}, size_t{15}, size_t{0}}) {
        // Twelve bytes stop right after the form type, and fifteen stop three bytes into the
        // header of the fmt chunk.
        EXPECT_EQ(FindWaveChunks(file.data(), keep, &chunks), XRiffWalker::kChunkNotFound);
    }
    std::string huge = Riff("WAVE", Chunk("fmt ", std::string(16, 'f')));
    // Appended after Riff has worked out its size, so the outer chunk does not count this header.
    huge += "data\xff\xff\xff\xff";
    EXPECT_EQ(FindWaveChunks(huge.data(), huge.size(), &chunks), XRiffWalker::kChunkNotFound);
    EXPECT_EQ(FindWaveChunks(nullptr, 100, &chunks), XRiffWalker::kChunkNotFound);
}

} // namespace
