/*
 * Exercises FileHandle on real entries in a temporary folder. Open answers null on failure and
 * puts the errno in its last argument, while SetLength and Allocate return the error themselves,
 * with 0 for success. Reads and writes name their own offset.
 */
#include "platform/FileHandle.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using platform::FileHandle;
using testsupport::ReadFileText;
using testsupport::TempDirTest;

class FileHandleTest : public TempDirTest {};

TEST_F(FileHandleTest, PositionedReadsAndWritesNeverEmptyTheFile) {
    const std::string path = tempDir_.Write("a.bin", std::string("0123456789"));
    // Starts at -1 so that the 0 checked below must have been written by Open.
    int err = -1;
    auto file = FileHandle::Open(path, FileHandle::Access::readWrite, false, err);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(file->Length(err), 10);

    char buf[8] = {};
    EXPECT_EQ(file->ReadAt(6, buf, 8, err), 4); // stops at the end, no error
    EXPECT_EQ(std::string(buf, 4), "6789");
    // Opening for writing must not truncate: just bytes 2 and 3 change, and the other eight
    // survive.
    EXPECT_EQ(file->WriteAt(2, "ab", 2, err), 2);
    // Lets go of the handle before the file is read back by name.
    file.reset();
    EXPECT_EQ(ReadFileText(path), "01ab456789");
}

TEST_F(FileHandleTest, OpenFailuresAnswerTheErrno) {
    int err = 0;
    EXPECT_EQ(FileHandle::Open(tempDir_.File("missing"), FileHandle::Access::read, false, err),
              nullptr);
    EXPECT_EQ(err, ENOENT);
    EXPECT_EQ(FileHandle::Open(tempDir_.Path().string(), FileHandle::Access::read, false, err),
              nullptr);
    EXPECT_EQ(err, EISDIR);
    // A failure is -1 because 0 is the proper length of an empty file.
    EXPECT_EQ(FileHandle::LengthOf(tempDir_.File("missing"), err), -1);
    EXPECT_EQ(err, ENOENT);
}

TEST_F(FileHandleTest, SpecialFilesAreRefusedWithoutWaiting) {
    // Opening a FIFO for reading would wait for a writer for ever; it must be refused at once.
    const std::string fifo = tempDir_.File("Harrowme.ORB");
    // No writer ever opens this FIFO, so an Open that blocked would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        FileHandle::Access access;
        int error;
    };
    const Case cases[] = {
        {fifo, FileHandle::Access::read, ENXIO},
        {fifo, FileHandle::Access::readWrite, ENXIO},
        {"/dev/null", FileHandle::Access::read, ENXIO},
        {tempDir_.Path().string(), FileHandle::Access::read, EISDIR},
    };
    for (const Case &c : cases) {
        int err = 0;
        EXPECT_EQ(FileHandle::Open(c.path, c.access, false, err), nullptr) << c.path;
        EXPECT_EQ(err, c.error) << c.path;
    }
    EXPECT_EQ(FileHandle::DescribeSpecial(EISDIR), "it is a folder, not a file");
    EXPECT_EQ(FileHandle::DescribeSpecial(ENOENT), "");
}

// A length change alone leaves a sparse file that keeps no room; Allocate takes the blocks, and
// it never shortens a longer file.
TEST_F(FileHandleTest, AllocateTakesTheBlocksOnTheDisk) {
    const std::string path = tempDir_.File("reserve");
    int err = 0;
    // The file doesn't exist yet; passing true here lets Open create it, where false gave ENOENT
    // above.
    auto file = FileHandle::Open(path, FileHandle::Access::readWrite, true, err);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->SetLength(1 << 20), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // st_blocks counts units of 512 bytes, whatever block size the file system uses. The figure is
    // kept because the next stat overwrites st.
    const int64_t sparseBytes = static_cast<int64_t>(st.st_blocks) * 512;

    ASSERT_EQ(file->Allocate(1 << 20), 0);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_GE(static_cast<int64_t>(st.st_blocks) * 512, 1 << 20);
    EXPECT_GT(static_cast<int64_t>(st.st_blocks) * 512, sparseBytes);
    EXPECT_EQ(file->Length(err), 1 << 20);

    // 4096 is less than the present length of 1,048,576, so the call succeeds and the length
    // stays. A negative size is an error, but zero is not.
    EXPECT_EQ(file->Allocate(4096), 0);
    EXPECT_EQ(file->Length(err), 1 << 20);
    EXPECT_EQ(file->Allocate(-1), EINVAL);
    EXPECT_EQ(file->Allocate(0), 0);
}
