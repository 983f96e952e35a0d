#include "platform/FileHandle.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

using platform::FileHandle;
using testsupport::ReadFileText;
using testsupport::TempDirTest;

class FileHandleTest : public TempDirTest {};

TEST_F(FileHandleTest, PositionedReadsAndWritesNeverEmptyTheFile) {
    const std::string path = tempDir_.Write("a.bin", std::string("0123456789"));
    int err = -1;
    auto file = FileHandle::Open(path, FileHandle::Access::readWrite, false, err);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(file->Length(err), 10);

    char buf[8] = {};
    EXPECT_EQ(file->ReadAt(6, buf, 8, err), 4); // stops at the end, no error
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(file->WriteAt(2, "ab", 2, err), 2);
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
    EXPECT_EQ(FileHandle::LengthOf(tempDir_.File("missing"), err), -1);
    EXPECT_EQ(err, ENOENT);
}

TEST_F(FileHandleTest, SiblingReplacesTheOriginalInOneStep) {
    const std::string path = tempDir_.Write("save.dat", std::string("old"));
    int err = 0;
    const std::string temp = FileHandle::CreateSibling(path, err);
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.rfind(path, 0), 0u);
    {
        auto file = FileHandle::Open(temp, FileHandle::Access::write, false, err);
        ASSERT_NE(file, nullptr);
        file->WriteAt(0, "new!", 4, err);
        EXPECT_EQ(file->Flush(), 0);
    }
    EXPECT_EQ(ReadFileText(path), "old");
    EXPECT_EQ(FileHandle::Replace(temp, path), 0);
    EXPECT_EQ(ReadFileText(path), "new!");
    EXPECT_FALSE(FileHandle::Exists(temp));
}
