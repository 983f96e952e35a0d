#include "platform/AtomicFile.h"

#include "platform/Exceptions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

using platform::AtomicFile;
using testsupport::ReadFileText;

namespace {

class AtomicFileTest : public testsupport::TempDirTest {
protected:
    void TearDown() override { platform::SetAtomicWriteHookForTesting({}); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(tempDir_.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static mode_t Mode(const std::string &path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    }

    static void Write(AtomicFile &file, const std::string &text) {
        file.Write(text.data(), text.size());
    }
};

TEST_F(AtomicFileTest, CommitReplacesTheFileAndKeepsItsMode) {
    const std::string path = tempDir_.Write("save.dat", std::string("old"));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    {
        AtomicFile file(path);
        Write(file, "new ");
        Write(file, "bytes");
        EXPECT_EQ(ReadFileText(path), "old") << "the old file stands until the commit";
        file.Commit();
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(ReadFileText(path), "new bytes");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.dat"}));

    // A file the writer opens by name goes the same road.
    AtomicFile byName(tempDir_.File("fresh.dat"));
    std::ofstream(byName.TempPath(), std::ios::trunc) << "written by name";
    byName.Commit();
    EXPECT_EQ(ReadFileText(tempDir_.File("fresh.dat")), "written by name");
}

TEST_F(AtomicFileTest, AFailedCommitLeavesTheOldFileAndItsMode) {
    const std::string path = tempDir_.Write("save.dat", std::string("old"));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    std::string seen;
    platform::SetAtomicWriteHookForTesting([&](const std::filesystem::path &temp) {
        seen = ReadFileText(temp);
        EXPECT_EQ(Mode(temp.string()), 0600u) << "the mode is set before the rename";
        throw CFileException(CFileException::diskFull, temp.string());
    });
    AtomicFile file(path);
    Write(file, "new");
    EXPECT_THROW(file.Commit(), CFileException);
    EXPECT_EQ(seen, "new");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileText(path), "old");
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.dat"}));
}

TEST_F(AtomicFileTest, WithoutACommitNothingChanges) {
    const std::string path = tempDir_.Write("save.dat", std::string("old"));
    {
        AtomicFile file(path);
        Write(file, "half");
    } // destroyed, say by an exception on its way out
    {
        AtomicFile file(tempDir_.File("never.dat"));
        Write(file, "half");
        file.Abort();
        EXPECT_THROW(Write(file, "more"), CFileException);
        EXPECT_THROW(file.Commit(), CFileException);
    }
    EXPECT_EQ(ReadFileText(path), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.dat"}));

    EXPECT_THROW(AtomicFile(tempDir_.File("no/such/folder.dat")), CFileException);
}

} // namespace
