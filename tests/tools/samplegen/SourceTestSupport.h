#pragma once
// The fixture of samplegen's source tests: a source written into src/, samplegen run on it as
// the build runs it, its output read back, and broken sources checked by what they say.

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace samplegentest {

// The pixels of an 8-bit PCX file samplegen wrote: width, height, rows.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint8_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y * width + x)); }
};

inline Decoded DecodePcx(const std::vector<uint8_t> &pcx) {
    Decoded picture;
    picture.width = (pcx.at(8) | pcx.at(9) << 8) + 1;
    picture.height = (pcx.at(10) | pcx.at(11) << 8) + 1;
    const size_t stride = pcx.at(66) | pcx.at(67) << 8;
    std::vector<uint8_t> rows;
    for (size_t at = 128; rows.size() < stride * static_cast<size_t>(picture.height);) {
        const uint8_t byte = pcx.at(at++);
        const size_t count = byte >= 0xC0 ? byte & 0x3F : 1;
        const uint8_t value = byte >= 0xC0 ? pcx.at(at++) : byte;
        rows.insert(rows.end(), count, value);
    }
    for (int y = 0; y < picture.height; ++y) {
        const auto row = rows.begin() + static_cast<long>(stride) * y;
        picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
    }
    return picture;
}

struct BrokenSource {
    const char *name;
    const char *text;
    const char *says; // a part of the message
};

class SourceTest : public testsupport::TempDirTest {
protected:
    testsupport::ProgramOutcome Make(const std::string &name, const std::string &text) {
        tempDir_.Write("src/" + name, text);
        return testsupport::RunProgram(SAMPLEGEN_PATH, {"out", tempDir_.File("src/" + name)},
                                       tempDir_.Path().string());
    }
    std::vector<uint8_t> Out(const std::string &name) {
        return testsupport::ReadFileBytes(tempDir_.File("out/" + name));
    }
    // A little-endian 16-bit value, signed.
    static int Short(const std::vector<uint8_t> &bytes, size_t at) {
        return static_cast<int16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
    }
    // Each source stops samplegen with status 1 and its message, and leaves no output.
    void ExpectRefused(const std::vector<BrokenSource> &cases) {
        for (const BrokenSource &c : cases) {
            SCOPED_TRACE(c.name);
            const auto outcome = Make(c.name, c.text);
            EXPECT_EQ(outcome.status, 1);
            EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
            const std::string out = c.name;
            EXPECT_FALSE(
                std::filesystem::exists(tempDir_.File("out/" + out.substr(0, out.size() - 4))));
        }
    }
};

} // namespace samplegentest
