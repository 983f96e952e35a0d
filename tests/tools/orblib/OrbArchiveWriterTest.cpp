/*
 * Pins down the archive format byte by byte and the rules for adding, writing and naming
 * resources. Resources are added to a writer in any order, and Build returns the finished archive
 * as bytes, which the tests compare with bytes laid out by hand. Write must put those same bytes
 * in a file. The last test covers the file names from which a resource's type and id are read.
 */
#include "tools/orblib/OrbArchiveWriter.h"

#include "tests/support/ByteWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(OrbArchiveWriterTest, LaysOutHeaderDirectoryAndDataInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        orb::OrbArchiveWriter writer;
        writer.Add(MakeFourCharCode("TEX "), 5, std::string_view("hello"));
        writer.Add(MakeFourCharCode("PCX "), -2, std::string_view("ab"));
        writer.Add(MakeFourCharCode("PCX "), 3, std::string_view("c"));
        // The two bytes of 0x0102 differ, so a number written in the wrong order shows: 02 01 in
        // little-endian, 01 02 in big-endian.
        const std::vector<uint8_t> archive = writer.Build({bigEndian, false, 0x0102});

        // Sorted by type, then signed id: PCX -2, PCX 3, TEX 5.
        testsupport::ByteWriter expected;
        // Tags keep their letter order in both kinds of archive; only the numbers are turned
        // round. The header is 28 bytes of fields and 64 zeros, which puts the directory at 92.
        expected.Tag("ORB ").U16(bigEndian ? 1 : 0, bigEndian).U16(0, bigEndian);
        expected.U32(0, bigEndian).U16(0x0102, bigEndian).U16(0, bigEndian);
        expected.U32(3, bigEndian).U32(0, bigEndian).U32(92, bigEndian).Zeros(64);
        // Three entries of 20 bytes follow the header, so the data starts at 152. With no padding,
        // the pieces lie at 152, 154 and 155.
        const uint32_t data = 92 + 3 * 20;
        // -2 is stored as 0xFFFFFFFE. Sorted as unsigned it would come after 3.
        expected.Tag("PCX ").U32(static_cast<uint32_t>(-2), bigEndian).U32(0, bigEndian);
        expected.U32(2, bigEndian).U32(data, bigEndian);
        expected.Tag("PCX ").U32(3, bigEndian).U32(0, bigEndian).U32(1, bigEndian);
        expected.U32(data + 2, bigEndian);
        expected.Tag("TEX ").U32(5, bigEndian).U32(0, bigEndian).U32(5, bigEndian);
        expected.U32(data + 3, bigEndian);
        expected.Str("abchello");
        EXPECT_EQ(archive, expected.Bytes());
    }
}

TEST(OrbArchiveWriterTest, ReversedMagicAndEmptyArchive) {
    orb::OrbArchiveWriter writer;
    const std::vector<uint8_t> archive = writer.Build({false, true, 0x0100});
    // With no resources, only the header is left.
    ASSERT_EQ(archive.size(), 92u);
    EXPECT_EQ(std::string(archive.begin(), archive.begin() + 4), " BRO");
}

TEST(OrbArchiveWriterTest, SortsTypesAsUnsignedNumbers) {
    orb::OrbArchiveWriter writer;
    // As a signed number this type would be negative and come before 'ZZZZ' (0x5A5A5A5A). The
    // entries start at 92 and 92 + 20 = 112.
    writer.Add(0xC1000000u, 1, std::string_view("hi"));
    writer.Add(MakeFourCharCode("ZZZZ"), 1, std::string_view("lo"));
    const std::vector<uint8_t> archive = writer.Build();
    EXPECT_EQ(archive[92], 'Z');
    EXPECT_EQ(archive[112], 0xC1);
}

TEST(OrbArchiveWriterTest, RefusesTheSameResourceTwice) {
    orb::OrbArchiveWriter writer;
    writer.Add(MakeFourCharCode("TEX "), 1, std::string_view("a"));
    EXPECT_THROW(writer.Add(MakeFourCharCode("TEX "), 1, std::string_view("b")),
                 std::invalid_argument);
    // The refused resource leaves the writer as it was.
    EXPECT_EQ(writer.GetCount(), 1u);
}

TEST(OrbArchiveWriterTest, WriteReplacesTheFileWhole) {
    testsupport::TempDir dir;
    const std::string path = dir.Write("a.orb", std::string("old"));
    orb::OrbArchiveWriter writer;
    writer.Add(MakeFourCharCode("TEX "), 1, std::string_view("new"));
    writer.Write(path);
    EXPECT_EQ(testsupport::ReadFileBytes(path), writer.Build());
}

TEST(OrbArchiveWriterTest, ResourceFileNames) {
    struct Case {
        const char *name;
        bool ok;
        uint32_t type;
        int32_t id;
    };
    // A name is a decimal id that fits 32 signed bits, one dot, and a type of three or four
    // characters. Three are filled up with a space and case is kept. A character may be written as
    // % and two hex digits and then counts as one, so IMG%23 has four; an escaped dot (%2E) is
    // still refused.
    const Case cases[] = {
        {"200001.PCX", true, MakeFourCharCode("PCX "), 200001},
        {"7.IMG#", true, MakeFourCharCode("IMG#"), 7},
        {"9.WAVE", true, MakeFourCharCode("WAVE"), 9},
        {"-5.TEX", true, MakeFourCharCode("TEX "), -5},
        {"1.pcx", true, MakeFourCharCode("pcx "), 1},
        {"2147483647.TEX", true, MakeFourCharCode("TEX "), 2147483647},
        {"-2147483648.TEX", true, MakeFourCharCode("TEX "), INT32_MIN},
        {"2147483648.TEX", false, 0, 0},
        {"+5.TEX", false, 0, 0},
        {"7.IMG%23", true, MakeFourCharCode("IMG#"), 7},
        {"7.IMG%2", false, 0, 0},
        {"7.IMG%zz", false, 0, 0},
        {"7.TE%2E", false, 0, 0},
        {"5.TE", false, 0, 0},
        {"5.TEXTS", false, 0, 0},
        {".TEX", false, 0, 0},
        {"abc.TEX", false, 0, 0},
        {"5", false, 0, 0},
        {"5.A.B", false, 0, 0},
        {" 5.TEX", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t type = 0;
        int32_t id = 0;
        EXPECT_EQ(orb::ParseResourceFileName(c.name, type, id), c.ok);
        // For a refused name nothing is expected of type and id.
        if (c.ok) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(id, c.id);
        }
    }
}

} // namespace
