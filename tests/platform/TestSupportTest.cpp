// The test-support library is itself checked here, since every fixture leans on it.
#include "tests/support/ByteWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using testsupport::ByteWriter;

TEST(TestSupportTest, ByteWriterOrders) {
    ByteWriter w;
    // The calls chain on one writer and append in order, so each value appears low byte first and
    // then high byte first in the expected bytes.
    w.U16LE(0x1234).U16BE(0x1234).U32LE(0x11223344).U32BE(0x11223344).Tag("PCX ");
    const std::vector<uint8_t> expected = {0x34, 0x12, 0x12, 0x34, 0x44, 0x33, 0x22, 0x11,
                                           0x11, 0x22, 0x33, 0x44, 'P',  'C',  'X',  ' '};
    EXPECT_EQ(w.Bytes(), expected);
    w.PatchU32BE(0, 0xAABBCCDD);
    EXPECT_EQ(w.Bytes()[0], 0xAA);
    // Two bytes before the end there is no room for a four-byte patch, so it must throw rather
    // than grow the buffer.
    EXPECT_THROW(w.PatchU32LE(w.Size() - 2, 0), std::out_of_range);
}

TEST(TestSupportTest, TempDirIsRemovedWithItsFiles) {
    std::filesystem::path where;
    {
        // The inner scope destroys the directory object, which removes the folder; the path is
        // kept outside to look for it afterwards.
        testsupport::TempDir dir;
        where = dir.Path();
        const std::string file = dir.Write("a/b.txt", std::string("hello"));
        EXPECT_EQ(testsupport::ReadFileText(file), "hello");
    }
    EXPECT_FALSE(std::filesystem::exists(where));
}
