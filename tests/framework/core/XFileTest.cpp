/*
 * Drives the file wrapper against real files in a temporary directory: opening modes, reads,
 * writes, seeks, lengths and the errors each one raises. Failures arrive as CFileException, and
 * the tests compare the cause code it carries. The last test installs a fake sound service to show
 * that file operations also keep a sound device serviced when too much time has passed.
 */
#include "framework/core/XFile.h"

#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::ReadFileText;
using testsupport::TempDirTest;

namespace {

class XFileTest : public TempDirTest {
protected:
    XFileSpec PathOf(const std::string &name) {
        return XFileSpec(XString(tempDir_.File(name).c_str()));
    }

    // Runs the action and turns its outcome into a number: the cause of a CFileException, or -1 if
    // nothing was thrown. Exceptions of other types pass through and fail the test.
    int32_t CauseOf(const std::function<void()> &action) {
        try {
            action();
        } catch (const CFileException &e) {
            return e.m_cause;
        }
        return -1;
    }
};

} // namespace

TEST_F(XFileTest, WriteModeCreatesAMissingFile) {
    XFile file(PathOf("new.dat"));
    file.Open(XFile::kWrite);
    EXPECT_TRUE(file.IsOpen());
    file.Write("abc", 3);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileText(tempDir_.File("new.dat")), "abc");
}

TEST_F(XFileTest, WriteModeNeverEmptiesAnExistingFile) {
    tempDir_.Write("old.dat", std::string(100, '.'));
    XFile file(PathOf("old.dat"));
    file.Open(XFile::kWrite);
    file.Write("0123456789", 10);
    file.Close();
    const std::string text = ReadFileText(tempDir_.File("old.dat"));
    EXPECT_EQ(text.size(), 100u);
    // Ten bytes replace the first ten dots; the two dots that follow show that the rest was left
    // alone.
    EXPECT_EQ(text.substr(0, 12), "0123456789..");
}

TEST_F(XFileTest, ReadModeOfAMissingFileFailsWithFileNotFound) {
    XFile file(PathOf("missing.dat"));
    EXPECT_EQ(CauseOf([&] { file.Open(XFile::kRead); }), CFileException::fileNotFound);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(tempDir_.File("missing.dat")));
    // The file is closed here, so the length is looked up on disk by name, and that lookup fails
    // too.
    EXPECT_EQ(CauseOf([&] { file.GetLength(); }), CFileException::fileNotFound);
}

TEST_F(XFileTest, ReadWriteModeReadsWhatItWrote) {
    XFile file(PathOf("rw.dat"));
    file.Open(XFile::kReadWrite);
    file.Write("hello", 5);
    // Writing left the position at the end, so it must move back before reading; offset 1 skips
    // the 'h'.
    file.Seek(XFile::kFromStart, 1);
    char buf[4] = {};
    file.Read(buf, 4);
    EXPECT_EQ(std::string(buf, 4), "ello");
    file.SetLength(2);
    EXPECT_EQ(file.GetLength(), 2);
}

TEST_F(XFileTest, ShortReadFailsWithEndOfFileAfterTakingWhatWasThere) {
    tempDir_.Write("ten.dat", std::string("0123456789"));
    XFile file(PathOf("ten.dat"));
    file.Open(XFile::kRead);
    // Ten bytes minus 4 puts the position at 6, so a read of 8 finds only four.
    file.Seek(XFile::kFromEnd, -4);
    char buf[8] = {};
    EXPECT_EQ(CauseOf([&] { file.Read(buf, 8); }), CFileException::endOfFile);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(file.GetPosition(), 10);

    file.Seek(XFile::kFromStart, 0);
    // Zero and negative counts read nothing and raise no error.
    file.Read(buf, 0);
    file.Read(buf, -3);
    EXPECT_EQ(file.GetPosition(), 0);
}

TEST_F(XFileTest, SeekOrigins) {
    tempDir_.Write("ten.dat", std::string("0123456789"));
    XFile file(PathOf("ten.dat"));
    file.Open(XFile::kRead);
    struct Case {
        int32_t origin;
        int64_t offset;
        int64_t want;
    };
    // The cases run in order on one file, since the relative ones start where the last ended.
    // Origin 0 counts from the start and 1 from the end; 2 and 5 both count from the current
    // position: 6 - 4 = 2, then 2 + 3 = 5. The last case shows that a seek past the end is
    // allowed.
    const Case cases[] = {{1, 0, 10}, {0, 6, 6}, {5, -4, 2}, {2, 3, 5}, {1, 5, 15}};
    for (const Case &c : cases) {
        EXPECT_EQ(file.Seek(c.origin, c.offset), c.want) << c.origin << " " << c.offset;
        EXPECT_EQ(file.GetPosition(), c.want);
    }
    EXPECT_EQ(CauseOf([&] { file.Seek(XFile::kFromStart, -1); }), CFileException::badSeek);
    // The refused seek leaves the position where the last case put it.
    EXPECT_EQ(file.GetPosition(), 15);
}

TEST_F(XFileTest, LengthOfAClosedFileComesFromTheDisk) {
    tempDir_.Write("seven.dat", std::string("1234567"));
    XFile file(PathOf("seven.dat"));
    EXPECT_EQ(file.GetLength(), 7);
}

TEST_F(XFileTest, ClosedFileRefusesReadsAndWrites) {
    XFile file(PathOf("x.dat"));
    char c = 0;
    EXPECT_EQ(CauseOf([&] { file.Read(&c, 1); }), CFileException::invalidFile);
    EXPECT_EQ(CauseOf([&] { file.Write(&c, 1); }), CFileException::invalidFile);
    file.Close(); // closing a closed file is harmless
}

TEST_F(XFileTest, OpenTypedIgnoresTypeAndCreator) {
    XFile file(PathOf("typed.dat"));
    file.OpenTyped(0x54455854, 0x48524D57, XFile::kWrite);
    EXPECT_TRUE(file.IsOpen());
}

namespace {

class FakeSoundService : public XFileSoundService {
public:
    uint32_t last = 0;
    int services = 0;
    uint32_t LastServiceTime() const override { return last; }
    void Service() override {
        // Recording the current tick restarts the interval, as a real service would.
        ++services;
        last = platform::TickCount();
    }
};

} // namespace

TEST_F(XFileTest, ReadsAndSeeksKeepTheSoundDeviceFed) {
    testsupport::TestClock clock(1000);
    FakeSoundService sound;
    sound.last = 1000;
    XFileSoundService *previous = XFile::SetSoundService(&sound);

    tempDir_.Write("ten.dat", std::string("0123456789"));
    XFile file(PathOf("ten.dat"));
    file.Open(XFile::kRead);
    char buf[2];
    clock.Advance(50); // exactly 50 ms: not yet
    file.Read(buf, 2);
    EXPECT_EQ(sound.services, 0);
    clock.Advance(1);
    file.Read(buf, 2); // serviced before the read, then fresh after it
    EXPECT_EQ(sound.services, 1);
    // The last service was at 1051, so at 1102 the gap is 51 and the seek services again.
    clock.Advance(51);
    file.Seek(XFile::kFromStart, 0);
    EXPECT_EQ(sound.services, 2);

    // The service is shared by all XFile objects and this one lives on the stack, so the previous
    // pointer must go back before the test returns.
    XFile::SetSoundService(previous);
}
