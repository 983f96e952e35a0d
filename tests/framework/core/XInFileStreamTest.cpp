/*
 * Checks a stream that reads typed values from a file, by writing small files with known bytes and
 * reading them back. The flag given to the constructor is false where the bytes open with a
 * four-byte header and true where they are raw data. The stream can open a file by name or read
 * through a file that is already open, and failures come out as a CFileException with a cause.
 */
#include "framework/core/XInFileStream.h"

#include "tests/support/ByteWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using testsupport::ByteWriter;
using testsupport::TempDirTest;

class XInFileStreamTest : public TempDirTest {};

TEST_F(XInFileStreamTest, PositionCountsTheHeader) {
    const std::string path =
        tempDir_.Write("s.dat", ByteWriter().U8(0).U8(1).U16BE(2).U32BE(258).Bytes());
    XInFileStream in(XFileSpec(XString(path.c_str())), false);
    EXPECT_EQ(in.GetPosition(), 0);
    EXPECT_EQ(in.ReadLong(), 258);
    // Four header bytes and four for the long: the first read takes both, so the position goes
    // from 0 to 8.
    EXPECT_EQ(in.GetPosition(), 8);
    EXPECT_TRUE(in.AtEnd());
}

TEST_F(XInFileStreamTest, EndingEarlyFailsWithEndOfFile) {
    // Only two of the long's four bytes follow the header.
    const std::string path =
        tempDir_.Write("s.dat", ByteWriter().U8(0).U8(1).U16LE(2).U16LE(7).Bytes());
    XInFileStream in(XFileSpec(XString(path.c_str())), false);
    try {
        in.ReadLong();
        ADD_FAILURE() << "a short read succeeded";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
    }
}

TEST_F(XInFileStreamTest, StringCountAboveTheFileFailsBeforeAllocating) {
    const std::string path =
        tempDir_.Write("s.dat", ByteWriter().U32LE(0x7FFFFFF0).Str("abc").Bytes());
    XInFileStream in(XFileSpec(XString(path.c_str())), true);
    XString s;
    try {
        in.ReadString(s);
        ADD_FAILURE() << "an absurd count was accepted";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
    }
    // The count's four bytes are consumed, but none of the text.
    EXPECT_EQ(in.GetPosition(), 4);
}

TEST_F(XInFileStreamTest, OverAnOpenFileSharesItsPositionAndLeavesItOpen) {
    const std::string path = tempDir_.Write("s.dat", std::string("abcdef"));
    XFile file{XFileSpec(XString(path.c_str()))};
    file.Open(XFile::kRead);
    {
        XInFileStream in(file, true);
        in.SetPosition(2);
        EXPECT_EQ(in.ReadChar(), 'c');
        EXPECT_EQ(file.GetPosition(), 3);
    }
    EXPECT_TRUE(file.IsOpen());
}

TEST_F(XInFileStreamTest, MissingFileFailsWithFileNotFound) {
    try {
        XInFileStream in(XDirSpec(XString(tempDir_.Path().c_str())), XString("none"), false);
        ADD_FAILURE() << "opened a missing file";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}
