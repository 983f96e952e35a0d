/*
 * Checks that a file written through AtomicFile is either replaced whole by a commit or left as it
 * was. Each test works in its own temporary folder and looks at three things afterwards: the text
 * of the target, its mode, and the names left in the folder, which would betray a stray temporary.
 * Two process-wide switches steer the writer: a hook that runs inside the commit, and a flag that
 * makes it use named temporaries.
 */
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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using platform::AtomicFile;
using testsupport::ReadFileText;

namespace {

class AtomicFileTest : public testsupport::TempDirTest {
protected:
    // The hook and the flag belong to the platform code, not to the fixture, so they would carry
    // over into the next test. This also runs after a failed assertion has left a test early.
    void TearDown() override {
        platform::SetAtomicWriteHookForTesting({});
        platform::SetAtomicNamedTemporariesForTesting(false);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(tempDir_.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    static mode_t Mode(const std::string &path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        // Keeps the permission bits and drops the file type, so the result compares directly with
        // an octal mode such as 0640.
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
    // The stream is an unnamed temporary: it is flushed and closed at the end of this statement,
    // before the commit puts the file in place.
    std::ofstream(byName.TempPath(), std::ios::trunc) << "written by name";
    byName.Commit();
    EXPECT_EQ(ReadFileText(tempDir_.File("fresh.dat")), "written by name");
}

TEST_F(AtomicFileTest, AFailedCommitLeavesTheOldFileAndItsMode) {
    const std::string path = tempDir_.Write("save.dat", std::string("old"));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    std::string seen;
    // The hook sees the temporary when its bytes and mode are complete but the target is still
    // old. Throwing here plays a disk that fills up at the last moment, and the exception must
    // come out of Commit.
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
        // An aborted writer refuses both further bytes and a commit, so a caller that missed the
        // abort cannot believe its data was saved.
        EXPECT_THROW(Write(file, "more"), CFileException);
        EXPECT_THROW(file.Commit(), CFileException);
    }
    EXPECT_EQ(ReadFileText(path), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.dat"}));

    // A missing folder is reported by the constructor, before any byte is written.
    EXPECT_THROW(AtomicFile(tempDir_.File("no/such/folder.dat")), CFileException);
}

TEST_F(AtomicFileTest, ALinkIsFollowedAndStaysALink) {
    const std::string real = tempDir_.Write("real.ini", std::string("old"));
    ASSERT_EQ(::chmod(real.c_str(), 0604), 0);
    const std::string hop = tempDir_.File("hop.ini");
    const std::string link = tempDir_.File("link.ini");
    // The first hop is relative, so it must be resolved against the folder of the link and not the
    // working directory; the second is absolute. Writing through link.ini has to pass both to
    // reach real.ini.
    ASSERT_EQ(::symlink("real.ini", hop.c_str()), 0);
    ASSERT_EQ(::symlink(hop.c_str(), link.c_str()), 0);
    {
        AtomicFile file(link);
        Write(file, "new");
        file.Commit();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(hop));
    EXPECT_EQ(ReadFileText(real), "new");
    EXPECT_EQ(Mode(real), 0604u);

    // A link to a file not made yet makes that file.
    const std::string dangling = tempDir_.File("later.ini");
    ASSERT_EQ(::symlink("made.ini", dangling.c_str()), 0);
    AtomicFile file(dangling);
    Write(file, "made");
    file.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadFileText(tempDir_.File("made.ini")), "made");

    const std::string loop = tempDir_.File("loop");
    // The link names itself, so following it has to end in an exception instead of going round
    // without end.
    ASSERT_EQ(::symlink("loop", loop.c_str()), 0);
    EXPECT_THROW(AtomicFile{loop}, CFileException);
}

TEST_F(AtomicFileTest, WhatIsNoWritableFileIsRefusedAndLeftAlone) {
    const std::string fifo = tempDir_.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = tempDir_.File("folder");
    std::filesystem::create_directory(folder);
    const std::string readOnly = tempDir_.Write("locked.ini", std::string("keep"));
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string devNull = "/dev/null";
    std::vector<std::string> targets = {fifo, folder, devNull};
    if (::geteuid() != 0) { // root may write any file
        targets.push_back(readOnly);
    }
    for (const std::string &target : targets) {
        SCOPED_TRACE(target);
        try {
            // The refusal must come from the constructor. A later one could be too late for the
            // pipe and the device, which a rename would replace with a plain file.
            AtomicFile file(target);
            ADD_FAILURE() << "accepted";
        } catch (const CFileException &e) {
            EXPECT_EQ(e.m_cause, CFileException::accessDenied);
            EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(devNull.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // Uses lstat to look at the name itself: the pipe must still be a pipe.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(ReadFileText(readOnly), "keep");
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "locked.ini", "pipe"}));
}

TEST_F(AtomicFileTest, AWriterKilledMidwayLeavesNothingForLong) {
    const std::string path = tempDir_.Write("save.dat", std::string("old"));
    // The second round starts with the text "live" left by the first; only the names and the final
    // text matter, so this does no harm.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
        platform::SetAtomicNamedTemporariesForTesting(named);
        // The child is a real process with its own id and open files, so its death leaves the
        // folder as a killed program would.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFile file(path);
            Write(file, "half");
            ::_exit(0); // killed: no destructor runs
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // With named temporaries the folder holds save.dat and the dead child's file, so 2; an
        // unnamed one vanishes with its process, so 1.
        EXPECT_EQ(Names().size(), named ? 2u : 1u) << "only a named temporary stays behind";

        // The next write clears what the dead writer left, but not a live writer's temporary.
        AtomicFile live(path);
        Write(live, "live");
        {
            AtomicFile next(path);
            Write(next, "next");
            next.Commit();
        }
        EXPECT_EQ(ReadFileText(path), "next");
        // Still 2 in the named round, but the second name is now the live writer's: the dead one's
        // is gone. Had both stayed, the count would be 3.
        EXPECT_EQ(Names().size(), named ? 2u : 1u);
        // The live writer commits last, so its text replaces "next"; this works only if its
        // temporary survived the other writer's clearing.
        live.Commit();
        EXPECT_EQ(ReadFileText(path), "live");
        EXPECT_EQ(Names(), (std::vector<std::string>{"save.dat"}));
    }
    platform::SetAtomicNamedTemporariesForTesting(false);
}

} // namespace
