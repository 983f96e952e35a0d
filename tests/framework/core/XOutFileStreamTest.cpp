/*
 * Checks that a file stream replaces its target only when the save is finished. Until then the old
 * file stays readable with its old contents, and a save broken off by an exception leaves it as it
 * was. Counting the folder's entries shows that no extra file remains.
 */
#include "framework/core/XOutFileStream.h"

#include "framework/core/XInFileStream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using testsupport::ReadFileText;
using testsupport::TempDirTest;

namespace {

class XOutFileStreamTest : public TempDirTest {
protected:
    // Counts every entry in the test's folder, so a leftover working file would raise the result
    // above 1.
    size_t FileCount() {
        size_t n = 0;
        for ([[maybe_unused]] const auto &entry :
             std::filesystem::directory_iterator(tempDir_.Path())) {
            ++n;
        }
        return n;
    }
};

} // namespace

TEST_F(XOutFileStreamTest, WritesAStreamThatReadsBack) {
    const XFileSpec path(XString(tempDir_.File("save.dat").c_str()));
    {
        // No Close here: the destructor at the end of the scope finishes the file, which must
        // happen before it is read back.
        XOutFileStream out(path, 0x53415645, 0x48524D57, false);
        out.WriteLong(-7);
        out.WriteString(XString("name"));
    }
    XInFileStream in(path, false);
    EXPECT_EQ(in.ReadLong(), -7);
    XString s;
    in.ReadString(s);
    EXPECT_EQ(s, "name");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(XOutFileStreamTest, ReplacesALongerFileWhole) {
    tempDir_.Write("save.dat", std::string(64, 'o'));
    const XFileSpec path(XString(tempDir_.File("save.dat").c_str()));
    XOutFileStream out(path, 0, 0, true);
    out.WriteChar('n');
    // The written byte is not yet in the target while the stream is open; Close puts it there, and
    // none of the 64 old bytes remain.
    EXPECT_EQ(ReadFileText(tempDir_.File("save.dat")), std::string(64, 'o'));
    out.Close();
    EXPECT_EQ(ReadFileText(tempDir_.File("save.dat")), "n");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(XOutFileStreamTest, AnInterruptedSaveKeepsTheOldFile) {
    tempDir_.Write("save.dat", std::string("old"));
    const XFileSpec path(XString(tempDir_.File("save.dat").c_str()));
    try {
        XOutFileStream out(path, 0, 0, true);
        out.WriteChar('x');
        // Unwinding destroys the open stream. Unlike a normal end of scope, this must drop the new
        // bytes and keep the old file.
        throw std::runtime_error("the save was interrupted");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(ReadFileText(tempDir_.File("save.dat")), "old");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(XOutFileStreamTest, AFolderThatCannotBeWrittenFailsAtOnce) {
    const XFileSpec path(XString(tempDir_.File("no/such/folder/save.dat").c_str()));
    try {
        XOutFileStream out(path, 0, 0, false);
        ADD_FAILURE() << "made a file in a missing folder";
    } catch (const CFileException &e) {
        // The constructor itself throws, so a caller learns of a missing folder before writing
        // anything.
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}
